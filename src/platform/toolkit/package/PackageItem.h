#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/Rect.h"
#include "platform/toolkit/package/PackageItemType.h"

namespace Toolkit {

class MovieClipFrame;
class NTexture;
class UIPackage;

/// One item of a UI package. Textures of images and clips are made on first use; an atlas asks
/// its package's resource callback for its texture then. Main thread only.
class PackageItem : public Engine::Object {
public:
    std::string id;
    std::string name;
    PackageItemType type = PackageItemType::Misc;
    /// The file behind an atlas, font or other item, relative to the package.
    std::string file;
    int width = 0;
    int height = 0;
    /// For images and frames: the atlas item's id and the region in it (pixels from its top left).
    std::string atlas;
    Engine::Rect region{0, 0, 0, 0};
    /// Seconds per frame of a movie clip.
    float interval = 0.1f;

    QV_PROPERTY std::shared_ptr<UIPackage> Owner() const { return mOwner.lock(); }
    QV_NO_SCRIPT void Owner(const std::shared_ptr<UIPackage>& aOwner) { mOwner = aOwner; }

    /// The texture as it stands, null when none was made yet or it was released.
    QV_PROPERTY std::shared_ptr<NTexture> Texture() const { return mTexture; }
    QV_PROPERTY void Texture(const std::shared_ptr<NTexture>& aTexture) { mTexture = aTexture; }
    /// The texture, made (and for an atlas, asked for) when there is none.
    std::shared_ptr<NTexture> GetTexture();
    /// The frames as they stand; empty when none were made yet or they were released.
    QV_NO_SCRIPT const std::vector<std::shared_ptr<MovieClipFrame>>& Frames() const { return mFrames; }
    QV_NO_SCRIPT void ClearFrames() { mFrames.clear(); }
    /// The frames of a movie clip, made when there are none.
    QV_NO_SCRIPT const std::vector<std::shared_ptr<MovieClipFrame>>& GetFrames();
    /// An asset the game handed over for a misc item.
    QV_PROPERTY std::shared_ptr<Engine::Object> Asset() const { return mAsset; }
    QV_NO_SCRIPT void Asset(const std::shared_ptr<Engine::Object>& aAsset) { mAsset = aAsset; }

    /// Frame descriptions of a clip: atlas id, region, extra delay.
    struct QV_NO_SCRIPT FrameSource {
        std::string atlas;
        Engine::Rect region{0, 0, 0, 0};
        float addDelay = 0;
    };
    QV_NO_SCRIPT std::vector<FrameSource>& FrameSources() { return mFrameSources; }
    /// The component description (JSON text) of a component item.
    QV_NO_SCRIPT const std::string& Description() const { return mDescription; }
    QV_NO_SCRIPT void Description(std::string aText) { mDescription = std::move(aText); }
    /// Whether the resource callback was asked for this item's asset and has not answered.
    QV_NO_SCRIPT bool loading = false;

private:
    std::weak_ptr<UIPackage> mOwner;
    std::shared_ptr<NTexture> mTexture;
    std::vector<std::shared_ptr<MovieClipFrame>> mFrames;
    std::vector<FrameSource> mFrameSources;
    std::shared_ptr<Engine::Object> mAsset;
    std::string mDescription;
};

}  // namespace Toolkit
