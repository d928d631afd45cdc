/*
 * Scene shares ownership of its root objects and, when freed, clears their pointer back to it, as
 * roots may outlive it.
 */
#include "platform/engine/scene/Scene.h"

#include "platform/engine/scene/SceneObject.h"

namespace Engine {

Scene::Scene(std::string aName) : mName(std::move(aName)) {}

Scene::~Scene() {
    for (auto& root : mRoots) root->mScene = nullptr;
}

std::string Scene::ToString() const { return Object::ToString() + " '" + mName + "'"; }

void Scene::Unload() { MarkDestroyed(); }

}  // namespace Engine
