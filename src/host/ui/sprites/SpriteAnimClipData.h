#pragma once

#include <string>
#include <vector>

#include "host/ui/sprites/ESpriteDirType.h"
#include "host/ui/sprites/Frames.h"

namespace Quorvalin::Framework::SpriteAsset {

/// A clip as a template authors it; SpriteAnim makes its clips from these when it is created.
struct SpriteAnimClipData {
    std::string name;
    /// Seconds between two frames at speed 1.
    float frameInterval = 0.1f;
    bool loop = true;
    ESpriteDirType dirType = ESpriteDirType::EIGHT_DIR;
    /// One frame set per direction.
    std::vector<Frames> frames;
};

}  // namespace Quorvalin::Framework::SpriteAsset
