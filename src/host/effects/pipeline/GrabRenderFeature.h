#pragma once

#include <memory>

#include "host/effects/pipeline/BlitPass.h"
#include "platform/engine/render/RendererFeature.h"

/// The screen grab: every camera's colour, after the transparent objects, copied into the global
/// texture named by settings.textureName for later materials to sample. Main thread only.
class GrabRenderFeature : public Engine::RendererFeature {
public:
    QV_NO_SCRIPT void Create() override;
    QV_NO_SCRIPT void AddRenderPasses(Engine::RenderContext& aContext) override;

    std::shared_ptr<BlitPass> mBlitPass;
    Setting settings;
};
