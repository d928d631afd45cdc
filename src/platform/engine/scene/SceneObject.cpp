/*
 * Runs the life of scene objects: a new one waits in the runtime's pending list, is placed when
 * first needed, passes its active state down to components and children, and is destroyed at once
 * or by an end-of-frame pass. Unlink and LinkTo change only the ownership lists, so whoever moves
 * an object must call UpdateActive when its activity may differ. Work that may run component
 * notices opens a Busy scope, which keeps destroyed objects in memory until the outermost scope
 * ends.
 */
#include "platform/engine/scene/SceneObject.h"

#include <algorithm>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneRuntime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/template/SceneBuilder.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

std::vector<std::string> SplitPath(const std::string& aPath) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= aPath.size()) {
        size_t end = aPath.find('/', start);
        if (end == std::string::npos) end = aPath.size();
        if (end > start) parts.push_back(aPath.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The first active, visible object named `aName` in the tree of `aRoot`, depth first.
SceneObject* FindNamed(const SceneObject& aRoot, const std::string& aName) {
    if (!aRoot.ActiveInHierarchy() || aRoot.Hidden()) return nullptr;
    if (aRoot.Name() == aName) return const_cast<SceneObject*>(&aRoot);
    const Transform& t = aRoot.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (SceneObject* found = FindNamed(*t.GetChild(i)->Owner(), aName)) return found;
    return nullptr;
}

std::vector<Scene*> LoadedScenes() { return {SceneManager::ActiveScene(), SceneManager::KeptScene()}; }

}  // namespace

SceneObject::SceneObject(std::string aName) : mName(std::move(aName)), mTransform(std::make_shared<Transform>()) {
    mTransform->Attach(*this);
    mTransform->mCreated = true;
    mComponents.push_back(mTransform);
    // No shared_ptr owns the object yet inside its constructor, so it cannot join a scene's list
    // here. Only a raw pointer waits, which the destructor removes if the object was never placed.
    SceneRuntime::Get().AddPending(this);
}

SceneObject::~SceneObject() {
    if (!mPlaced) SceneRuntime::Get().RemovePending(this);
    for (auto& c : mComponents) c->Detach();
    for (auto& child : mChildren) child->mParent = nullptr;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (root->mParent) root = root->mParent;
    return root->mScene;
}

void SceneObject::SetActive(bool aActive) {
    if (mActiveSelf == aActive) return;
    // The flag is set before placing, so a new object that is set inactive joins its scene without
    // its components turning live in between.
    mActiveSelf = aActive;
    EnsurePlaced();
    SceneRuntime::Busy busy;
    UpdateActive();
}

void SceneObject::Layer(int aLayer) {
    if (aLayer < 0 || aLayer > 31) {
        EngineLog::Warning("layer " + std::to_string(aLayer) + " is out of 0..31 for " + ToString());
        return;
    }
    mLayer = aLayer;
}

bool SceneObject::KeepOnSceneLoad() const {
    Scene* scene = GetScene();
    return scene && scene == SceneManager::KeptScene();
}

void SceneObject::KeepOnSceneLoad(bool aKeep) {
    if (mDestroying || IsDestroyed()) return;
    EnsurePlaced();
    SceneObject* root = this;
    while (root->mParent) root = root->mParent;
    Scene* target = aKeep ? SceneManager::KeptScene() : SceneManager::ActiveScene();
    if (root->mScene == target) return;
    // The scene's list may hold the last reference, so held keeps the root alive between the two
    // lists. No UpdateActive is needed: a root's activity depends on having a scene, not on which
    // one.
    auto held = root->Unlink();
    root->LinkTo(nullptr, target);
}

std::shared_ptr<Component> SceneObject::AddComponent(const TypeInfo& aType) {
    auto component = std::dynamic_pointer_cast<Component>(aType.CreateInstance());
    if (!component) {
        EngineLog::Warning("AddComponent: " + aType.FullName() + " is not a component that can be made");
        return nullptr;
    }
    return AddComponentInstance(component);
}

std::shared_ptr<Component> SceneObject::AddComponentInstance(const std::shared_ptr<Component>& aComponent) {
    if (!aComponent) return nullptr;
    if (mDestroying || IsDestroyed()) {
        EngineLog::Warning("AddComponent: " + ToString() + " is destroyed");
        return nullptr;
    }
    if (aComponent->mOwner || aComponent->mCreated || aComponent->IsDestroyed() ||
        dynamic_cast<Transform*>(aComponent.get())) {
        EngineLog::Warning("AddComponent: " + aComponent->ToString() + " cannot join " + ToString());
        return nullptr;
    }
    EnsurePlaced();
    SceneRuntime::Busy busy;
    aComponent->Attach(*this);
    mComponents.push_back(aComponent);
    // The component is already listed when Created() runs, so a GetComponent call made from there
    // can find it. During building both calls are skipped.
    if (!mBuilding) {
        aComponent->Created();
        aComponent->UpdateLive();
    }
    return aComponent;
}

bool SceneObject::IsGone(const Component& aComponent) { return aComponent.IsDestroyed() || aComponent.mDestroying; }

std::shared_ptr<Component> SceneObject::GetComponent(const TypeInfo& aType) const {
    for (const auto& c : mComponents)
        if (!IsGone(*c) && c->GetType().IsSubclassOf(aType)) return c;
    return nullptr;
}

std::vector<std::shared_ptr<Component>> SceneObject::GetComponents(const TypeInfo& aType) const {
    std::vector<std::shared_ptr<Component>> out;
    for (const auto& c : mComponents)
        if (!IsGone(*c) && c->GetType().IsSubclassOf(aType)) out.push_back(c);
    return out;
}

std::vector<std::shared_ptr<Component>> SceneObject::GetComponentsInChildren(const TypeInfo& aType,
                                                                             bool aIncludeInactive) const {
    std::vector<std::shared_ptr<Component>> out;
    VisitTree(aIncludeInactive, [&](const SceneObject& aObject) {
        for (const auto& c : aObject.mComponents)
            if (!IsGone(*c) && c->GetType().IsSubclassOf(aType)) out.push_back(c);
    });
    return out;
}

void SceneObject::Destroy(float aDelaySeconds) {
    if (IsDestroyed() || mDestroying) return;
    // A negative delay counts as 0: at game time 10, a delay of 2.5 is due at 12.5 and a delay of
    // -1 at 10.
    SceneRuntime::Get().DestroyLater(shared_from_this(), Time::GameTime() + std::max(0.0f, aDelaySeconds));
}

void SceneObject::DestroyImmediate() {
    if (IsDestroyed() || mDestroying) return;
    SceneRuntime::Busy busy;
    auto self = shared_from_this();
    if (!mPlaced) SceneRuntime::Get().RemovePending(this);
    // Marked as placed even if it joined no scene, so that EnsurePlaced, if reached from a notice,
    // does not put the dying object into one.
    mPlaced = true;

    std::vector<std::shared_ptr<SceneObject>> tree;
    VisitTree(true, [&](const SceneObject& aObject) {
        auto& object = const_cast<SceneObject&>(aObject);
        if (object.mDestroying) return;
        // The flag goes up over the whole tree before any component is told, so that ComputeActive
        // answers false for each object in it.
        object.mDestroying = true;
        tree.push_back(SharedFrom(&object));
    });
    // Every live component below turns disabled first, then each is destroyed.
    UpdateActive();
    for (auto& object : tree) {
        auto components = object->mComponents;
        for (auto& c : components) c->Teardown();
    }
    // The links last until the teardowns have run, so GetScene() still answers during them. Only
    // the top is unlinked; once buried, it keeps its descendants in memory through mChildren.
    auto held = Unlink();
    for (auto& object : tree) object->MarkDestroyed();
    SceneRuntime::Get().Bury(std::move(self));
}

void SceneObject::EnsurePlaced() {
    if (mPlaced) return;
    // Set first because UpdateActive below can run component code that comes back here, and
    // because ComputeActive answers false for an unplaced object.
    mPlaced = true;
    SceneRuntime::Get().RemovePending(this);
    if (!mParent) LinkTo(nullptr, SceneManager::ActiveScene());
    SceneRuntime::Busy busy;
    UpdateActive();
}

bool SceneObject::ComputeActive() const {
    if (mDestroying || IsDestroyed() || mBuilding || !mActiveSelf || !mPlaced) return false;
    return mParent ? mParent->mActiveInHierarchy : mScene != nullptr;
}

void SceneObject::UpdateActive() {
    const bool active = ComputeActive();
    // Children look only at their direct parent's result, so an unchanged one ends the walk.
    // Switching on a child below an inactive parent, for example, sends no notices.
    if (active == mActiveInHierarchy) return;
    mActiveInHierarchy = active;
    // Steps may add or destroy components and children: walk copies.
    auto components = mComponents;
    // An earlier notice may have moved or detached a member of the copy; the owner and parent
    // checks skip those.
    for (auto& c : components)
        if (c->mOwner == this) c->UpdateLive();
    auto children = mChildren;
    for (auto& child : children)
        if (child->mParent == this) child->UpdateActive();
}

std::shared_ptr<SceneObject> SceneObject::Unlink() {
    // The list entry erased below may be the last other reference, so the caller must keep the
    // returned one while it still uses the object.
    auto self = SharedFrom(this);
    if (mParent) {
        std::erase(mParent->mChildren, self);
        mParent = nullptr;
    } else if (mScene) {
        std::erase(mScene->mRoots, self);
        mScene = nullptr;
    }
    return self;
}

void SceneObject::LinkTo(SceneObject* aParent, Scene* aScene, int aIndex) {
    auto self = SharedFrom(this);
    // The object must be in no list yet, and aScene must be set when aParent is null. Afterwards
    // exactly one of mParent and mScene is set.
    auto& list = aParent ? aParent->mChildren : aScene->mRoots;
    const auto size = static_cast<int>(list.size());
    // With three entries, index 1 goes before the second one, while -1 or 7 goes to the end.
    const int at = aIndex < 0 || aIndex > size ? size : aIndex;
    list.insert(list.begin() + at, self);
    mParent = aParent;
    mScene = aParent ? nullptr : aScene;
}

std::shared_ptr<SceneObject> SceneObject::Find(const std::string& aNameOrPath) {
    SceneRuntime::Get().AdoptPending();
    auto parts = SplitPath(aNameOrPath);
    if (parts.empty()) return nullptr;
    const bool anchored = aNameOrPath.front() == '/';
    // For "/a/b/c" the first part is "a" and rest is "/b/c"; Transform::Find skips empty parts, so
    // the leading slash does no harm.
    const std::string rest = aNameOrPath.substr(aNameOrPath.find(parts.front()) + parts.front().size());
    for (Scene* scene : LoadedScenes()) {
        for (const auto& root : scene->mRoots) {
            if (anchored || parts.size() > 1) {
                // A path starts at a root of that name, or (unanchored) at any object of that name.
                std::vector<SceneObject*> starts;
                if (anchored) {
                    if (root->mName == parts.front() && root->mActiveInHierarchy && !root->mHidden)
                        starts.push_back(root.get());
                } else {
                    root->VisitTree(false, [&](const SceneObject& o) {
                        if (o.mName == parts.front() && !o.mHidden) starts.push_back(const_cast<SceneObject*>(&o));
                    });
                }
                for (SceneObject* start : starts) {
                    Transform* found = start->GetTransform().Find(rest);
                    // An object active in the hierarchy has active ancestors, so checking the last
                    // one covers the whole way down.
                    if (found && found->mOwner->ActiveInHierarchy()) return found->Owner();
                }
            } else if (SceneObject* found = FindNamed(*root, parts.front())) {
                return SharedFrom(found);
            }
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<SceneObject>> SceneObject::FindWithTag(const std::string& aTag) {
    SceneRuntime::Get().AdoptPending();
    std::vector<std::shared_ptr<SceneObject>> out;
    for (Scene* scene : LoadedScenes())
        for (const auto& root : scene->mRoots)
            root->VisitTree(false, [&](const SceneObject& o) {
                // Hidden drops just the object itself here; visible objects below it are still
                // listed, whereas FindNamed skips the whole tree of a hidden object.
                if (o.mTag == aTag && !o.mHidden) out.push_back(SharedFrom(const_cast<SceneObject*>(&o)));
            });
    return out;
}

std::shared_ptr<SceneObject> SceneObject::Clone(SceneObject& aSource, Transform* aParent) {
    return SceneBuilder::Clone(aSource, aParent);
}

std::string SceneObject::ToString() const { return Object::ToString() + " '" + mName + "'"; }

}  // namespace Engine
