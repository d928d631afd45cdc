#pragma once

#include <cstdint>
#include <string>

#include "base/Object.h"
#include "platform/engine/render/FilterMode.h"
#include "platform/engine/render/TextureWrapMode.h"

namespace Engine {

/// What every texture has: a size, sampling settings and, once drawn with, a GL texture.
///
/// Destroy frees the GPU memory at once; the object then reads as destroyed and draws as white.
/// Main thread only.
class Texture : public Object {
public:
    ~Texture() override;

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }
    QV_PROPERTY int Width() const { return mWidth; }
    QV_PROPERTY int Height() const { return mHeight; }
    /// Default Bilinear.
    QV_PROPERTY Engine::FilterMode Filter() const { return mFilter; }
    QV_PROPERTY void Filter(Engine::FilterMode aMode);
    /// Default Repeat.
    QV_PROPERTY Engine::TextureWrapMode WrapMode() const { return mWrap; }
    QV_PROPERTY void WrapMode(Engine::TextureWrapMode aMode);
    /// Bytes of GPU memory this texture holds now.
    QV_PROPERTY int64_t GpuMemory() const { return mGpuBytes; }

    /// Frees the GPU memory and marks the texture destroyed.
    void Destroy();

    /// Bytes of GPU memory held by all textures.
    QV_PROPERTY static int64_t TotalGpuMemory();

    /// The GL texture ready for sampling (uploading pending pixels first); 0 when there is none.
    QV_NO_SCRIPT virtual uint32_t Bind() = 0;

    std::string ToString() const override;

protected:
    Texture(std::string aName, int aWidth, int aHeight);
    /// Makes mTexture when missing (with the current context) and applies filter and wrap to it.
    void EnsureTexture();
    void ApplySampling();
    /// Frees mTexture when it belongs to the current context.
    void FreeTexture();
    void SetGpuBytes(int64_t aBytes);
    /// Frees every GPU object of the texture.
    virtual void FreeGpu() { FreeTexture(); }

    std::string mName;
    int mWidth = 0;
    int mHeight = 0;
    Engine::FilterMode mFilter = Engine::FilterMode::Bilinear;
    Engine::TextureWrapMode mWrap = Engine::TextureWrapMode::Repeat;
    bool mHasMips = false;
    uint32_t mTexture = 0;
    int mGeneration = 0;
    int64_t mGpuBytes = 0;
};

}  // namespace Engine
