#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Event.h"
#include "base/Markers.h"
#include "base/TypeInfo.h"

namespace Engine {

class Component;
class Scene;
class SceneObject;

/// The loaded scenes: the active one, where new objects go, and the scene of objects kept across
/// loads. Scenes are loaded by name from registered descriptions (docs/formats/template.md).
/// Main thread only.
class SceneManager {
public:
    /// The scene that new objects join; never null.
    static Scene* ActiveScene();
    /// The scene of objects kept across scene loads; never null.
    static Scene* KeptScene();

    /// Registers (or replaces) the description of scene `aName`, a JSON text. False, with a
    /// warning, when the text is not a scene description.
    static bool RegisterScene(const std::string& aName, const std::string& aJson);
    /// Registers scene `aName` from a JSON file, read now.
    static bool RegisterSceneFile(const std::string& aName, const std::string& aPath);
    static bool HasScene(const std::string& aName);

    /// Replaces the active scene at once: every object not kept on scene load is destroyed, then
    /// the objects of the description are made. Scene "" or an unregistered name loads nothing and
    /// returns false, unless the name is that of an empty scene to create (aCreateEmpty).
    static bool LoadScene(const std::string& aName, bool aCreateEmpty = false);
    /// Raised with the scene's name after a load.
    static Event<std::string> OnSceneLoaded;

    /// Every scene object of every loaded scene, inactive and hidden ones too, depth first.
    static std::vector<std::shared_ptr<SceneObject>> AllSceneObjects();
    /// Components of `aType` on objects of every loaded scene; those on inactive objects or
    /// disabled only with `aIncludeInactive`.
    static std::vector<std::shared_ptr<Component>> FindObjectsOfType(const TypeInfo& aType,
                                                                     bool aIncludeInactive = false);
    static std::shared_ptr<Component> FindObjectOfType(const TypeInfo& aType, bool aIncludeInactive = false);

    /// The typed form of FindObjectsOfType.
    template <class T>
    QV_NO_SCRIPT static std::vector<std::shared_ptr<T>> FindAll(bool aIncludeInactive = false) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& c : FindComponents(nullptr, aIncludeInactive))
            if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(std::move(t));
        return out;
    }

    /// Destroys every object of every scene and starts again with one empty active scene; forgets
    /// the registered scenes and the handlers of OnSceneLoaded.
    QV_NO_SCRIPT static void Reset();

private:
    friend class SceneObject;

    /// Components matching `aType` (every one when null).
    static std::vector<std::shared_ptr<Component>> FindComponents(const TypeInfo* aType, bool aIncludeInactive);
};

}  // namespace Engine
