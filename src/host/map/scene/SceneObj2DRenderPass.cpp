#include "host/map/scene/SceneObj2DRenderPass.h"

#include "host/map/scene/SceneObjMgr.h"
#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/RenderContext.h"

namespace Quorvalin::SlgTerrain {

void SceneObj2DRenderPass::Execute(Engine::RenderContext& aContext) {
    auto manager = TerrainMgr::instance;
    if (!manager || !manager->SceneObjMgr() || &aContext.GetCamera() != Engine::Camera::Main()) return;
    static const std::string kName = "SceneObj2DRenderPass";
    auto cmd = Engine::CommandBufferPool::Get(kName);
    manager->SceneObjMgr()->Draw(cmd.get());
    aContext.ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

}  // namespace Quorvalin::SlgTerrain
