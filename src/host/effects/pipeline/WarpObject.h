#pragma once

#include <memory>

#include "host/effects/pipeline/WarpObjectPass.h"
#include "platform/engine/render/RendererFeature.h"

/// The heat-haze feature: its pass runs for every camera while a WarpEffectObjectMgr is enabled.
class WarpObject : public Engine::RendererFeature {
public:
    QV_NO_SCRIPT void Create() override;
    QV_NO_SCRIPT void AddRenderPasses(Engine::RenderContext& aContext) override;

    std::shared_ptr<WarpObjectPass> m_WarpObjectPass;
};
