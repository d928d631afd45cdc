#pragma once

#include <memory>

#include "platform/engine/render/Material.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Game::Adventure {

/// Builds and places the adventure map's tiles as scene objects.
class AdventureMapRuntime {
public:
    static std::shared_ptr<Engine::SceneObject> CreateNormalGrid(int aGridPosX, int aGridPosY, float aU, float aV,
                                                                 float aSizeX, float aSizeY, float aSizeZ,
                                                                 const std::shared_ptr<Engine::Material>& aMatObj);
    /// Places the tile and maps the atlas region centred at (aU, aV): aSizeX wide, aSizeY high, aSizeZ
    /// between the upper and lower ends of the side edges.
    static void ChangeNormalGridPos(Engine::SceneObject& aObj, int aGridPosX, int aGridPosY, float aU, float aV,
                                    float aSizeX, float aSizeY, float aSizeZ);
};

}  // namespace Quorvalin::Game::Adventure
