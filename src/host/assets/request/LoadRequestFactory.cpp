/*
 * Picks the request type by the asset's source and returns finished requests to the pool they came
 * from.
 */
#include "host/assets/request/LoadRequestFactory.h"

#include "host/assets/core/AssetMgr.h"
#include "host/assets/core/Log.h"
#include "host/assets/provider/IResourceProvider.h"
#include "host/assets/request/LoadRequest.h"

namespace Quorvalin::AssetManager {

std::shared_ptr<ILoadRequest> LoadRequestFactory::CreateLoadRequest(const std::string& aAssetKey) {
    if (AssetMgr::Instance()->ResourceProvider()->GetAssetSource(aAssetKey) == EAssetSource::Bundle)
        return LoadRequest::Create();
    Log::Warn("invalid EAssetSource Type " + aAssetKey);
    return nullptr;
}

void LoadRequestFactory::Relese(const std::shared_ptr<ILoadRequest>& aRequest) {
    // The cast gives null both for a null pointer and for another request type, and nothing is
    // restored then.
    if (auto request = std::dynamic_pointer_cast<LoadRequest>(aRequest)) LoadRequest::Restore(request);
}

}  // namespace Quorvalin::AssetManager
