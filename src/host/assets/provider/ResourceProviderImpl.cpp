/*
 * Joins the asset list, which maps assets to bundles, with a chain of bundle providers, which turn
 * bundle names into loaders. Lookups go to the list; loader requests walk the chain until one
 * provider takes the bundle.
 */
#include "host/assets/provider/ResourceProviderImpl.h"

#include "host/assets/list/IAssetList.h"
#include "host/assets/provider/IBundleLoader.h"
#include "host/assets/provider/IBundleProvider.h"

namespace Quorvalin::AssetManager {

ResourceProviderImpl::ResourceProviderImpl(std::shared_ptr<IAssetList> aAssetList)
    : mAssetList(std::move(aAssetList)) {}

void ResourceProviderImpl::AddBundleProvider(std::shared_ptr<IBundleProvider> aBundleProvider) {
    // Null is dropped here because the loops below call each provider without a check. The order
    // of adding is the order of asking, so a provider that takes every bundle must be added last.
    if (aBundleProvider) mBundleProviderArr.push_back(std::move(aBundleProvider));
}

bool ResourceProviderImpl::GetBundleOfAsset(const std::string& aAssetKey, std::string& aBundleName) {
    // Without an asset list the answer is false and the output is left as it was.
    return mAssetList && mAssetList->GetBundleOfAsset(aAssetKey, aBundleName);
}

bool ResourceProviderImpl::GetDependentBundlesOfBundle(const std::string& aBundleName,
                                                       std::vector<std::string>& aDepBundleArr) {
    return mAssetList && mAssetList->GetDependentBundlesOfBundle(aBundleName, aDepBundleArr);
}

// The extension stays: "ui/icons/star.png" gives "star.png".
std::string ResourceProviderImpl::GetAssetNameInBundleByAssetKey(const std::string& aAssetKey) {
    size_t slash = aAssetKey.find_last_of('/');
    return slash == std::string::npos ? aAssetKey : aAssetKey.substr(slash + 1);
}

EAssetSource ResourceProviderImpl::GetAssetSource(const std::string&) { return EAssetSource::Bundle; }

LoadErrno ResourceProviderImpl::CreateBundleSyncLoader(const std::string& aBundleName, int aPriority,
                                                       std::shared_ptr<IBundleLoader>& aBundleReq) {
    aBundleReq.reset();
    for (auto& provider : mBundleProviderArr) {
        LoadErrno code = LoadErrno::Ok;
        // True ends the search even when the code is an error. With a disk provider before a
        // package provider, a bundle missing on disk gets false from the first and the second
        // decides.
        if (provider->CreateBundleSyncLoader(aBundleName, aPriority, code, aBundleReq)) return code;
    }
    return LoadErrno::BundleNoProvider;
}

LoadErrno ResourceProviderImpl::CreateBundleAsyncLoader(const std::string& aBundleName, int aPriority,
                                                        std::shared_ptr<IBundleLoader>& aBundleReq) {
    aBundleReq.reset();
    for (auto& provider : mBundleProviderArr) {
        LoadErrno code = LoadErrno::Ok;
        if (provider->CreateBundleAsyncLoader(aBundleName, aPriority, code, aBundleReq)) return code;
    }
    // Reached when every provider declined, or when none was added.
    return LoadErrno::BundleNoProvider;
}

}  // namespace Quorvalin::AssetManager
