#pragma once

namespace Quorvalin::Framework::SpriteAsset {

/// How the 16 direction sections map to a clip's frame sets.
enum class ESpriteDirType { NONE = 0, FOUR_DIR = 1, FOUR_DIR_OBLIQUE = 2, EIGHT_DIR = 3 };

}  // namespace Quorvalin::Framework::SpriteAsset
