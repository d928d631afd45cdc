#pragma once

#include <memory>
#include <vector>

#include "base/Markers.h"
#include "host/assets/provider/IResourceProvider.h"

namespace Quorvalin::AssetManager {

class IAssetList;
class IBundleProvider;

/// Answers from one asset list and asks its bundle providers, in the order they were added, for
/// loaders. Main thread.
class QV_NO_SCRIPT ResourceProviderImpl : public IResourceProvider {
public:
    explicit ResourceProviderImpl(std::shared_ptr<IAssetList> aAssetList);

    void AddBundleProvider(std::shared_ptr<IBundleProvider> aBundleProvider);

    bool GetBundleOfAsset(const std::string& aAssetKey, std::string& aBundleName) override;
    bool GetDependentBundlesOfBundle(const std::string& aBundleName, std::vector<std::string>& aDepBundleArr) override;
    /// The text after the key's last "/" (the whole key without one).
    std::string GetAssetNameInBundleByAssetKey(const std::string& aAssetKey) override;
    EAssetSource GetAssetSource(const std::string& aAssetKey) override;
    /// The first provider that takes the bundle decides; BundleNoProvider when none does.
    LoadErrno CreateBundleSyncLoader(const std::string& aBundleName, int aPriority,
                                     std::shared_ptr<IBundleLoader>& aBundleReq) override;
    LoadErrno CreateBundleAsyncLoader(const std::string& aBundleName, int aPriority,
                                      std::shared_ptr<IBundleLoader>& aBundleReq) override;

private:
    std::shared_ptr<IAssetList> mAssetList;
    std::vector<std::shared_ptr<IBundleProvider>> mBundleProviderArr;
};

}  // namespace Quorvalin::AssetManager
