#pragma once

namespace Engine {

/// Where a texture sheet takes its frames from.
enum class ParticleSheetMode {
    Grid,     ///< tiles of the material's texture
    Sprites,  ///< the sheet's sprites, in order (they are expected to share the material's texture)
};

}  // namespace Engine
