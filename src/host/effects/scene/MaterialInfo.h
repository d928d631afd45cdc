#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"

namespace Quorvalin::Framework::SceneEx {

/// One renderer of a character model and the material it was found with.
class MaterialInfo : public Engine::Object {
public:
    /// Set on the template.
    std::shared_ptr<Engine::Renderer> RendererComp;
    /// The renderer's shared material as found.
    std::shared_ptr<Engine::Material> MaterialNative;
    /// Its name without spaces, "(Instance)" and ".mat"; null without a material.
    std::optional<std::string> MaterialNativeName;
    /// The native material's render queue as found.
    int32_t DefaultQueue = 2000;
    /// The copy set by ReplaceMaterial; null when none.
    std::shared_ptr<Engine::Material> MaterialReplaceInstance;
};

}  // namespace Quorvalin::Framework::SceneEx
