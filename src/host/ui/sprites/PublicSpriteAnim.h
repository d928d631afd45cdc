#pragma once

#include "host/ui/sprites/SpriteAnim.h"

namespace Quorvalin::Public {

/// The sprite animation under the name that game content uses.
class SpriteAnim : public Framework::SpriteAsset::SpriteAnim {};

}  // namespace Quorvalin::Public
