#pragma once

#include <memory>
#include <vector>

#include "platform/engine/particles/ParticleSheetMode.h"
#include "platform/engine/render/Sprite.h"

namespace Engine {

/// Flip-book frames: tiles of the texture read left to right from the top row, or a list of
/// sprites. Copied by value.
struct ParticleTextureSheet {
    /// Default false: the whole texture.
    bool Enabled = false;
    /// Default Grid.
    ParticleSheetMode Mode = ParticleSheetMode::Grid;
    /// The frames in Sprites mode; without any, the whole texture.
    std::vector<std::shared_ptr<Sprite>> Sprites;
    int TilesX = 1;
    int TilesY = 1;
    /// Times the frames run through in one lifetime. Default 1.
    float Cycles = 1;
};

}  // namespace Engine
