#pragma once

#include "host/ui/sprites/SpriteStatic.h"

namespace Quorvalin::Public {

/// The static sprite under the name that game content uses.
class SpriteStatic : public Framework::SpriteAsset::SpriteStatic {};

}  // namespace Quorvalin::Public
