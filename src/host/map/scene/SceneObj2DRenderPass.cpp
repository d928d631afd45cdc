/*
 * Draws the terrain manager's scene objects into the main camera through one render pass.
 */
#include "host/map/scene/SceneObj2DRenderPass.h"

#include "host/map/scene/SceneObjMgr.h"
#include "host/map/terrain/TerrainMgr.h"

namespace Quorvalin::SlgTerrain {

SceneObj2DRenderPass::SceneObj2DRenderPass(Engine::RenderPassEvent aEvent)
    : MapDrawPass("SceneObj2DRenderPass", aEvent) {}

// Leaves out whether the terrain is enabled: SceneObjMgr::Draw tests that itself.
bool SceneObj2DRenderPass::DrawsInto(const Engine::Camera& aCamera) const {
    return TerrainMgr::instance && TerrainMgr::instance->SceneObjMgr() && IsMainCamera(aCamera);
}

void SceneObj2DRenderPass::Record(Engine::CommandBuffer& aCmd) { TerrainMgr::instance->SceneObjMgr()->Draw(&aCmd); }

}  // namespace Quorvalin::SlgTerrain
