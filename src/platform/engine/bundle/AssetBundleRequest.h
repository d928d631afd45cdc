#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/bundle/AsyncLoad.h"

namespace Engine {

class Asset;
class AssetBundle;

/// An asset (and perhaps its parts) loading from a bundle on a loader thread.
class AssetBundleRequest : public AsyncLoad {
public:
    QV_NO_SCRIPT AssetBundleRequest(std::shared_ptr<AssetBundle> aBundle, std::string aName, bool aWithParts);
    ~AssetBundleRequest() override;

    /// The main asset, or null. Blocks until the load has ended.
    std::shared_ptr<Asset> MainAsset();
    /// The main asset and its parts, or empty. Blocks until the load has ended.
    std::vector<std::shared_ptr<Asset>> AllAssets();

protected:
    void Execute() override;

private:
    friend class AssetBundle;
    std::shared_ptr<AssetBundle> mBundle;
    std::string mName;
    bool mWithParts;
    std::vector<std::shared_ptr<Asset>> mAssets;
};

}  // namespace Engine
