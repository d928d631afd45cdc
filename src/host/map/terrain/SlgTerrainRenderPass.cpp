#include "host/map/terrain/SlgTerrainRenderPass.h"

#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/RenderContext.h"

namespace Quorvalin::SlgTerrain {

SlgTerrainRenderPass::SlgTerrainRenderPass(Engine::RenderPassEvent aEvent) { Event(aEvent); }

void SlgTerrainRenderPass::Execute(Engine::RenderContext& aContext) {
    auto manager = TerrainMgr::instance;
    if (!manager || &aContext.GetCamera() != Engine::Camera::Main()) return;
    static const std::string kName = "SlgTerrainRenderPass";
    auto cmd = Engine::CommandBufferPool::Get(kName);
    manager->Draw(cmd.get(), false);
    aContext.ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

}  // namespace Quorvalin::SlgTerrain
