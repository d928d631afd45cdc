#include "host/core/util/EngineExtension.h"

#include "host/core/log/Log.h"

#include "base/Format.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/physics/PhysicsScene.h"

namespace Quorvalin {

namespace {

using Engine::Component;
using Engine::SceneObject;
using Engine::Transform;

/// "{file}({line}){member}: " + the text, on the engine's console.
void Warn(const std::source_location& aAt, const std::string& aText) {
    Engine::EngineLog::Warning(Engine::Format("{0}({1}){2}: ", std::string(aAt.file_name()),
                                              static_cast<int>(aAt.line()),
                                              std::string(Quorvalin::Framework::Log::MemberName(aAt.function_name()))) +
                               aText);
}

std::shared_ptr<Component> Existing(const Transform& aTransform, const Engine::TypeInfo& aType) {
    auto owner = aTransform.Owner();
    return owner ? owner->GetComponent(aType) : nullptr;
}

std::shared_ptr<Component> Added(const Transform& aTransform, const Engine::TypeInfo& aType) {
    auto owner = aTransform.Owner();
    return owner ? owner->AddComponent(aType) : nullptr;
}

}  // namespace

Transform* EngineExtension::FindChecked(Transform& tr, const std::string& path, std::source_location) {
    return tr.Find(path);
}

Transform* EngineExtension::FindChecked(SceneObject& tr, const std::string& path, std::source_location aAt) {
    return FindChecked(tr.GetTransform(), path, aAt);
}

std::shared_ptr<SceneObject> EngineExtension::FindSceneObjectChecked(Transform& tr, const std::string& path,
                                                                     std::source_location aAt) {
    Transform* found = FindChecked(tr, path, aAt);
    return found ? found->Owner() : nullptr;
}

std::shared_ptr<Component> EngineExtension::GetChecked(Transform& tr, const Engine::TypeInfo& aType,
                                                       std::source_location aAt) {
    if (auto present = Existing(tr, aType)) return present;
    Warn(aAt, Engine::Format("Expected component of type {0} not found on {1}", aType.FullName(), tr.Name()));
    return Added(tr, aType);
}

std::shared_ptr<Component> EngineExtension::AddChecked(Transform& tr, const Engine::TypeInfo& aType,
                                                       std::source_location aAt) {
    return Add(tr, aType, true, aAt);
}

std::shared_ptr<Component> EngineExtension::Add(Transform& tr, const Engine::TypeInfo& aType, bool aWarn,
                                                std::source_location aAt) {
    if (auto present = Existing(tr, aType)) {
        if (aWarn) Warn(aAt, "Trying to add duplicate component of type " + aType.FullName());
        return present;
    }
    return Added(tr, aType);
}

std::shared_ptr<Component> EngineExtension::GetCheck(SceneObject& aObj, const Engine::TypeInfo& aType) {
    if (auto present = aObj.GetComponent(aType)) return present;
    return aObj.AddComponent(aType);
}

void EngineExtension::SetLayerRecursively(SceneObject& aObj, int aNewLayer) {
    aObj.Layer(aNewLayer);
    Transform& transform = aObj.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        Transform* child = transform.GetChild(i);
        if (auto object = child ? child->Owner() : nullptr) SetLayerRecursively(*object, aNewLayer);
    }
}

std::string EngineExtension::FullPath(Transform& aObj, Transform* root) {
    std::string path = aObj.Name();
    for (Transform* up = aObj.Parent(); up; up = up->Parent()) {
        if (up == root) return path;
        path = up->Name() + "/" + path;
    }
    Engine::EngineLog::Warning("root not found, full path is returned");
    return path;
}

std::string EngineExtension::FullPath(Transform& aObj, const Engine::TypeInfo& aType) {
    std::string path = aObj.Name();
    std::string outermost = Existing(aObj, aType) ? path : std::string();
    for (Transform* up = aObj.Parent(); up; up = up->Parent()) {
        path = up->Name() + "/" + path;
        if (Existing(*up, aType)) outermost = path;
    }
    return outermost.empty() ? aObj.Name() : outermost;
}

Engine::RayHit EngineExtension::RacastExt(const Engine::Ray& aRay) {
    Engine::RayHit hit;
    Engine::PhysicsScene::Raycast(aRay, hit);
    return hit;
}

}  // namespace Quorvalin
