/*
 * Gives textures a framebuffer to draw into, and keeps a pool of short-lived ones for reuse. GPU
 * objects are made late: Bind and Framebuffer call Create when needed, and Release leaves the
 * object in a state from which Create can start again. Handles count only for the device
 * generation they were made in; after that they are forgotten, not deleted. The pool and the
 * active target are static state without a lock, and EndFrame ages the free pool entries.
 */
#include "platform/engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Gl.h"
#include "platform/engine/render/GpuObjects.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/GraphicsDevice.h"

namespace Engine {
namespace {

// The pool holds its own reference, so a texture survives between a ReleaseTemporary and the next
// GetTemporary. idleFrames grows only while inUse is false.
struct PoolEntry {
    std::shared_ptr<RenderTexture> texture;
    bool inUse = false;
    int idleFrames = 0;
};

// The count has to exceed this, so a free entry goes at the 16th EndFrame after its release.
constexpr int kIdleFramesBeforeFree = 15;

std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}

std::shared_ptr<RenderTexture>& ActiveTarget() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}

}  // namespace

// The depth request is rounded to a size Create can allocate: -1 becomes 0, 8 becomes 16, 32
// becomes 24.
RenderTexture::RenderTexture(int aWidth, int aHeight, int aDepthBits, RenderTextureFormat aFormat)
    : Texture("", aWidth, aHeight),
      mFormat(aFormat),
      mDepthBits(aDepthBits <= 0    ? 0
                 : aDepthBits <= 16 ? 16
                                    : 24) {}

RenderTexture::~RenderTexture() { Release(); }

// A nonzero handle is not enough: after the device closes or reopens, the number no longer names
// this framebuffer.
bool RenderTexture::IsCreated() const {
    return mFramebuffer != 0 && mGeneration == GraphicsDevice::Generation() && GraphicsDevice::IsOpen();
}

