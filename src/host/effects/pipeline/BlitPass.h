#pragma once

#include <vector>

#include "host/effects/pipeline/Setting.h"
#include "platform/engine/render/RenderPass.h"
#include "platform/engine/render/RenderTargetId.h"

/// Copies the camera's colour into a down-sampled temporary texture bound to the global property
/// Setting::textureName; the texture goes back to the pool at the frame's clean-up. Main thread only.
class BlitPass : public Engine::RenderPass {
public:
    explicit BlitPass(const Setting& aSetting);

    QV_NO_SCRIPT void Configure(Engine::CommandBuffer& aCmd, Engine::RenderContext& aContext) override;
    QV_NO_SCRIPT void Execute(Engine::RenderContext& aContext) override;
    QV_NO_SCRIPT void FrameCleanup(Engine::CommandBuffer& aCmd) override;

    QV_NO_SCRIPT Setting mSetting;
    /// The camera's colour target.
    QV_NO_SCRIPT Engine::RenderTargetId mSource;
    /// Property id of the grabbed texture.
    int mRT = 0;
    /// One id per tag of the setting.
    std::vector<int> shaderTagIdList;
};
