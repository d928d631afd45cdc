/*
 * Copies mSource into a temporary texture named by mRT each time the pass executes. The
 * constructor turns the texture name into mRT once, and Execute and FrameCleanup share that id, so
 * what one obtains the other gives back. The texture outlives Execute on purpose: materials drawn
 * later in the frame can sample it until FrameCleanup.
 */
#include "host/effects/pipeline/BlitPass.h"

#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/RenderContext.h"
#include "platform/engine/render/Shader.h"

BlitPass::BlitPass(const Setting& aSetting)
    : mSetting(aSetting), mRT(Engine::Shader::PropertyToID(aSetting.textureName)) {
    for (const auto& tag : aSetting.shaderTagIdList) shaderTagIdList.push_back(Engine::Shader::PropertyToID(tag));
}

void BlitPass::Configure(Engine::CommandBuffer&, Engine::RenderContext&) {}

void BlitPass::Execute(Engine::RenderContext& aContext) {
    auto cmd = Engine::CommandBufferPool::Get("BlitPass");
    // The cast drops the fraction: with sampleDown 0.5, a target 1921 wide gives 960.5 and so 960.
    const int width = static_cast<int>(static_cast<float>(aContext.TargetWidth()) * mSetting.sampleDown);
    const int height = static_cast<int>(static_cast<float>(aContext.TargetHeight()) * mSetting.sampleDown);
    // A size of 0 would mean the camera's own; a grab smaller than a pixel is one pixel.
    cmd->GetTemporaryRT(mRT, std::max(width, 1), std::max(height, 1), 0, mSetting.filterMode, aContext.TargetFormat());
    cmd->SetGlobalTexture(mRT, Engine::RenderTargetId::Temporary(mRT));
    cmd->Blit(mSource, Engine::RenderTargetId::Temporary(mRT));
    aContext.ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

void BlitPass::FrameCleanup(Engine::CommandBuffer& aCmd) { aCmd.ReleaseTemporaryRT(mRT); }
