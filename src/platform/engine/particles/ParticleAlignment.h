#pragma once

namespace Engine {

/// Which way billboards and particle meshes are turned.
enum class ParticleAlignment {
    View,   ///< as the camera is
    World,  ///< along the world axes
    Local,  ///< as the particle system's object is
};

}  // namespace Engine
