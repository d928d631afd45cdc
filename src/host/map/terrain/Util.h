#pragma once

#include <memory>
#include <string>

#include "base/Object.h"
#include "platform/engine/render/Material.h"

namespace Quorvalin::SlgTerrain {

/// Small object functions of the terrain package.
class Util {
public:
    /// A new material on the named shader, named after it; null (Fatal) when there is no such shader.
    static std::shared_ptr<Engine::Material> CreateMaterial(const std::string& shaderName);
    /// Destroys an engine object: a texture frees its GPU memory, a scene object leaves its scene.
    static void DestroyObject(const std::shared_ptr<Engine::Object>& obj);
};

}  // namespace Quorvalin::SlgTerrain
