#include "host/map/lines/SlgMarchLineRenderFeature.h"

#include "host/map/lines/MarchLineMgr.h"
#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/RenderContext.h"

namespace Quorvalin::SlgTerrain {
SlgMarchLineRenderPass::SlgMarchLineRenderPass(Engine::RenderPassEvent aEvent) { Event(aEvent); }

void SlgMarchLineRenderPass::Execute(Engine::RenderContext& aContext) {
    auto terrain = TerrainMgr::instance;
    if (!terrain || !terrain->Enabled() || &aContext.GetCamera() != Engine::Camera::Main()) return;
    auto lines = terrain->MarchLineMgr();
    auto cmd = Engine::CommandBufferPool::Get("MarchLineRenderPass");
    lines->Draw(cmd.get());
    aContext.ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

void SlgMarchLineRenderFeature::Create() { pass = std::make_shared<SlgMarchLineRenderPass>(PassEvent); }

void SlgMarchLineRenderFeature::AddRenderPasses(Engine::RenderContext& aContext) {
    if (pass) aContext.EnqueuePass(pass);
}

}  // namespace Quorvalin::SlgTerrain
