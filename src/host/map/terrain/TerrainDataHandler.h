#pragma once

#include <memory>
#include <string>
#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/WholeTerrainInfo.h"

namespace Quorvalin::SlgTerrain {

/// Reads a map scene's index file.
class TerrainDataHandler {
public:
    /// Parses `dirPath` + "/index.json" read through `assetLoader`. Null, with a warning naming the
    /// folder, when the text is missing or is not a valid index (its invariants included).
    static std::shared_ptr<WholeTerrainInfo> LoadTerrainData(IAssetLoader& assetLoader, const std::string& dirPath);
    /// The same for a text already read; null, with the reason logged, when it is not valid.
    static std::shared_ptr<WholeTerrainInfo> ParseTerrainData(const std::string& aText);
};

}  // namespace Quorvalin::SlgTerrain
