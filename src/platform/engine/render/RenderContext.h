#pragma once

#include <memory>
#include <vector>

#include "base/Markers.h"
#include "platform/engine/render/DrawFilter.h"
#include "platform/engine/render/DrawSettings.h"
#include "platform/engine/render/RenderTargetId.h"
#include "platform/engine/render/RenderTextureFormat.h"

namespace Engine {

class Camera;
class CommandBuffer;
class RenderPass;
class RenderTexture;

/// One camera's drawing, as render features and passes see it: the camera, its colour target, the
/// passes enqueued for it, and the drawing they may do. Made by the renderer for each camera of a
/// frame; valid only during that camera's drawing. Main thread only.
class QV_NO_SCRIPT RenderContext {
public:
    Camera& GetCamera() const { return *mCamera; }
    /// The colour target: the base camera's target texture, or null for the screen buffer.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return mTarget; }
    /// What commands name the camera's target by.
    RenderTargetId CameraTarget() const { return RenderTargetId::CameraTarget(); }
    /// Size and format of the colour target, in pixels.
    int TargetWidth() const { return mWidth; }
    int TargetHeight() const { return mHeight; }
    RenderTextureFormat TargetFormat() const { return mFormat; }

    /// Adds a pass for this camera; the same pass twice runs once.
    void EnqueuePass(const std::shared_ptr<RenderPass>& aPass);
    /// Runs the buffer's commands now, then restores the camera's target and view.
    void ExecuteCommandBuffer(CommandBuffer& aCmd);
    /// Draws the culled renderers that `aFilter` takes with the passes `aSettings` names.
    void DrawRenderers(const DrawSettings& aSettings, const DrawFilter& aFilter);

    /// Used by the renderer.
    RenderContext() = default;
    void Begin(Camera& aCamera, const std::shared_ptr<RenderTexture>& aTarget);
    std::vector<std::shared_ptr<RenderPass>>& Passes() { return mPasses; }

private:
    Camera* mCamera = nullptr;
    std::shared_ptr<RenderTexture> mTarget;
    int mWidth = 0;
    int mHeight = 0;
    RenderTextureFormat mFormat = RenderTextureFormat::ARGB32;
    std::vector<std::shared_ptr<RenderPass>> mPasses;
};

}  // namespace Engine
