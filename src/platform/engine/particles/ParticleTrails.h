#pragma once

#include "base/Color.h"

namespace Engine {

/// Ribbons that particles leave behind them, drawn with the renderer's trail material. Copied by value.
struct ParticleTrails {
    /// Default false.
    bool Enabled = false;
    /// Share of particles that leave a trail, 0 to 1. Default 1.
    float Ratio = 1;
    /// How long a point of the trail lasts, as a share of the particle's lifetime. Default 1.
    float Lifetime = 1;
    /// A new point is taken once the particle has moved this far. Default 0.2.
    float MinVertexDistance = 0.2f;
    /// Width as a share of the particle's size, at the head and at the tail. Defaults 1 and 1.
    float WidthHead = 1;
    float WidthTail = 1;
    /// Multiplied into the trail's colour at the head and at the tail. Defaults white.
    Color ColorHead{1, 1, 1, 1};
    Color ColorTail{1, 1, 1, 1};
    /// The particle's colour is multiplied in. Default true.
    bool InheritParticleColor = true;
    /// A trail vanishes with its particle; otherwise it fades out point by point. Default true.
    bool DieWithParticles = true;
};

}  // namespace Engine
