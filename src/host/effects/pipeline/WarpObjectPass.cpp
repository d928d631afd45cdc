/*
 * Takes a copy of the colour target and then draws distorting renderers back into that same
 * target. The copy is needed because a shader cannot reliably read the target it is writing.
 * OnCameraSetup must come first, since it records the source and obtains the texture that Execute
 * fills; OnCameraCleanup gives it back.
 */
#include "host/effects/pipeline/WarpObjectPass.h"

#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/RenderContext.h"
#include "platform/engine/render/Shader.h"

WarpObjectPass::WarpObjectPass() : WarpTexture(Engine::Shader::PropertyToID("_GrabTexture")) {}

void WarpObjectPass::OnCameraSetup(Engine::CommandBuffer& aCmd, Engine::RenderContext& aContext) {
    source = aContext.CameraTarget();
    m_Descriptor = {aContext.TargetWidth(), aContext.TargetHeight(), aContext.TargetFormat()};
    aCmd.GetTemporaryRT(WarpTexture, m_Descriptor.width, m_Descriptor.height, 0, Engine::FilterMode::Bilinear,
                        m_Descriptor.format);
    mHeld = true;
}

void WarpObjectPass::Execute(Engine::RenderContext& aContext) {
    auto cmd = Engine::CommandBufferPool::Get("WarpObjectPass");
    cmd->SetRenderTarget(Engine::RenderTargetId::Temporary(WarpTexture));
    cmd->Blit(source, Engine::RenderTargetId::Temporary(WarpTexture));
    // The blit leaves the grab texture as the target, so the camera's own is restored before the
    // renderers are drawn.
    cmd->SetRenderTarget(source);
    aContext.ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    aContext.DrawRenderers(m_ShaderTagId, m_FilteringSettings);
}

void WarpObjectPass::OnCameraCleanup(Engine::CommandBuffer& aCmd) {
    // mHeld pairs each release with a setup, so a repeated cleanup releases nothing.
    if (!mHeld) return;
    aCmd.ReleaseTemporaryRT(WarpTexture);
    mHeld = false;
}
