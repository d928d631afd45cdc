#pragma once

#include "host/map/terrain/MapDrawPass.h"

namespace Quorvalin::SlgTerrain {

/// Draws the scene objects of TerrainMgr::instance for the scene's main camera.
class SceneObj2DRenderPass : public MapDrawPass {
public:
    explicit SceneObj2DRenderPass(Engine::RenderPassEvent aEvent = Engine::RenderPassEvent::AfterOpaques);

private:
    bool DrawsInto(const Engine::Camera& aCamera) const override;
    void Record(Engine::CommandBuffer& aCmd) override;
};

}  // namespace Quorvalin::SlgTerrain
