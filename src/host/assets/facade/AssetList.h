#pragma once

#include "host/assets/list/AssetList.h"

namespace Quorvalin::Framework {

/// The game's asset list: the package's or the hot-fix's, as the facade chose. Its maps are the
/// base's BundleFileMap and ResFileMap.
class AssetList : public AssetManager::ResourceProvider::AssetList {
public:
    AssetList() = default;
};

}  // namespace Quorvalin::Framework
