/*
 * Keeps the active scene, a second scene that loading leaves alone, and the parsed scene
 * descriptions by name. Descriptions are checked when registered, so LoadScene works from JSON
 * that has already been accepted. A load puts a new Scene in place, destroys the old roots, builds
 * the new content and then raises OnSceneLoaded. The searches walk the active scene first and the
 * kept scene second, after calling AdoptPending on the runtime.
 */
#include "platform/engine/scene/SceneManager.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneRuntime.h"
#include "platform/engine/template/SceneBuilder.h"

namespace Engine {
namespace {

struct Scenes {
    std::shared_ptr<Scene> active = std::make_shared<Scene>("Untitled");
    // This Scene stays the same through LoadScene and Reset, while the active one is replaced by
    // both, so a pointer from ActiveScene should not be held across a load.
    std::shared_ptr<Scene> kept = std::make_shared<Scene>("KeptOnSceneLoad");
    std::map<std::string, nlohmann::json> descriptions;
};

Scenes& State() {
    static auto* scenes = new Scenes();  // never freed: objects may outlive static destruction
    return *scenes;
}

void DestroyRoots(Scene& aScene) {
    // Walks a copy, because destroying a root may change the scene's own list; the copy also keeps
    // each root alive until the loop is done.
    auto roots = aScene.GetRootObjects();
    for (auto& root : roots) root->DestroyImmediate();
}

}  // namespace

Event<std::string> SceneManager::OnSceneLoaded;

Scene* SceneManager::ActiveScene() { return State().active.get(); }

Scene* SceneManager::KeptScene() { return State().kept.get(); }

bool SceneManager::RegisterScene(const std::string& aName, const std::string& aJson) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    auto json = nlohmann::json::parse(aJson, nullptr, false);
    std::string error = json.is_discarded() ? "not JSON" : "";
    if (error.empty()) SceneBuilder::CheckScene(json, error);
    if (!error.empty()) {
        EngineLog::Warning("scene '" + aName + "' refused: " + error);
        return false;
    }
    // Registering a known name replaces its description, while a refused one leaves the earlier
    // description in place.
    State().descriptions[aName] = std::move(json);
    return true;
}

bool SceneManager::RegisterSceneFile(const std::string& aName, const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    if (!in) {
        EngineLog::Warning("scene '" + aName + "': cannot read " + aPath);
        return false;
    }
    std::stringstream text;
    // The file is read now, so later changes to it count only after it is registered again.
    text << in.rdbuf();
    return RegisterScene(aName, text.str());
}

bool SceneManager::HasScene(const std::string& aName) { return State().descriptions.count(aName) > 0; }

bool SceneManager::LoadScene(const std::string& aName, bool aCreateEmpty) {
    auto& state = State();
    auto description = state.descriptions.find(aName);
    // Checked before anything is touched, so an unknown name leaves the current scene as it was.
    // With aCreateEmpty it gives an empty scene of that name.
    if (description == state.descriptions.end() && !aCreateEmpty) {
        EngineLog::Warning("LoadScene: no scene named '" + aName + "'");
        return false;
    }
    SceneRuntime::Busy busy;
    SceneRuntime::Get().AdoptPending();
    // Holds the old scene while its roots are destroyed, since state.active no longer does.
    auto old = state.active;
    // Objects made while the old scene goes already belong to the new one.
    state.active = std::make_shared<Scene>(aName);
    DestroyRoots(*old);
    old->Unload();
    if (description != state.descriptions.end()) {
        std::string error;
        // A build error is only logged: the new scene stays active, the event is raised and the
        // result is true.
        if (!SceneBuilder::BuildScene(description->second, *state.active, error))
            EngineLog::Warning("scene '" + aName + "': " + error);
    }
    OnSceneLoaded.Raise(aName);
    return true;
}

std::vector<std::shared_ptr<SceneObject>> SceneManager::AllSceneObjects() {
    SceneRuntime::Get().AdoptPending();
    std::vector<std::shared_ptr<SceneObject>> out;
    for (Scene* scene : {ActiveScene(), KeptScene()})
        for (const auto& root : scene->mRoots)
            root->VisitTree(true,
                            [&](const SceneObject& o) { out.push_back(SharedFrom(const_cast<SceneObject*>(&o))); });
    return out;
}

std::vector<std::shared_ptr<Component>> SceneManager::FindComponents(const TypeInfo* aType, bool aIncludeInactive) {
    SceneRuntime::Get().AdoptPending();
    std::vector<std::shared_ptr<Component>> out;
    for (Scene* scene : {ActiveScene(), KeptScene()})
        for (const auto& root : scene->mRoots)
            root->VisitTree(aIncludeInactive, [&](const SceneObject& o) {
                for (const auto& c : o.mComponents) {
                    // An active object can hold a disabled component, so leaving out inactive ones
                    // takes this test as well as the one in VisitTree.
                    if (SceneObject::IsGone(*c) || (!aIncludeInactive && !c->IsActiveAndEnabled())) continue;
                    // A null type matches every component.
                    if (!aType || c->GetType().IsSubclassOf(*aType)) out.push_back(c);
                }
            });
    return out;
}

std::vector<std::shared_ptr<Component>> SceneManager::FindObjectsOfType(const TypeInfo& aType, bool aIncludeInactive) {
    return FindComponents(&aType, aIncludeInactive);
}

std::shared_ptr<Component> SceneManager::FindObjectOfType(const TypeInfo& aType, bool aIncludeInactive) {
    // Gathers all matches to return the first, so a match in the active scene wins over one in the
    // kept scene.
    auto all = FindComponents(&aType, aIncludeInactive);
    return all.empty() ? nullptr : all.front();
}

void SceneManager::Reset() {
    auto& state = State();
    SceneRuntime::Busy busy;
    SceneRuntime::Get().AdoptPending();
    // Empties the kept scene without replacing it.
    DestroyRoots(*state.kept);
    DestroyRoots(*state.active);
    state.active->Unload();
    state.active = std::make_shared<Scene>("Untitled");
    state.descriptions.clear();
    // Listeners are dropped without being told of the new empty scene.
    OnSceneLoaded.Clear();
}

}  // namespace Engine
