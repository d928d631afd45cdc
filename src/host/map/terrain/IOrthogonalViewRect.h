#pragma once

#include "base/Delegate.h"
#include "base/Object.h"
#include "base/Vector2.h"

namespace Quorvalin::SlgTerrain {

/// Called once per visible cell: its integer coordinates and the world x and z of its minimum corner.
using AddVisibleGrid = Engine::Delegate<void(int, int, float, float)>;

/// What an orthographic map camera sees of a regular grid on the ground plane. Main thread.
class IOrthogonalViewRect : public Engine::Object {
public:
    /// The box (x, z) around the camera's footprint grown by `aExtendDist`; not clamped to the bounds.
    virtual void GetViewRect(float aExtendDist, Engine::Vector2& aMin, Engine::Vector2& aMax) = 0;
    /// Reports the cells of edge `aGridUnit` that the footprint grown by `aSafeGap` touches.
    virtual void ScanVisibleGrid(float aGridUnit, float aSafeGap, const AddVisibleGrid& aAddVisibleGridFunc) = 0;
};

}  // namespace Quorvalin::SlgTerrain
