#pragma once

#include "base/Object.h"
#include "platform/engine/render/RenderPassEvent.h"

namespace Engine {

class CommandBuffer;
class RenderContext;

/// A step of a camera's drawing that a RendererFeature enqueues for one camera at a time.
///
/// For each camera the renderer calls, on every enqueued pass: OnCameraSetup and Configure before
/// anything is drawn; Execute at the pass's event (RenderPassEvent); after the camera OnCameraCleanup
/// and then FrameCleanup. After the last camera of a stack, OnFinishCameraStack. The command buffer
/// handed to the set-up and clean-up steps runs right after each step. Main thread only.
class RenderPass : public Object {
public:
    /// Default AfterOpaques.
    QV_PROPERTY RenderPassEvent Event() const { return mEvent; }
    QV_PROPERTY void Event(RenderPassEvent aEvent) { mEvent = aEvent; }

    QV_NO_SCRIPT virtual void OnCameraSetup(CommandBuffer& aCmd, RenderContext& aContext);
    QV_NO_SCRIPT virtual void Configure(CommandBuffer& aCmd, RenderContext& aContext);
    QV_NO_SCRIPT virtual void Execute(RenderContext& aContext);
    QV_NO_SCRIPT virtual void OnCameraCleanup(CommandBuffer& aCmd);
    QV_NO_SCRIPT virtual void FrameCleanup(CommandBuffer& aCmd);
    QV_NO_SCRIPT virtual void OnFinishCameraStack(CommandBuffer& aCmd);

private:
    RenderPassEvent mEvent = RenderPassEvent::AfterOpaques;
};

}  // namespace Engine
