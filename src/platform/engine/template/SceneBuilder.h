#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Markers.h"
#include "base/Variant.h"

namespace Engine {

class Component;
class Object;
class Scene;
class SceneObject;
class Transform;

/// Makes hierarchies of scene objects: from template and scene JSON (docs/formats/template.md) and
/// as deep copies of live objects. The whole copy is built first, inactive and silent; then every
/// component gets OnCreated (objects in depth-first order), then the copy joins its parent or scene
/// and its live components get OnEnabled. Main thread only.
class QV_NO_SCRIPT SceneBuilder {
public:
    /// False, with the reason in `aError`, when `aNode` is not an object node (checked deeply).
    static bool CheckNode(const nlohmann::json& aNode, std::string& aError);
    /// False, with the reason, when `aScene` is not a scene description.
    static bool CheckScene(const nlohmann::json& aScene, std::string& aError);

    /// Makes the object tree of `aNode` under `aParent`, or as a root of the active scene.
    /// Problems that leave a part out (an unknown type, a field that will not take its value) are
    /// logged as warnings; null only when `aNode` is not an object node.
    static std::shared_ptr<SceneObject> Instantiate(const nlohmann::json& aNode, Transform* aParent);
    /// Makes every object of a scene description as roots of `aScene`.
    static bool BuildScene(const nlohmann::json& aScene, Scene& aTarget, std::string& aError);
    /// See SceneObject::Clone.
    static std::shared_ptr<SceneObject> Clone(SceneObject& aSource, Transform* aParent);

private:
    SceneBuilder() = default;

    std::shared_ptr<SceneObject> MakeNode(const nlohmann::json& aNode);
    void FillFields();
    Variant Resolve(const Variant& aValue) const;
    std::shared_ptr<SceneObject> MirrorTree(SceneObject& aSource);
    void CopyFields(const Component& aSource, Component& aCopy) const;
    Variant Remap(const Variant& aValue) const;
    static void Finish(SceneObject& aRoot, Transform* aParent, Scene* aScene);

    std::map<int64_t, std::shared_ptr<Object>> mById;          // template ids
    std::map<const Object*, std::shared_ptr<Object>> mCopies;  // source -> copy
    std::vector<std::pair<const Component*, Component*>> mPairs;
    std::vector<std::pair<const nlohmann::json*, Component*>> mFilled;
};

}  // namespace Engine
