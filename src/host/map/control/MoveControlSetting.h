#pragma once

#include "base/Object.h"

namespace Quorvalin::SlgTerrain {

/// Tunable values of the map camera control; the scripts may change any of them at any time.
class MoveControlSetting : public Engine::Object {
public:
    /// Kept for the scripts; the control's speed filter uses a fixed rate of 0.2.
    float SpeedUpdateRate = 0.1f;
    /// Pan speed (world units a second) that a release must exceed to glide on.
    float InertiaMoveThreshold = 1;
    /// Deceleration of the glide at its start, world units a second squared.
    float NegAcc = 0;
    /// Growth of the deceleration a second.
    float Acc2 = 0;
    /// Orthographic-size change per unit of scroll delta.
    float ScrollSpeed = 1;
    float MinCameraSize = 1;
    float MaxCameraSize = 100;
};

}  // namespace Quorvalin::SlgTerrain
