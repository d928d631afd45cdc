/*
 * Puts the road renderer into the render pipeline: the feature creates one pass and enqueues it,
 * and the pass hands its command buffer to the shared renderer's Draw.
 */
#include "host/map/lines/RoadRenderObjFeature.h"

#include "host/map/lines/RoadRenderMgr.h"
#include "platform/engine/render/RenderContext.h"

namespace Quorvalin::RoadRender {

RoadRenderObj::RoadRenderObj(Engine::RenderPassEvent aEvent) : MapDrawPass("RoadRenderObjPass", aEvent) {}

bool RoadRenderObj::DrawsInto(const Engine::Camera&) const { return RoadRenderMgr::instance != nullptr; }

// Needs a non-null instance, the condition DrawsInto tests.
void RoadRenderObj::Record(Engine::CommandBuffer& aCmd) { RoadRenderMgr::instance->Draw(&aCmd); }

void RoadRenderObjFeature::Create() { m_ScriptablePass = std::make_shared<RoadRenderObj>(mEvent); }

void RoadRenderObjFeature::AddRenderPasses(Engine::RenderContext& aContext) {
    if (m_ScriptablePass) aContext.EnqueuePass(m_ScriptablePass);
}

}  // namespace Quorvalin::RoadRender
