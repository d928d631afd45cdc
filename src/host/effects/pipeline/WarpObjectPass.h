#pragma once

#include "platform/engine/render/DrawFilter.h"
#include "platform/engine/render/DrawSettings.h"
#include "platform/engine/render/RenderPass.h"
#include "platform/engine/render/RenderTargetId.h"
#include "platform/engine/render/RenderTextureFormat.h"

/// The heat haze: copies the camera's colour into the temporary texture "_GrabTexture", then draws
/// the renderers whose shaders have a pass tagged "Grab", in the transparent queues, sorted as
/// transparent objects, so that they can distort what lies behind them. Main thread only.
class WarpObjectPass : public Engine::RenderPass {
public:
    WarpObjectPass();

    QV_NO_SCRIPT void OnCameraSetup(Engine::CommandBuffer& aCmd, Engine::RenderContext& aContext) override;
    QV_NO_SCRIPT void Execute(Engine::RenderContext& aContext) override;
    QV_NO_SCRIPT void OnCameraCleanup(Engine::CommandBuffer& aCmd) override;

    /// What the grab texture is made like: the camera target's size and format, one sample, no depth.
    struct Descriptor {
        int width = 0;
        int height = 0;
        Engine::RenderTextureFormat format = Engine::RenderTextureFormat::ARGB32;
    };
    QV_NO_SCRIPT Descriptor m_Descriptor;
    /// Property id of "_GrabTexture".
    int WarpTexture = 0;
    /// The camera's colour target.
    QV_NO_SCRIPT Engine::RenderTargetId source;
    QV_NO_SCRIPT Engine::DrawSettings m_ShaderTagId{{"Grab"}, true};
    QV_NO_SCRIPT Engine::DrawFilter m_FilteringSettings{2501, 5000, -1};

private:
    bool mHeld = false;
};
