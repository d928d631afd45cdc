#pragma once

#include "platform/engine/render/RenderPass.h"

namespace Quorvalin::SlgTerrain {

/// Draws the scene objects of TerrainMgr::instance for the scene's main camera.
class SceneObj2DRenderPass : public Engine::RenderPass {
public:
    QV_NO_SCRIPT void Execute(Engine::RenderContext& aContext) override;
};

}  // namespace Quorvalin::SlgTerrain
