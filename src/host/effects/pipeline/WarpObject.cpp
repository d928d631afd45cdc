/*
 * Enqueues one shared pass after the transparent objects, but only while the marker count is above
 * zero, so a scene without markers pays for no copy.
 */
#include "host/effects/pipeline/WarpObject.h"

#include "host/effects/pipeline/WarpEffectObjectMgr.h"
#include "platform/engine/render/RenderContext.h"

void WarpObject::Create() {
    m_WarpObjectPass = std::make_shared<WarpObjectPass>();
    m_WarpObjectPass->Event(Engine::RenderPassEvent::AfterTransparents);
}

void WarpObject::AddRenderPasses(Engine::RenderContext& aContext) {
    if (m_WarpObjectPass && Quorvalin::RenderPipeline::WarpEffectObjectMgr::SceneWarpObjCount > 0)
        aContext.EnqueuePass(m_WarpObjectPass);
}
