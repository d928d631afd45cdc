#pragma once

#include <memory>
#include <string>

#include "platform/engine/bundle/AsyncLoad.h"

namespace Engine {

class AssetBundle;
class BundleStream;

/// A bundle loading on a loader thread.
class AssetBundleCreateRequest : public AsyncLoad {
public:
    QV_NO_SCRIPT AssetBundleCreateRequest(std::shared_ptr<BundleStream> aStream, std::string aName);
    ~AssetBundleCreateRequest() override;

    /// The loaded bundle, or null when it could not be loaded. Blocks until the load has ended.
    std::shared_ptr<AssetBundle> Bundle();

protected:
    void Execute() override;

private:
    friend class AssetBundle;
    std::shared_ptr<BundleStream> mStream;
    std::string mName;
    std::shared_ptr<AssetBundle> mBundle;
};

}  // namespace Engine
