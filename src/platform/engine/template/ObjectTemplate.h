#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "base/Object.h"

namespace Engine {

class SceneObject;
class Transform;

/// A tree of scene objects described in JSON (docs/formats/template.md), ready to be made any
/// number of times. Components are named by registered type and filled through the type registry;
/// references between the template's own objects and components go by id. Main thread only.
class ObjectTemplate : public Object {
public:
    QV_NO_SCRIPT ObjectTemplate();
    ~ObjectTemplate() override;

    /// The template in `aJson`; null, with a warning, when the text is not a template.
    static std::shared_ptr<ObjectTemplate> Parse(const std::string& aJson);
    /// The template in the file at `aPath`; null, with a warning, when it cannot be read or parsed.
    static std::shared_ptr<ObjectTemplate> Load(const std::string& aPath);

    /// Name of the root object.
    QV_PROPERTY std::string Name() const;
    /// Makes a new copy under `aParent`, or as a root of the active scene. See SceneBuilder for the
    /// order of the components' steps.
    std::shared_ptr<SceneObject> Instantiate(Transform* aParent = nullptr) const;

private:
    std::unique_ptr<nlohmann::json> mRoot;
};

}  // namespace Engine
