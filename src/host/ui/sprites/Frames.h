#pragma once

#include <string>

namespace Quorvalin::Framework::SpriteAsset {

/// One authored frame set of a clip: the sprite sheet of one direction.
struct Frames {
    /// Drawn flipped horizontally.
    bool Mirror = false;
    /// The sheet asset under "Art/Bundled/"; empty: a set without sprites.
    std::string AtlasFilePath;
    /// The number of sprites as authored; -1 unknown.
    int SpriteCount = -1;
};

}  // namespace Quorvalin::Framework::SpriteAsset
