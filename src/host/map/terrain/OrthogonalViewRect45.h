#pragma once

#include "host/map/terrain/OrthogonalViewRect.h"

namespace Quorvalin::SlgTerrain {

/// The exact row-by-row scan of a footprint turned 45 degrees about the vertical axis. Cells are
/// numbered from the bounds' minimum corner; cells outside the bounds are not reported.
class OrthogonalViewRect45 : public OrthogonalViewRect {
public:
    OrthogonalViewRect45(const std::shared_ptr<Engine::Camera>& aCamera, float aMinX, float aMinZ, float aMaxX,
                         float aMaxZ, float aPlaneY)
        : OrthogonalViewRect(aCamera, aMinX, aMinZ, aMaxX, aMaxZ, aPlaneY) {}

    void ScanVisibleGrid(float aGridUnit, float aSafeGap, const AddVisibleGrid& aAddVisibleGridFunc) override;
    /// An upper bound of the cells reported at camera size `aMaxCameraSize` and the current aspect.
    int GetMaxGridNum(float aGridUnit, float aSafeGap, float aMaxCameraSize);
    /// One band of rows from `startZ` while below `maxZ`, the edges moving by deltL and deltR a row.
    void Scan(float startZ, float maxZ, float maxX, float& preL, float& preR, float& nexL, float& nexR, float gridUnit,
              float deltL, float deltR, const AddVisibleGrid& aAddVisibleGridFunc);

private:
    // The footprint's corners in cells while a scan runs: a row's span is held to what the footprint
    // covers in it, so that the edges' run past a turning corner reports no cell beside the corner.
    struct QV_NO_SCRIPT Clip {
        bool active = false;
        float x[4] = {};
        float z[4] = {};
    };
    void RowExtent(float aZ, float& aMin, float& aMax) const;
    Clip mClip;
};

}  // namespace Quorvalin::SlgTerrain
