#include "platform/engine/render/RenderPass.h"

namespace Engine {

// Every step does nothing unless a pass overrides it.
void RenderPass::OnCameraSetup(CommandBuffer&, RenderContext&) {}
void RenderPass::Configure(CommandBuffer&, RenderContext&) {}
void RenderPass::Execute(RenderContext&) {}
void RenderPass::OnCameraCleanup(CommandBuffer&) {}
void RenderPass::FrameCleanup(CommandBuffer&) {}
void RenderPass::OnFinishCameraStack(CommandBuffer&) {}

}  // namespace Engine
