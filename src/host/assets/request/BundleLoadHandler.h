#pragma once

#include <memory>
#include <string>

#include "base/Markers.h"
#include "host/assets/core/IPoolable.h"
#include "host/assets/core/LoadErrno.h"
#include "host/assets/core/ObjectPool.h"

namespace Quorvalin::AssetManager {

class RuntimeBundleInfo;

/// One bundle of a request. The loading state lives in the bundle's record, so requests that need
/// the same bundle share one load. Main thread.
class QV_NO_SCRIPT BundleLoadHandler : public IPoolable {
public:
    static ObjectPool<BundleLoadHandler>& Pool();

    /// Binds to the bundle's record, making it (count 0) when the store has none.
    LoadErrno Init(const std::string& aBundleName, int aPriority);
    LoadErrno StartAsyncLoad();
    /// True once the bundle's load has ended, with or without a bundle.
    bool UpdateAsyncLoad();
    LoadErrno SyncLoad();
    void Recycle() override { mBundleInfo.reset(); }

    const std::shared_ptr<RuntimeBundleInfo>& BundleInfo() const { return mBundleInfo; }

private:
    int mPriority = 0;
    std::shared_ptr<RuntimeBundleInfo> mBundleInfo;
};

}  // namespace Quorvalin::AssetManager
