/*
 * Draws the march lines through one render pass, which the feature creates, enqueues and leaves to
 * fetch the line manager anew at each recording.
 */
#include "host/map/lines/SlgMarchLineRenderFeature.h"

#include "host/map/lines/MarchLineMgr.h"
#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/render/RenderContext.h"

namespace Quorvalin::SlgTerrain {

SlgMarchLineRenderPass::SlgMarchLineRenderPass(Engine::RenderPassEvent aEvent)
    : MapDrawPass("MarchLineRenderPass", aEvent) {}

// The pointer tests come first, since Record follows the same chain without checking it.
bool SlgMarchLineRenderPass::DrawsInto(const Engine::Camera& aCamera) const {
    const auto& terrain = TerrainMgr::instance;
    return terrain && terrain->Enabled() && terrain->MarchLineMgr() && IsMainCamera(aCamera);
}

void SlgMarchLineRenderPass::Record(Engine::CommandBuffer& aCmd) { TerrainMgr::instance->MarchLineMgr()->Draw(&aCmd); }

// The event is handed over here; changing PassEvent later does not touch an existing pass.
void SlgMarchLineRenderFeature::Create() { pass = std::make_shared<SlgMarchLineRenderPass>(PassEvent); }

void SlgMarchLineRenderFeature::AddRenderPasses(Engine::RenderContext& aContext) {
    if (pass) aContext.EnqueuePass(pass);
}

}  // namespace Quorvalin::SlgTerrain
