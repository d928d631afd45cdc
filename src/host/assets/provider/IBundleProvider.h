#pragma once

#include <memory>
#include <string>

#include "base/Markers.h"
#include "host/assets/core/LoadErrno.h"

namespace Quorvalin::AssetManager {

class IBundleLoader;

/// Finds bundle files in one place. Each operation answers true when this provider takes the bundle
/// (then `aErrno` and `aBundleLoader` count), false when the next provider must be asked. Main thread.
class QV_NO_SCRIPT IBundleProvider {
public:
    virtual ~IBundleProvider() = default;
    virtual bool CreateBundleSyncLoader(const std::string& aBundleName, int aPriority, LoadErrno& aErrno,
                                        std::shared_ptr<IBundleLoader>& aBundleLoader) = 0;
    virtual bool CreateBundleAsyncLoader(const std::string& aBundleName, int aPriority, LoadErrno& aErrno,
                                         std::shared_ptr<IBundleLoader>& aBundleLoader) = 0;
};

}  // namespace Quorvalin::AssetManager
