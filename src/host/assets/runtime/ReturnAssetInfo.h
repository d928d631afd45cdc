#pragma once

#include <string>

#include "base/Markers.h"
#include "host/assets/core/IPoolable.h"
#include "host/assets/core/ObjectPool.h"

namespace Quorvalin::AssetManager {

/// One count to give back, queued by a reference from any thread and applied by the next frame step.
class QV_NO_SCRIPT ReturnAssetInfo : public IPoolable {
public:
    static ObjectPool<ReturnAssetInfo>& Pool() {
        static ObjectPool<ReturnAssetInfo> pool(128);
        return pool;
    }
    void Recycle() override {
        RuntimeAssetKey.clear();
        Generation = 0;
    }

    std::string RuntimeAssetKey;
    int Generation = 0;
};

}  // namespace Quorvalin::AssetManager
