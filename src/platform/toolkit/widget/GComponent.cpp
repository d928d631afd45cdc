/*
 * Keeps a list of children in step with the display tree. Adding or removing a child changes the
 * list, the child's parent link and the parent of its display object. The list holds strong
 * references while a child refers to its parent weakly, so the two form no ownership cycle.
 */
#include "platform/toolkit/widget/GComponent.h"

#include <algorithm>

#include "platform/toolkit/display/DisplayObject.h"
#include "platform/toolkit/widget/Controller.h"

namespace Toolkit {

GComponent::GComponent() { DisplayObject()->Name("GComponent"); }

std::shared_ptr<GObject> GComponent::AddChild(const std::shared_ptr<GObject>& aChild) {
    return AddChildAt(aChild, NumChildren());
}

std::shared_ptr<GObject> GComponent::AddChildAt(const std::shared_ptr<GObject>& aChild, int aIndex) {
    if (!aChild || aChild.get() == this || aChild->IsDisposed()) return aChild;
    // Detaching first also covers a child already in this component: the count drops before the
    // index is clamped. With 3 children, moving one to index 3 clamps to 2, the new end.
    if (auto parent = aChild->Parent()) parent->RemoveChild(*aChild);
    aIndex = std::clamp(aIndex, 0, NumChildren());
    mChildren.insert(mChildren.begin() + aIndex, aChild);
    aChild->SetParentInternal(std::static_pointer_cast<GComponent>(shared_from_this()));
    aChild->DisplayObject()->SetParent(DisplayObject().get(), aIndex);
    return aChild;
}

bool GComponent::RemoveChild(GObject& aChild) {
    const auto it = std::find_if(mChildren.begin(), mChildren.end(), [&](const auto& c) { return c.get() == &aChild; });
    if (it == mChildren.end()) return false;
    // The copy keeps the child alive past the erase, which may drop the last other reference while
    // aChild is still in use.
    auto keep = *it;
    mChildren.erase(it);
    keep->SetParentInternal(nullptr);
    keep->DisplayObject()->SetParent(nullptr);
    return true;
}

void GComponent::RemoveChildren() {
    // The list is moved out and each parent link cleared before Dispose, so a child disposing
    // itself finds no parent and does not call RemoveChild during the loop.
    auto children = std::move(mChildren);
    mChildren.clear();
    for (auto& child : children) {
        child->SetParentInternal(nullptr);
        child->Dispose();
    }
}

std::shared_ptr<GObject> GComponent::GetChildAt(int aIndex) const {
    if (aIndex < 0 || aIndex >= NumChildren()) return nullptr;
    return mChildren[static_cast<size_t>(aIndex)];
}

std::shared_ptr<GObject> GComponent::GetChild(const std::string& aName) const {
    for (const auto& child : mChildren)
        if (child->Name() == aName) return child;
    return nullptr;
}

int GComponent::GetChildIndex(const GObject& aChild) const {
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i].get() == &aChild) return static_cast<int>(i);
    return -1;
}

void GComponent::Clipping(bool aClip) {
    mClipping = aClip;
    DisplayObject()->Clip(aClip);
}

std::shared_ptr<Controller> GComponent::GetController(const std::string& aName) const {
    for (const auto& c : mControllers)
        if (c->name == aName) return c;
    return nullptr;
}

void GComponent::Dispose() {
    if (IsDisposed()) return;
    // Must run before the base marks this component as disposed and ends its display object.
    RemoveChildren();
    mControllers.clear();
    GObject::Dispose();
}

}  // namespace Toolkit
