#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/JsIntegration.h"
#include "host/effects/scene/MaterialDefine.h"
#include "host/effects/scene/MaterialInfo.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Framework::SceneEx {

/// The material handle of a character model: it records the materials of the model's renderers,
/// swaps in predefined sets or a given material, offsets and restores render queues, and sets shader
/// values on every material of the model. Values set through SetShadowHeight and SetMaterialProperty
/// go to the renderers' shared materials, so every object that shares them sees them. Main thread only.
class AvatarExtended : public Engine::Component {
public:
    /// Set on the template.
    std::vector<std::shared_ptr<MaterialInfo>> MaterialInfoArray;
    /// Set on the template; each set holds one material per record.
    std::vector<MaterialDefine> PredefinedMaterial;

    /// A per-frame handler (the frame's delta time); while set it runs on MainLoop's OnUpdate.
    QV_PROPERTY JsIntegration::ActionFloat Transition() const { return mTransition; }
    QV_PROPERTY void Transition(const JsIntegration::ActionFloat& aHandler);

    /// Records the native materials and gives the model its own copy of every predefined set. Also
    /// run when the component is created.
    void FindMaterialInfo();
    /// Adds `aValue` to the render queue of each record's replacement copy and native material.
    void OffsetRenderQueue(int32_t aValue);
    /// Both queues back to the record's DefaultQueue.
    void RevertRenderQueue();
    /// "_ShadowPlane" = (0, 1, 0, aValue) on each record's renderer's shared material.
    void SetShadowHeight(float aValue);
    void SetMaterialProperty(const std::string& aName, float aValue);
    void SetMaterialProperty(const std::string& aName, float aColorR, float aColorG, float aColorB, float aColorA);
    /// Applies the set named `aName`, or the native materials for null.
    void ReplacePredefinedMaterial(const std::optional<std::string>& aName);
    /// Applies a copy of `aMaterial` to the first record whose native name its name begins with, or
    /// the native materials everywhere for null.
    void ReplaceMaterial(const std::shared_ptr<Engine::Material>& aMaterial);

    /// `aName` without whitespace, "(Instance)" and ".mat".
    QV_NO_SCRIPT static std::string CleanName(const std::string& aName);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    JsIntegration::ActionFloat mTransition;
};

}  // namespace Quorvalin::Framework::SceneEx
