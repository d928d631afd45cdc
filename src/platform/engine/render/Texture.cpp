/*
 * Keeps one GL texture name valid across graphics contexts and keeps count of its memory. Each
 * name is paired with the GraphicsDevice generation it was made in, and the name is used only
 * while the two match. EnsureTexture makes the name and ApplySampling puts the filter and wrap on
 * it, while SetGpuBytes feeds a total shared by all textures.
 */
#include "platform/engine/render/Texture.h"

#include <atomic>

#include "platform/engine/render/Gl.h"
#include "platform/engine/render/GpuObjects.h"
#include "platform/engine/render/GraphicsDevice.h"

namespace Engine {
namespace {

std::atomic<int64_t> gTextureBytes{0};

GLint GlWrap(TextureWrapMode aMode) {
    switch (aMode) {
        case TextureWrapMode::Clamp:
            return GL_CLAMP_TO_EDGE;
        case TextureWrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
        default:
            return GL_REPEAT;
    }
}

}  // namespace

Texture::Texture(std::string aName, int aWidth, int aHeight)
    : mName(std::move(aName)), mWidth(aWidth < 1 ? 1 : aWidth), mHeight(aHeight < 1 ? 1 : aHeight) {}

Texture::~Texture() { FreeTexture(); }

void Texture::Filter(Engine::FilterMode aMode) {
    mFilter = aMode;
    ApplySampling();
}

void Texture::WrapMode(Engine::TextureWrapMode aMode) {
    mWrap = aMode;
    ApplySampling();
}

void Texture::Destroy() {
    FreeGpu();
    MarkDestroyed();
}

int64_t Texture::TotalGpuMemory() { return gTextureBytes.load(); }

std::string Texture::ToString() const { return Object::ToString() + " '" + mName + "'"; }

void Texture::EnsureTexture() {
    if (mTexture && mGeneration == GraphicsDevice::Generation()) return;
    // A name from an earlier generation is forgotten, not deleted, as the same number could belong
    // to another texture in the new context.
    mTexture = 0;
    SetGpuBytes(0);
    if (!GraphicsDevice::IsOpen() || IsDestroyed()) return;
    glGenTextures(1, &mTexture);
    GpuObjects::Made(GpuObjectKind::Texture);
    // The generation must be stored before ApplySampling, which returns early when it differs.
    mGeneration = GraphicsDevice::Generation();
    ApplySampling();
}

void Texture::ApplySampling() {
    if (!mTexture || mGeneration != GraphicsDevice::Generation()) return;
    glBindTexture(GL_TEXTURE_2D, mTexture);
    const bool point = mFilter == FilterMode::Point;
    GLint minFilter = point ? GL_NEAREST : GL_LINEAR;
    // Mip filters are chosen only with a mip chain, since GL treats a texture lacking the levels
    // its filter needs as incomplete. Without one, Trilinear acts as Bilinear.
    if (mHasMips)
        minFilter = point                              ? GL_NEAREST_MIPMAP_NEAREST
                    : mFilter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                       : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GlWrap(mWrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlWrap(mWrap));
}

void Texture::FreeTexture() {
    if (mTexture && mGeneration == GraphicsDevice::Generation() && GraphicsDevice::IsOpen()) {
        glDeleteTextures(1, &mTexture);
        GpuObjects::Deleted(GpuObjectKind::Texture);
    }
    mTexture = 0;
    SetGpuBytes(0);
}

void Texture::SetGpuBytes(int64_t aBytes) {
    // Adds only the change, so going from 64 bytes to 0 adds -64 to the total.
    gTextureBytes += aBytes - mGpuBytes;
    mGpuBytes = aBytes;
}

}  // namespace Engine
