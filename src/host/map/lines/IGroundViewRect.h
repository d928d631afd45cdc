#pragma once

#include "base/Markers.h"
#include "base/Vector2.h"

namespace Quorvalin::SlgTerrain {

/// What the march lines ask of the map camera: the box around its footprint on the ground.
class QV_NO_SCRIPT IGroundViewRect {
public:
    virtual ~IGroundViewRect() = default;
    /// The box around the camera's footprint on the ground, grown by `aExtendDist`, as (x, z) pairs.
    virtual void GetViewRect(float aExtendDist, Engine::Vector2& aMin, Engine::Vector2& aMax) = 0;
};

}  // namespace Quorvalin::SlgTerrain
