#pragma once

#include "host/map/terrain/MapDrawPass.h"

namespace Quorvalin::SlgTerrain {

/// Draws TerrainMgr::instance for the scene's main camera.
class SlgTerrainRenderPass : public MapDrawPass {
public:
    explicit SlgTerrainRenderPass(Engine::RenderPassEvent aEvent = Engine::RenderPassEvent::AfterOpaques);

private:
    bool DrawsInto(const Engine::Camera& aCamera) const override;
    void Record(Engine::CommandBuffer& aCmd) override;
};

}  // namespace Quorvalin::SlgTerrain
