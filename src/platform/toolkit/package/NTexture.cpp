/*
 * Ties cut regions to the one root that holds the native texture, so that giving the root a
 * texture later serves every region already cut from it.
 */
#include "platform/toolkit/package/NTexture.h"

namespace Toolkit {

NTexture::NTexture(const std::shared_ptr<Engine::Texture>& aNative) : mNative(aNative) {
    if (aNative)
        mRegion = Engine::Rect(0, 0, static_cast<float>(aNative->Width()), static_cast<float>(aNative->Height()));
}

// Taking the root of `aRoot` keeps the chain one step deep, which NativeTexture relies on when it
// reads mRoot->mNative directly.
NTexture::NTexture(const std::shared_ptr<NTexture>& aRoot, const Engine::Rect& aRegion)
    : mRoot(aRoot ? aRoot->Root() : nullptr), mRegion(aRegion) {}

std::shared_ptr<Engine::Texture> NTexture::NativeTexture() const {
    const auto& native = mRoot ? mRoot->mNative : mNative;
    return native && !native->IsDestroyed() ? native : nullptr;
}

std::shared_ptr<NTexture> NTexture::Root() {
    if (mRoot) return mRoot;
    return std::static_pointer_cast<NTexture>(shared_from_this());
}

Engine::Rect NTexture::NativeRect() const {
    const auto native = NativeTexture();
    if (!native) return Engine::Rect(0, 0, 0, 0);
    const float height = static_cast<float>(native->Height());
    // In a texture 256 high, a region at y 10 with height 20 starts at 256 - 10 - 20 = 226 from
    // the bottom.
    return Engine::Rect(mRegion.x, height - mRegion.y - mRegion.height, mRegion.width, mRegion.height);
}

}  // namespace Toolkit
