#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/TypeInfo.h"

namespace Engine {

class Component;
class Scene;
class Transform;

/// A named object of a scene: a transform, more components, and child objects.
///
/// Made with std::make_shared (scripts: `new Engine.SceneObject(name)`), it joins the active scene
/// when first used or at the start of the next frame, and from then on the scene holds it until it
/// is destroyed: a parent owns its children and its components. Destroying it destroys its
/// children and components and takes it out of its scene; holders of a reference see IsDestroyed().
/// Main thread only.
class SceneObject : public Object {
public:
    explicit SceneObject(std::string aName = "SceneObject");
    ~SceneObject() override;

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }
    /// The object's own active flag.
    QV_PROPERTY bool ActiveSelf() const { return mActiveSelf; }
    /// Active itself, below active parents, in a scene, and not destroyed.
    QV_PROPERTY bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    /// Sets the own active flag; components below turn live or not, with their notices.
    void SetActive(bool aActive);
    /// 0 to 31; other values are refused with a warning. Default 0.
    QV_PROPERTY int Layer() const { return mLayer; }
    QV_PROPERTY void Layer(int aLayer);
    /// Free text; default "Untagged".
    QV_PROPERTY std::string Tag() const { return mTag; }
    QV_PROPERTY void Tag(const std::string& aTag) { mTag = aTag; }
    bool CompareTag(const std::string& aTag) const { return mTag == aTag; }
    /// Kept when another scene is loaded. Setting it on a child sets it on the child's root, and
    /// the root moves to the scene of kept objects.
    QV_PROPERTY bool KeepOnSceneLoad() const;
    QV_PROPERTY void KeepOnSceneLoad(bool aKeep);
    /// Left out of hierarchy views and global finds; still listed by AllSceneObjects.
    QV_PROPERTY bool Hidden() const { return mHidden; }
    QV_PROPERTY void Hidden(bool aHidden) { mHidden = aHidden; }

    /// Always present; it holds the hierarchy.
    Transform& GetTransform() const { return *mTransform; }
    /// The scene of the root; null before the object has joined one and after it is destroyed.
    Scene* GetScene() const;
    /// The parent object, or null for a root.
    SceneObject* Parent() const { return mParent; }

    /// Adds a new component of `aType` (a registered subclass of Component); OnCreated runs, then
    /// OnEnabled when the object is active. Null, with a warning, when the type is not a component.
    std::shared_ptr<Component> AddComponent(const TypeInfo& aType);
    /// Adds `aComponent`, which must be new (never added to an object). Returns it, or null.
    std::shared_ptr<Component> AddComponentInstance(const std::shared_ptr<Component>& aComponent);
    /// The first component of `aType` or a subclass, or null.
    std::shared_ptr<Component> GetComponent(const TypeInfo& aType) const;
    std::vector<std::shared_ptr<Component>> GetComponents(const TypeInfo& aType) const;
    /// Components of this object and its descendants, depth first; inactive objects only when asked.
    std::vector<std::shared_ptr<Component>> GetComponentsInChildren(const TypeInfo& aType,
                                                                    bool aIncludeInactive = false) const;
    /// Every component, the transform first.
    std::vector<std::shared_ptr<Component>> GetAllComponents() const { return mComponents; }

    /// The typed forms of AddComponent, GetComponent, GetComponents and GetComponentsInChildren.
    template <class T>
    QV_NO_SCRIPT std::shared_ptr<T> Add() {
        return std::static_pointer_cast<T>(AddComponentInstance(std::make_shared<T>()));
    }
    template <class T>
    QV_NO_SCRIPT std::shared_ptr<T> Get() const {
        for (const auto& c : mComponents)
            if (auto t = std::dynamic_pointer_cast<T>(c); t && !IsGone(*c)) return t;
        return nullptr;
    }
    template <class T>
    QV_NO_SCRIPT std::vector<std::shared_ptr<T>> GetAll() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& c : mComponents)
            if (auto t = std::dynamic_pointer_cast<T>(c); t && !IsGone(*c)) out.push_back(std::move(t));
        return out;
    }
    template <class T>
    QV_NO_SCRIPT std::vector<std::shared_ptr<T>> GetAllInChildren(bool aIncludeInactive = false) const {
        std::vector<std::shared_ptr<T>> out;
        VisitTree(aIncludeInactive, [&](const SceneObject& aObject) {
            for (const auto& c : aObject.mComponents)
                if (auto t = std::dynamic_pointer_cast<T>(c); t && !IsGone(*c)) out.push_back(std::move(t));
        });
        return out;
    }

    /// Destroys this object at the end of the frame in which `aDelaySeconds` of game time have
    /// passed (0: the end of this frame).
    void Destroy(float aDelaySeconds = 0);
    /// Destroys at once: first every live component below turns disabled (this object first, then
    /// its children, depth first), then each gets OnDestroyed in the same order.
    void DestroyImmediate();

    /// The first active object with this name, or at this path ("a/b/c", from a root), over every
    /// loaded scene; null when none.
    static std::shared_ptr<SceneObject> Find(const std::string& aNameOrPath);
    /// Active objects with this tag, over every loaded scene.
    static std::vector<std::shared_ptr<SceneObject>> FindWithTag(const std::string& aTag);
    /// A deep copy of `aSource` and its descendants, placed under `aParent` (or as a root of the
    /// active scene). References between objects and components inside the copied hierarchy point
    /// to their copies; references to anything else stay. Components are copied field by field
    /// through the type registry; a component whose type is not registered is left out with a
    /// warning.
    static std::shared_ptr<SceneObject> Clone(SceneObject& aSource, Transform* aParent = nullptr);

    std::string ToString() const override;

private:
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend class SceneRuntime;
    friend class SceneBuilder;

    static bool IsGone(const Component& aComponent);
    template <class F>
    void VisitTree(bool aIncludeInactive, F&& aVisit) const {
        if (!aIncludeInactive && !mActiveInHierarchy) return;
        aVisit(*this);
        for (const auto& child : mChildren) child->VisitTree(aIncludeInactive, aVisit);
    }

    /// Joins the active scene as a root when it is in none yet.
    void EnsurePlaced();
    /// Recomputes ActiveInHierarchy here and below, turning components live or not.
    void UpdateActive();
    bool ComputeActive() const;
    /// Takes this object out of its parent's children or its scene's roots; returns the holder's reference.
    std::shared_ptr<SceneObject> Unlink();
    void LinkTo(SceneObject* aParent, Scene* aScene, int aIndex = -1);

    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mHidden = false;
    bool mPlaced = false;    // has joined a scene (or a parent) at least once
    bool mBuilding = false;  // part of a copy under construction: not active, no OnCreated yet
    bool mDestroying = false;
    std::shared_ptr<Transform> mTransform;
    std::vector<std::shared_ptr<Component>> mComponents;
    SceneObject* mParent = nullptr;  // the parent owns us through mChildren
    std::vector<std::shared_ptr<SceneObject>> mChildren;
    Scene* mScene = nullptr;  // roots only; the scene owns its roots
};

}  // namespace Engine
