#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/DrawFilter.h"
#include "platform/engine/render/RenderPass.h"
#include "platform/engine/render/RendererFeature.h"

/// Shell fur: every renderer whose shader has a base and a shell pass is drawn once with the base
/// pass and then once per shell layer with the shell pass. Before each shell draw the globals "_UV"
/// (0.1 i), "_FORCE" ((0.1 i)^2), "_FRESNEL", "_SPACING" (from a table by layer i) and "_DMING"
/// (0.5 i) tell the shell shader which layer it draws; they keep the last layer's values. Main thread only.
class FurRenderFeature : public Engine::RendererFeature {
public:
    enum class QueueType : int32_t { Opaque = 0, Transparent = 1 };

    struct FilterSettings {
        /// Kept; the queue range of PassSettings decides what is drawn.
        QueueType RenderQueueType = QueueType::Opaque;
        int32_t LayerMask = -1;
        /// The base pass and the shell pass, by their "LightMode" tags.
        std::vector<std::string> PassNames = {"FurBase", "FurMulti"};
    };

    struct PassSettings {
        /// Name of the pass's command buffer.
        std::string passTag = "FurRenderer";
        bool ShouldRender = true;
        /// "Set Layer Num": shell layers, 1 to 10; other values are brought into that range.
        int32_t PassLayerNum = 10;
        /// Render queues drawn, 1000 to 5000.
        int32_t QueueMin = 2000;
        int32_t QueueMax = 5000;
        Engine::RenderPassEvent PassEvent = Engine::RenderPassEvent::AfterSky;
        FilterSettings filterSettings;
    };

    class FurRenderPass : public Engine::RenderPass {
    public:
        FurRenderPass(const PassSettings& aSettings, const FilterSettings& aFilter, FurRenderFeature& aFeature);

        QV_NO_SCRIPT void Configure(Engine::CommandBuffer& aCmd, Engine::RenderContext& aContext) override;
        QV_NO_SCRIPT void Execute(Engine::RenderContext& aContext) override;
        QV_NO_SCRIPT void FrameCleanup(Engine::CommandBuffer& aCmd) override;

        std::string m_ProfilerTag;
        QueueType renderQueueType = QueueType::Opaque;
        PassSettings settings;
        std::vector<std::string> m_ShaderTagIdList;
        QV_NO_SCRIPT Engine::DrawFilter filter;
        std::vector<float> fresnelParamList;
        std::vector<float> spacingParamList;

    private:
        std::weak_ptr<FurRenderFeature> furRenderFeature;
    };

    /// The feature created last.
    static inline std::weak_ptr<FurRenderFeature> instance;

    QV_NO_SCRIPT void Create() override;
    QV_NO_SCRIPT void AddRenderPasses(Engine::RenderContext& aContext) override;

    PassSettings settings;
    std::shared_ptr<FurRenderPass> m_ScriptablePass;
};
