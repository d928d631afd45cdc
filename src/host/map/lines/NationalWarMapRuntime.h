#pragma once

#include <memory>

#include "platform/engine/render/Material.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Game::NationalWar {

/// Builds and places the national-war map's tiles, water tiles and march-line quads as scene objects.
class NationalWarMapRuntime {
public:
    /// A tile showing the atlas region centred at (aU, aV) of size aSizeU by aSizeV.
    static std::shared_ptr<Engine::SceneObject> CreateNormalGrid(int aGridPosX, int aGridPosY, float aU, float aV,
                                                                 float aSizeU, float aSizeV,
                                                                 const std::shared_ptr<Engine::Material>& aMatObj);
    static void ChangeNormalGridPos(Engine::SceneObject& aObj, int aGridPosX, int aGridPosY, float aU, float aV,
                                    float aSizeU, float aSizeV);
    /// A water tile; its vertex colours carry (grid x, grid y, corner, corner) for the shared material.
    static std::shared_ptr<Engine::SceneObject> CreateWaterGrid(int aGridPosX, int aGridPosY,
                                                                const std::shared_ptr<Engine::Material>& aMatObj);
    static void ChangeWaterGridPos(Engine::SceneObject& aObj, int aGridPosX, int aGridPosY);
    static std::shared_ptr<Engine::SceneObject> CreateMarchLine(const std::shared_ptr<Engine::Material>& aMatObj);
    /// Stretches the quad from start to end; its own material repeats the texture once a world unit
    /// and gets "_Speed".
    static void ChangeMarchLinePos(Engine::SceneObject& aObj, float aStartPosX, float aStartPosY, float aEndPosX,
                                   float aEndPosY, float aSpeed, int aSortingOrder);
};

}  // namespace Quorvalin::Game::NationalWar
