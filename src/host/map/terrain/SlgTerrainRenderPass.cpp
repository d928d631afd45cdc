/*
 * Records the terrain manager's drawing into a command buffer for the main camera, while a manager
 * exists.
 */
#include "host/map/terrain/SlgTerrainRenderPass.h"

#include "host/map/terrain/TerrainMgr.h"

namespace Quorvalin::SlgTerrain {

SlgTerrainRenderPass::SlgTerrainRenderPass(Engine::RenderPassEvent aEvent)
    : MapDrawPass("SlgTerrainRenderPass", aEvent) {}

bool SlgTerrainRenderPass::DrawsInto(const Engine::Camera& aCamera) const {
    return TerrainMgr::instance && IsMainCamera(aCamera);
}

// Dereferences the instance unchecked, relying on the test in DrawsInto.
void SlgTerrainRenderPass::Record(Engine::CommandBuffer& aCmd) { TerrainMgr::instance->Draw(&aCmd, false); }

}  // namespace Quorvalin::SlgTerrain
