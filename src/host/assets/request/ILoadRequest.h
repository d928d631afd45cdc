#pragma once

#include <memory>
#include <string>

#include "base/Markers.h"
#include "host/assets/core/LoadErrno.h"

namespace Quorvalin::AssetManager {

class AsyncLoadResponse;

/// One load of one asset key. Calling order: Init, then either AddLoadResponse, StartAsyncLoad,
/// UpdateAsyncLoad each frame until true and FinishAsyncLoad, or SyncLoad. Main thread.
class QV_NO_SCRIPT ILoadRequest {
public:
    virtual ~ILoadRequest() = default;
    virtual LoadErrno Init(const std::string& aAssetKey, int aPriority, bool aHasSubAsset, bool aIsSceneAsset) = 0;
    virtual std::string GetAssetKey() const = 0;
    virtual void AddLoadResponse(std::shared_ptr<AsyncLoadResponse> aRsp) = 0;
    virtual LoadErrno StartAsyncLoad() = 0;
    /// True when finished, with or without success.
    virtual bool UpdateAsyncLoad() = 0;
    virtual LoadErrno SyncLoad() = 0;
    /// Calls every waiting caller back; a code other than Ok replaces the request's own.
    virtual void FinishAsyncLoad(LoadErrno aErrno) = 0;
};

}  // namespace Quorvalin::AssetManager
