/*
 * Wraps one scene object and turns the toolkit's y-down layout into canvas rectangles with y up. A
 * new object starts under the stage's parking object, and SetParent moves it into the tree or
 * back. Dispose destroys the scene object while this wrapper may live on, so changes such as
 * Visible, Place and Clip first test for a destroyed object. Visibility, alpha and touchability
 * are also kept in fields, so their getters still answer after that.
 */
#include "platform/toolkit/display/DisplayObject.h"

#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/canvas/RectMask2D.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/toolkit/display/DisplayObjectInfo.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/widget/GComponent.h"

namespace Toolkit {

DisplayObject::DisplayObject(const std::string& aName) {
    mObject = std::make_shared<Engine::SceneObject>(aName);
    mObject->Layer(Stage::kLayer);
    // Reaching the stage here builds it when there is none yet.
    mObject->GetTransform().SetParent(&Stage::Instance().Parking().GetTransform(), false);
    auto rect = mObject->Add<Engine::RectTransform>();
    // Both anchors and the pivot sit at the top left, where y is 1, so an anchored position counts
    // from the parent's top-left corner.
    rect->AnchorMin(Engine::Vector2(0, 1));
    rect->AnchorMax(Engine::Vector2(0, 1));
    rect->Pivot(Engine::Vector2(0, 1));
    rect->SizeDelta(Engine::Vector2(0, 0));
    rect->AnchoredPosition(Engine::Vector2(0, 0));
    mObject->Add<DisplayObjectInfo>()->DisplayObject(this);
}

DisplayObject::~DisplayObject() {
    // Others may still share the scene object, so its raw pointer back to this one must be
    // cleared.
    if (mObject)
        if (auto info = mObject->Get<DisplayObjectInfo>()) info->DisplayObject(nullptr);
}

std::shared_ptr<GObject> DisplayObject::Owner() const {
    if (!mOwner) return nullptr;
    return std::static_pointer_cast<GObject>(mOwner->shared_from_this());
}

Engine::Graphic* DisplayObject::Graphics() const {
    auto graphic = mGraphic.lock();
    return graphic && !graphic->IsDestroyed() ? graphic.get() : nullptr;
}

std::shared_ptr<Engine::SceneObject> DisplayObject::GameObject() const {
    return mObject && !mObject->IsDestroyed() ? mObject : nullptr;
}

std::string DisplayObject::Name() const { return mObject ? mObject->Name() : ""; }

void DisplayObject::Name(const std::string& aName) {
    if (mObject) mObject->Name(aName);
}

bool DisplayObject::OnStage() const {
    if (!mObject || mObject->IsDestroyed()) return false;
    const Engine::SceneObject* root = Stage::Instance().Root()->DisplayObject()->GameObject().get();
    // The walk starts at the object itself, so the root counts as on stage; a parked object never
    // meets the root.
    for (const Engine::SceneObject* o = mObject.get(); o; o = o->Parent())
        if (o == root) return true;
    return false;
}

void DisplayObject::Visible(bool aVisible) {
    mVisible = aVisible;
    if (mObject && !mObject->IsDestroyed()) mObject->SetActive(aVisible);
}

// Adds the canvas group on first use and again if the earlier one was destroyed. Callers must make
// sure that the scene object is alive.
Engine::CanvasGroup& DisplayObject::Group() {
    if (auto group = mGroup.lock(); group && !group->IsDestroyed()) return *group;
    auto group = mObject->Add<Engine::CanvasGroup>();
    mGroup = group;
    return *group;
}

void DisplayObject::Alpha(float aAlpha) {
    if (!(aAlpha >= 0)) aAlpha = 0;  // NaN too
    if (aAlpha > 1) aAlpha = 1;
    mAlpha = aAlpha;
    // Full alpha needs no group, so one is added only for a lower value; once a group exists it
    // must also be told to go back to 1.
    if (mObject && !mObject->IsDestroyed() && (aAlpha != 1 || !mGroup.expired())) Group().Alpha(aAlpha);
}

void DisplayObject::Touchable(bool aTouchable) {
    mTouchable = aTouchable;
    if (mObject && !mObject->IsDestroyed() && (!aTouchable || !mGroup.expired())) Group().BlocksRaycasts(aTouchable);
}

Engine::RectTransform& DisplayObject::Rect() const { return *mObject->Get<Engine::RectTransform>(); }

void DisplayObject::Place(const Engine::Vector2& aTopLeft, const Engine::Vector2& aSize, const Engine::Vector2& aPivot,
                          float aRotation, const Engine::Vector2& aScale) {
    if (!mObject || mObject->IsDestroyed()) return;
    auto& rect = Rect();
    // Only y flips. Top left (10, 20), size (100, 50) and pivot (0.5, 0.2) give a rect pivot of
    // (0.5, 0.8) and an anchored position of (60, -30).
    rect.Pivot(Engine::Vector2(aPivot.x, 1 - aPivot.y));
    rect.SizeDelta(aSize);
    rect.AnchoredPosition(Engine::Vector2(aTopLeft.x + aPivot.x * aSize.x, -(aTopLeft.y + aPivot.y * aSize.y)));
    auto& transform = mObject->GetTransform();
    transform.LocalEulerAngles(Engine::Vector3(0, 0, -aRotation));
    transform.LocalScale(Engine::Vector3(aScale.x, aScale.y, 1));
}

void DisplayObject::SetParent(DisplayObject* aParent, int aIndex) {
    if (!mObject || mObject->IsDestroyed()) return;
    auto& transform = mObject->GetTransform();
    // A null or disposed parent means parking, so the object leaves the stage without being
    // destroyed.
    Engine::SceneObject& parent = aParent && aParent->GameObject() ? *aParent->mObject : Stage::Instance().Parking();
    transform.SetParent(&parent.GetTransform(), false);
    if (aIndex >= 0) transform.SiblingIndex(aIndex);
}

void DisplayObject::Clip(bool aClip) {
    if (!mObject || mObject->IsDestroyed()) return;
    auto mask = mObject->Get<Engine::RectMask2D>();
    if (aClip && !mask) mObject->Add<Engine::RectMask2D>();
    if (!aClip && mask) mask->DestroyImmediate();
}

std::string DisplayObject::TextureName() const {
    const Engine::Graphic* graphic = Graphics();
    if (!graphic) return "";
    const auto texture = graphic->MainTexture();
    return texture ? texture->Name() : "";
}

void DisplayObject::Dispose() {
    if (mDisposed) return;
    // Set before the destruction, so a repeated call returns early. The pointer to the scene
    // object is not reset here.
    mDisposed = true;
    if (mObject && !mObject->IsDestroyed()) mObject->Destroy();
}

}  // namespace Toolkit
