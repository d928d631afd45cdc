#pragma once

namespace Engine {

/// How a ParticleSystemRenderer turns each particle into triangles.
enum class ParticleRenderMode {
    Billboard,            ///< a square turned as its alignment says (facing the camera by default)
    HorizontalBillboard,  ///< a square lying in the world x-z plane, seen from above
    VerticalBillboard,    ///< an upright square turned about world y towards the camera
    Mesh,                 ///< the renderer's mesh, scaled by the particle's size
};

}  // namespace Engine
