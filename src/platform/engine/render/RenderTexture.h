#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/render/RenderTextureFormat.h"
#include "platform/engine/render/Texture.h"

namespace Engine {

/// A texture that cameras, blits and command lists draw into; row 0 at the bottom, like every texture.
///
/// The GPU side is made on Create or on first use and freed on Release or Destroy. Temporary ones
/// come from a pool: GetTemporary hands out a free one of the same size, depth and format or makes
/// one; ReleaseTemporary gives it back, and one left unused for a few frames is freed. Main thread only.
class RenderTexture : public Texture {
public:
    /// `aDepthBits` 0 (none), 16 or 24 (with 8 bits of stencil).
    RenderTexture(int aWidth, int aHeight, int aDepthBits = 0,
                  RenderTextureFormat aFormat = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    QV_PROPERTY int DepthBits() const { return mDepthBits; }
    QV_PROPERTY RenderTextureFormat Format() const { return mFormat; }
    QV_PROPERTY bool IsCreated() const;
    /// Makes the GPU side; false, with an error, when the device is closed or the framebuffer is incomplete.
    bool Create();
    /// Frees the GPU side; the texture can be created again.
    void Release();
    /// A new size (and depth) for a texture that is not created.
    void SetSize(int aWidth, int aHeight);

    /// The target that blits and ReadPixels use when none is given; null is the screen buffer.
    QV_PROPERTY static std::shared_ptr<RenderTexture> Active();
    QV_PROPERTY static void Active(const std::shared_ptr<RenderTexture>& aTarget);

    static std::shared_ptr<RenderTexture> GetTemporary(int aWidth, int aHeight, int aDepthBits = 0,
                                                       RenderTextureFormat aFormat = RenderTextureFormat::ARGB32,
                                                       Engine::FilterMode aFilter = Engine::FilterMode::Bilinear);
    /// Gives a temporary texture back to the pool; anything else is ignored with a warning.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& aTarget);
    /// Temporary textures in the pool, in use or not.
    QV_PROPERTY static int TemporaryCount();

    /// Frees pool entries unused for a few frames. The device calls it once a frame.
    QV_NO_SCRIPT static void EndFrame();
    /// Frees every pool entry (the device is closing).
    QV_NO_SCRIPT static void ReleaseAllTemporary();

    QV_NO_SCRIPT uint32_t Bind() override;
    /// The framebuffer, created on demand; 0 when it cannot be.
    QV_NO_SCRIPT uint32_t Framebuffer();

protected:
    void FreeGpu() override { Release(); }

private:
    RenderTextureFormat mFormat;
    int mDepthBits = 0;
    uint32_t mFramebuffer = 0;
    uint32_t mDepth = 0;
    bool mTemporary = false;
};

}  // namespace Engine
