#pragma once

#include "platform/engine/render/RenderPass.h"

namespace Quorvalin::SlgTerrain {

/// Draws TerrainMgr::instance for the scene's main camera.
class SlgTerrainRenderPass : public Engine::RenderPass {
public:
    explicit SlgTerrainRenderPass(Engine::RenderPassEvent aEvent);
    QV_NO_SCRIPT void Execute(Engine::RenderContext& aContext) override;
};

}  // namespace Quorvalin::SlgTerrain