bool RenderTexture::Create() {
    if (IsCreated()) return true;
    if (IsDestroyed()) return false;
    // Past the check above, a framebuffer handle still set here comes from a closed or earlier
    // device, so it is dropped without a GL delete.
    mFramebuffer = mDepth = 0;
    EnsureTexture();
    if (!mTexture) {
        EngineLog::Error("render texture '" + mName + "': no graphics device to create it on");
        return false;
    }
    const bool red = mFormat == RenderTextureFormat::R8;
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // Null data allocates storage without filling it, so the pixels are undefined until something
    // is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, red ? GL_R8 : GL_RGBA8, mWidth, mHeight, 0, red ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &mFramebuffer);
    GpuObjects::Made(GpuObjectKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
    // Widened to 64 bits before multiplying, so large sizes do not overflow int. A 256x128 ARGB32
    // target takes 131072 bytes, and 24-bit depth with stencil adds another 131072.
    int64_t bytes = static_cast<int64_t>(mWidth) * mHeight * (red ? 1 : 4);
    if (mDepthBits > 0) {
        glGenRenderbuffers(1, &mDepth);
        GpuObjects::Made(GpuObjectKind::Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, mDepthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8, mWidth,
                              mHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, mDepthBits == 16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT,
                                  GL_RENDERBUFFER, mDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        bytes += static_cast<int64_t>(mWidth) * mHeight * (mDepthBits == 16 ? 2 : 4);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The steps above left this framebuffer bound, so the target is put back before either outcome
    // is handled.
    Graphics::RestoreTarget();
    if (!complete) {
        EngineLog::Error("render texture '" + mName + "': the framebuffer of " + std::to_string(mWidth) + "x" +
                         std::to_string(mHeight) + " is incomplete");
        Release();
        return false;
    }
    SetGpuBytes(bytes);
    return true;
}

void RenderTexture::Release() {
    // GL may hand out the same numbers again after a reopen, so deleting stale handles could
    // destroy another object's framebuffer. They are only zeroed below.
    if (mGeneration == GraphicsDevice::Generation() && GraphicsDevice::IsOpen()) {
        if (mFramebuffer) {
            glDeleteFramebuffers(1, &mFramebuffer);
            GpuObjects::Deleted(GpuObjectKind::Framebuffer);
        }
        if (mDepth) {
            glDeleteRenderbuffers(1, &mDepth);
            GpuObjects::Deleted(GpuObjectKind::Renderbuffer);
        }
    }
    mFramebuffer = mDepth = 0;
    FreeTexture();
}

void RenderTexture::SetSize(int aWidth, int aHeight) {
    if (IsCreated()) {
        EngineLog::Warning("render texture '" + mName + "': cannot resize a created texture; Release it first");
        return;
    }
    // Zero and negative sizes become 1. The new size reaches the GPU at the next Create.
    mWidth = std::max(1, aWidth);
    mHeight = std::max(1, aHeight);
}

uint32_t RenderTexture::Bind() {
    if (IsDestroyed()) return 0;
    if (!IsCreated()) Create();
    return mTexture;
}

uint32_t RenderTexture::Framebuffer() {
    if (IsDestroyed()) return 0;
    // Create runs again on each call until it succeeds, so a failing target logs an error each
    // time.
    if (!IsCreated() && !Create()) return 0;
    return mFramebuffer;
}

std::shared_ptr<RenderTexture> RenderTexture::Active() { return ActiveTarget(); }

void RenderTexture::Active(const std::shared_ptr<RenderTexture>& aTarget) {
    ActiveTarget() = aTarget;
    // Rebinds at once, so the next draw already goes to the new target.
    Graphics::RestoreTarget();
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int aWidth, int aHeight, int aDepthBits,
                                                           RenderTextureFormat aFormat, Engine::FilterMode aFilter) {
    aWidth = std::max(1, aWidth);
    aHeight = std::max(1, aHeight);
    const int depth = aDepthBits <= 0 ? 0 : aDepthBits <= 16 ? 16 : 24;
    // Both names mean the same layout; folding them lets a Default request match a pooled ARGB32
    // entry. Size and depth are normalised above for the same reason.
    if (aFormat == RenderTextureFormat::Default) aFormat = RenderTextureFormat::ARGB32;
    for (auto& entry : Pool()) {
        auto& t = *entry.texture;
        if (entry.inUse || t.IsDestroyed() || t.mWidth != aWidth || t.mHeight != aHeight || t.mDepthBits != depth ||
            t.mFormat != aFormat)
            continue;
        entry.inUse = true;
        entry.idleFrames = 0;
        // The filter is not part of the match, so it is set anew on reuse. Pixels are not cleared
        // here.
        t.Filter(aFilter);
        return entry.texture;
    }
    auto texture = std::make_shared<RenderTexture>(aWidth, aHeight, depth, aFormat);
    texture->mName = "temporary " + std::to_string(aWidth) + "x" + std::to_string(aHeight);
    texture->mTemporary = true;
    texture->mFilter = aFilter;
    Pool().push_back({texture, true, 0});
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& aTarget) {
    if (!aTarget) return;
    for (auto& entry : Pool())
        if (entry.texture == aTarget) {
            entry.inUse = false;
            entry.idleFrames = 0;
            // A target back in the pool may be handed to someone else, so it must not stay active.
            if (ActiveTarget() == aTarget) Active(nullptr);
            return;
        }
    EngineLog::Warning("render texture '" + aTarget->mName + "' is not a temporary one");
}

int RenderTexture::TemporaryCount() { return static_cast<int>(Pool().size()); }

void RenderTexture::EndFrame() {
    auto& pool = Pool();
    for (auto& entry : pool)
        if (!entry.inUse) ++entry.idleFrames;
    std::erase_if(pool, [](PoolEntry& aEntry) {
        // A destroyed texture leaves the pool even while marked in use, as GetTemporary could
        // never hand it out again.
        const bool drop = aEntry.texture->IsDestroyed() || (!aEntry.inUse && aEntry.idleFrames > kIdleFramesBeforeFree);
        if (drop) aEntry.texture->Destroy();
        return drop;
    });
}

void RenderTexture::ReleaseAllTemporary() {
    // Entries in use are destroyed too; callers may still hold pointers to them.
    for (auto& entry : Pool()) entry.texture->Destroy();
    Pool().clear();
    ActiveTarget() = nullptr;
}

}  // namespace Engine
