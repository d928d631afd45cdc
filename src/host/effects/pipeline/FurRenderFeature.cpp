/*
 * Draws fur as one base draw followed by a series of shell draws that differ only in global shader
 * values. Create builds the pass from the feature's settings, and AddRenderPasses enqueues it. The
 * pass holds copies of those settings, so a later change to the feature's settings takes effect
 * only after another Create.
 */
#include "host/effects/pipeline/FurRenderFeature.h"

#include <algorithm>

#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/DrawSettings.h"
#include "platform/engine/render/RenderContext.h"

namespace {

// Bounds the fresnel table, the spacing table and the clamp in Execute together. Raising it
// without adding entries to kFresnel would fill the new layers with 0.
constexpr int kLayers = 10;
constexpr float kFresnel[kLayers] = {0.01f, 0.04f, 0.1f, 0.19f, 0.31f, 0.49f, 0.73f, 1.05f, 1.47f, 1.0f};

}  // namespace

FurRenderFeature::FurRenderPass::FurRenderPass(const PassSettings& aSettings, const FilterSettings& aFilter,
                                               FurRenderFeature& aFeature)
    : m_ProfilerTag(aSettings.passTag),
      renderQueueType(aFilter.RenderQueueType),
      settings(aSettings),
      m_ShaderTagIdList(aFilter.PassNames),
      filter{aSettings.QueueMin, aSettings.QueueMax, aFilter.LayerMask},
      fresnelParamList(kFresnel, kFresnel + kLayers) {
    // Spacing grows with the square of the layer: 0.005 for layer 1, 0.045 for layer 3 and 0.5 for
    // layer 10. Layer i is stored at index i - 1.
    for (int i = 1; i <= kLayers; ++i) spacingParamList.push_back(0.005f * static_cast<float>(i * i));
    // Held weakly because the feature owns the pass; a strong pointer back would keep both alive
    // forever. The feature must already be owned by a shared_ptr here.
    furRenderFeature = std::static_pointer_cast<FurRenderFeature>(aFeature.shared_from_this());
}

void FurRenderFeature::FurRenderPass::Configure(Engine::CommandBuffer&, Engine::RenderContext&) {}
void FurRenderFeature::FurRenderPass::FrameCleanup(Engine::CommandBuffer&) {}

void FurRenderFeature::FurRenderPass::Execute(Engine::RenderContext& aContext) {
    auto cmd = Engine::CommandBufferPool::Get(m_ProfilerTag);
    // Needs both tags, the base pass first and the shell pass second; with fewer, nothing is drawn
    // and the buffer just goes back to the pool.
    if (m_ShaderTagIdList.size() >= 2) {
        const Engine::DrawSettings base{{m_ShaderTagIdList[0]}, false};
        const Engine::DrawSettings shell{{m_ShaderTagIdList[1]}, false};
        cmd->Clear();
        aContext.ExecuteCommandBuffer(*cmd);
        aContext.DrawRenderers(base, filter);
        // A PassLayerNum of 0 still draws one shell, and 25 draws ten, so the table lookups stay
        // in range.
        const int layers = std::clamp(settings.PassLayerNum, 1, kLayers);
        for (int i = 1; i <= layers; ++i) {
            const float step = 0.1f * static_cast<float>(i);
            // The one buffer serves all layers, so the previous layer's commands are dropped
            // first. It is executed before DrawRenderers so that the draw sees its own layer's
            // values. Layer 3 gets _UV 0.3, _FORCE 0.09, _FRESNEL 0.1, _SPACING 0.045 and _DMING
            // 1.5.
            cmd->Clear();
            cmd->SetGlobalFloat("_UV", step);
            cmd->SetGlobalFloat("_FORCE", step * step);
            cmd->SetGlobalFloat("_FRESNEL", fresnelParamList[static_cast<size_t>(i - 1)]);
            cmd->SetGlobalFloat("_SPACING", spacingParamList[static_cast<size_t>(i - 1)]);
            cmd->SetGlobalFloat("_DMING", 0.5f * static_cast<float>(i));
            aContext.ExecuteCommandBuffer(*cmd);
            aContext.DrawRenderers(shell, filter);
        }
    }
    Engine::CommandBufferPool::Release(cmd);
}

void FurRenderFeature::Create() {
    instance = std::static_pointer_cast<FurRenderFeature>(shared_from_this());
    m_ScriptablePass = std::make_shared<FurRenderPass>(settings, settings.filterSettings, *this);
    m_ScriptablePass->Event(settings.PassEvent);
}

void FurRenderFeature::AddRenderPasses(Engine::RenderContext& aContext) {
    if (m_ScriptablePass) aContext.EnqueuePass(m_ScriptablePass);
}
