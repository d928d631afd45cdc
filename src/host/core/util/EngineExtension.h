#pragma once

#include <memory>
#include <source_location>
#include <string>

#include "base/Markers.h"
#include "base/TypeInfo.h"
#include "platform/engine/physics/RayHit.h"
#include "platform/engine/render/Ray.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin {

/// Checked operations on the scene graph: lookups that answer null, and gets and adds that warn on
/// the engine's console, naming the caller, when a component is missing or already there. The
/// warnings do not stop the operation. Main thread only.
class EngineExtension {
public:
    EngineExtension() = delete;

    /// The descendant of `tr` at `path` (names separated by '/'), or null.
    static Engine::Transform* FindChecked(Engine::Transform& tr, const std::string& path,
                                          std::source_location aAt = std::source_location::current());
    static Engine::Transform* FindChecked(Engine::SceneObject& tr, const std::string& path,
                                          std::source_location aAt = std::source_location::current());
    /// The scene object of that descendant, or null.
    static std::shared_ptr<Engine::SceneObject> FindSceneObjectChecked(
        Engine::Transform& tr, const std::string& path, std::source_location aAt = std::source_location::current());
    /// The component of `aType` on `tr`'s object; when there is none, a warning and a new one.
    static std::shared_ptr<Engine::Component> GetChecked(Engine::Transform& tr, const Engine::TypeInfo& aType,
                                                         std::source_location aAt = std::source_location::current());
    /// A new component of `aType` on `tr`'s object, or, with a warning, the one it has.
    static std::shared_ptr<Engine::Component> AddChecked(Engine::Transform& tr, const Engine::TypeInfo& aType,
                                                         std::source_location aAt = std::source_location::current());
    /// The component of `aType` on `aObj`, added without a warning when missing.
    static std::shared_ptr<Engine::Component> GetCheck(Engine::SceneObject& aObj, const Engine::TypeInfo& aType);
    /// Sets the layer of `aObj` and of every object below it.
    static void SetLayerRecursively(Engine::SceneObject& aObj, int aNewLayer);
    /// The names from just below `root` down to `aObj`, joined by '/'. When `root` is not above
    /// `aObj`, a warning and the path from the top-most ancestor.
    static std::string FullPath(Engine::Transform& aObj, Engine::Transform* root);
    /// The path from the outermost ancestor that has a component of `aType` down to `aObj`; `aObj`'s
    /// name alone when none has one.
    static std::string FullPath(Engine::Transform& aObj, const Engine::TypeInfo& aType);
    /// The nearest 3D collider that `aRay` meets, at any distance and on any layer; an empty record
    /// (all fields zero, no collider) when it meets none.
    static Engine::RayHit RacastExt(const Engine::Ray& aRay);

    // Typed forms of the operations above.
    template <class T>
    QV_NO_SCRIPT static std::shared_ptr<T> SceneObjectFindChecked(const std::string& path) {
        auto object = Engine::SceneObject::Find(path);
        return object ? object->template Get<T>() : nullptr;
    }
    template <class T>
    QV_NO_SCRIPT static std::shared_ptr<T> GetChecked(Engine::Transform& tr,
                                                      std::source_location aAt = std::source_location::current()) {
        return std::static_pointer_cast<T>(GetChecked(tr, *Engine::TypeOf<T>(), aAt));
    }
    template <class T>
    QV_NO_SCRIPT static std::shared_ptr<T> FindChecked(Engine::Transform& tr, const std::string& path,
                                                       std::source_location aAt = std::source_location::current()) {
        Engine::Transform* found = FindChecked(tr, path, aAt);
        return found ? GetChecked<T>(*found, aAt) : nullptr;
    }
    template <class T>
    QV_NO_SCRIPT static std::shared_ptr<T> FindChecked(Engine::SceneObject& tr, const std::string& path,
                                                       std::source_location aAt = std::source_location::current()) {
        return FindChecked<T>(tr.GetTransform(), path, aAt);
    }
    template <class T>
    QV_NO_SCRIPT static std::shared_ptr<T> AddChecked(Engine::Transform& tr, bool warn,
                                                      std::source_location aAt = std::source_location::current()) {
        return std::static_pointer_cast<T>(Add(tr, *Engine::TypeOf<T>(), warn, aAt));
    }
    template <class T>
    QV_NO_SCRIPT static std::shared_ptr<T> AddChecked(Engine::Transform& tr, const std::string& path,
                                                      std::source_location aAt = std::source_location::current()) {
        Engine::Transform* found = FindChecked(tr, path, aAt);
        return found ? AddChecked<T>(*found, true, aAt) : nullptr;
    }
    /// A literal path must not pick the form with the bool.
    template <class T>
    QV_NO_SCRIPT static std::shared_ptr<T> AddChecked(Engine::Transform& tr, const char* path,
                                                      std::source_location aAt = std::source_location::current()) {
        return AddChecked<T>(tr, std::string(path), aAt);
    }
    /// Null when `aComp` is null or destroyed; else the T on the same object, or null.
    template <class T>
    QV_NO_SCRIPT static std::shared_ptr<T> GetComponentOrNull(const Engine::Component* aComp) {
        if (!aComp || aComp->IsDestroyed()) return nullptr;
        auto owner = aComp->Owner();
        return owner ? owner->template Get<T>() : nullptr;
    }
    template <class T>
    QV_NO_SCRIPT static std::string FullPath(Engine::Transform& aObj) {
        return FullPath(aObj, *Engine::TypeOf<T>());
    }

private:
    static std::shared_ptr<Engine::Component> Add(Engine::Transform& tr, const Engine::TypeInfo& aType, bool aWarn,
                                                  std::source_location aAt);
};

}  // namespace Quorvalin
