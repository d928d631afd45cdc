/*
 * Makes the textures and clip frames of an item when first asked and keeps them for later calls.
 * Images and frames look up their atlas by id in the owning package and cut their region from its
 * texture, which also sets off the loading of that atlas.
 */
#include "platform/toolkit/package/PackageItem.h"

#include "platform/toolkit/package/MovieClipFrame.h"
#include "platform/toolkit/package/NTexture.h"
#include "platform/toolkit/package/UIPackage.h"

namespace Toolkit {
namespace {

std::shared_ptr<NTexture> AtlasRegion(UIPackage* aPackage, const std::string& aAtlas, const Engine::Rect& aRegion) {
    const auto atlas = aPackage ? aPackage->GetItem(aAtlas) : nullptr;
    // Only an atlas item serves, as with no item at all: an image cut from an image could name
    // itself, and would never end.
    if (!atlas || atlas->type != PackageItemType::Atlas) return nullptr;
    return std::make_shared<NTexture>(atlas->GetTexture(), aRegion);
}

}  // namespace

std::shared_ptr<NTexture> PackageItem::GetTexture() {
    if (mTexture) return mTexture;
    const auto package = mOwner.lock();
    if (type == PackageItemType::Atlas) {
        // The empty texture is stored before the request: if the callback answers at once,
        // UIPackage::SetItemAsset finds it and fills it in place.
        mTexture = std::make_shared<NTexture>();
        mTexture->Region(Engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
        if (package) package->RequestAsset(*this, "Texture2D");
    } else if (type == PackageItemType::Image) {
        mTexture = AtlasRegion(package.get(), atlas, region);
    }
    return mTexture;
}

const std::vector<std::shared_ptr<MovieClipFrame>>& PackageItem::GetFrames() {
    if (!mFrames.empty() || type != PackageItemType::MovieClip) return mFrames;
    const auto package = mOwner.lock();
    for (const FrameSource& source : mFrameSources) {
        auto frame = std::make_shared<MovieClipFrame>();
        frame->addDelay = source.addDelay;
        // A frame whose atlas is not found keeps its place with a null texture, so the clip's
        // frame count stays the same.
        frame->texture = AtlasRegion(package.get(), source.atlas, source.region);
        mFrames.push_back(frame);
    }
    return mFrames;
}

}  // namespace Toolkit
