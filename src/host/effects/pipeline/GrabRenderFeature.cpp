/*
 * Feeds a BlitPass, built in Create with a copy of the settings, with the current colour target.
 */
#include "host/effects/pipeline/GrabRenderFeature.h"

#include "platform/engine/render/RenderContext.h"

void GrabRenderFeature::Create() {
    mBlitPass = std::make_shared<BlitPass>(settings);
    mBlitPass->Event(Engine::RenderPassEvent::AfterTransparents);
}

void GrabRenderFeature::AddRenderPasses(Engine::RenderContext& aContext) {
    if (!mBlitPass) return;
    // Set anew at each enqueue because the target belongs to the context being rendered.
    mBlitPass->mSource = aContext.CameraTarget();
    aContext.EnqueuePass(mBlitPass);
}
