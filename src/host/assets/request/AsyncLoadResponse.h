#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Markers.h"
#include "host/assets/core/IPoolable.h"
#include "host/assets/core/ObjectPool.h"
#include "host/assets/runtime/AssetReference.h"

namespace Quorvalin::AssetManager {

class RuntimeAssetInfo;

/// One caller waiting for a load. Main thread.
class QV_NO_SCRIPT AsyncLoadResponse : public IPoolable {
public:
    static ObjectPool<AsyncLoadResponse>& Pool();

    void Init(const std::string& aLoadAssetKey, std::optional<std::string> aSubAssetName,
              ActionAssetReference aOnLoadDone);
    /// Makes the caller's reference (from the record on Ok) and calls the callback, which owns it.
    void OnLoadComplete(const std::shared_ptr<RuntimeAssetInfo>& aAssetInfo, LoadErrno aLoadErrno);
    void Recycle() override;

private:
    ActionAssetReference mOnLoadDone;
    std::string mLoadAssetKey;
    std::optional<std::string> mSubAssetName;
};

}  // namespace Quorvalin::AssetManager
