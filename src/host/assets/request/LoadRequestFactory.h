#pragma once

#include <memory>
#include <string>

#include "base/Markers.h"

namespace Quorvalin::AssetManager {

class ILoadRequest;

/// Makes and releases load requests. Main thread.
class QV_NO_SCRIPT LoadRequestFactory {
public:
    /// A pooled request for an asset that comes from a bundle; null, with a warning, otherwise.
    static std::shared_ptr<ILoadRequest> CreateLoadRequest(const std::string& aAssetKey);
    /// Gives a request back to its pool; null is ignored.
    static void Relese(const std::shared_ptr<ILoadRequest>& aRequest);
};

}  // namespace Quorvalin::AssetManager
