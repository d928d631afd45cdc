#pragma once

namespace Engine {

/// Flip-book frames from a texture cut into a grid of tiles, read left to right from the top row.
/// Copied by value.
struct ParticleTextureSheet {
    /// Default false: the whole texture.
    bool Enabled = false;
    int TilesX = 1;
    int TilesY = 1;
    /// Times the frames run through in one lifetime. Default 1.
    float Cycles = 1;
};

}  // namespace Engine
