#include "host/map/lines/RoadRenderObjFeature.h"

#include "host/map/lines/RoadRenderMgr.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/RenderContext.h"

namespace Quorvalin::RoadRender {

RoadRenderObj::RoadRenderObj(Engine::RenderPassEvent aEvent) { Event(aEvent); }

void RoadRenderObj::Execute(Engine::RenderContext& aContext) {
    auto roads = RoadRenderMgr::instance;
    if (!roads) return;
    auto cmd = Engine::CommandBufferPool::Get("RoadRenderObjPass");
    roads->Draw(cmd.get());
    aContext.ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

void RoadRenderObjFeature::Create() { m_ScriptablePass = std::make_shared<RoadRenderObj>(mEvent); }

void RoadRenderObjFeature::AddRenderPasses(Engine::RenderContext& aContext) {
    if (m_ScriptablePass) aContext.EnqueuePass(m_ScriptablePass);
}

}  // namespace Quorvalin::RoadRender
