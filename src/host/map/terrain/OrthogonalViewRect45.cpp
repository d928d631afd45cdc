/*
 * Scans a footprint turned by 45 degrees in rows of cells, where each edge shifts by one cell per
 * row. The rows are split into three bands at the left and right corners, where an edge reverses.
 * Scan moves the edges through references, so the bands have to run in ascending z with the
 * matching turn between them. RowExtent then trims each row to what the footprint really covers.
 */
#include "host/map/terrain/OrthogonalViewRect45.h"

#include <cmath>

#include "platform/engine/render/Camera.h"

namespace Quorvalin::SlgTerrain {

void OrthogonalViewRect45::ScanVisibleGrid(float aGridUnit, float aSafeGap, const AddVisibleGrid& aAddVisibleGridFunc) {
    if (!aAddVisibleGridFunc || !(aGridUnit > 0) || !std::isfinite(aGridUnit)) return;
    Corners k = Footprint(aSafeGap);
    auto X = [&](const Engine::Vector3& aCorner) { return (aCorner.x - mMinX) / aGridUnit; };
    auto Z = [&](const Engine::Vector3& aCorner) { return (aCorner.z - mMinZ) / aGridUnit; };
    float xMax = (mMaxX - mMinX) / aGridUnit;
    float zMax = (mMaxZ - mMinZ) / aGridUnit;
    float zn = Z(k.nearest);
    if (!std::isfinite(zn) || !std::isfinite(X(k.nearest))) return;
    const Engine::Vector3* corners[4] = {&k.left, &k.nearest, &k.right, &k.farthest};
    for (int i = 0; i < 4; ++i) {
        mClip.x[i] = X(*corners[i]);
        mClip.z[i] = Z(*corners[i]);
    }
    // The corners are shared with Scan through mClip until the flag is reset below. The callback
    // runs in between, so it must not start another scan on this object.
    mClip.active = true;
    float z0 = std::floor(zn) == zn ? zn : std::ceil(zn) - 1;
    // Distance up to the next row border. For zn = 2.3 the first row is 2 and e = 0.7, so the
    // edges start 0.7 to either side of the nearest corner, which is where they cross z = 3.
    float e = std::ceil(zn) - zn;
    float preL = X(k.nearest) - e;
    float nexL = preL;
    float preR = X(k.nearest) + e;
    float nexR = preR;
    auto turnRight = [&] {
        // Where the reversed edge crosses the first border above the corner: a corner at z = 7.4
        // puts it 0.6 back from the corner, at z = 8, the row the next band starts with.
        preR = X(k.right) - (std::ceil(Z(k.right)) - Z(k.right));
        nexR = preR - 1;
    };
    auto turnLeft = [&] {
        preL = X(k.left) + (std::ceil(Z(k.left)) - Z(k.left));
        nexL = preL + 1;
    };
    // The lower of the two side corners ends the first band; only its edge turns there, while the
    // other keeps its direction for one more band.
    if (k.right.z < k.left.z) {
        Scan(z0, std::fmin(Z(k.right), zMax), xMax, preL, preR, nexL, nexR, aGridUnit, -1, 1, aAddVisibleGridFunc);
        turnRight();
        Scan(std::ceil(Z(k.right)), std::fmin(Z(k.left), zMax), xMax, preL, preR, nexL, nexR, aGridUnit, -1, -1,
             aAddVisibleGridFunc);
        turnLeft();
        Scan(std::ceil(Z(k.left)), std::fmin(Z(k.farthest), zMax), xMax, preL, preR, nexL, nexR, aGridUnit, 1, -1,
             aAddVisibleGridFunc);
    } else {
        Scan(z0, std::fmin(Z(k.left), zMax), xMax, preL, preR, nexL, nexR, aGridUnit, -1, 1, aAddVisibleGridFunc);
        turnLeft();
        Scan(std::ceil(Z(k.left)), std::fmin(Z(k.right), zMax), xMax, preL, preR, nexL, nexR, aGridUnit, 1, 1,
             aAddVisibleGridFunc);
        turnRight();
        Scan(std::ceil(Z(k.right)), std::fmin(Z(k.farthest), zMax), xMax, preL, preR, nexL, nexR, aGridUnit, 1, -1,
             aAddVisibleGridFunc);
    }
    mClip.active = false;
}

// Within the strip from aZ to aZ + 1 the extremes of the outline lie at a corner or where a side
// crosses a border, so only those are compared. If there are none, aMin stays above aMax and the
// row comes out empty.
void OrthogonalViewRect45::RowExtent(float aZ, float& aMin, float& aMax) const {
    float lo = 1e30f, hi = -1e30f;
    auto take = [&](float aX) {
        lo = std::fmin(lo, aX);
        hi = std::fmax(hi, aX);
    };
    for (int i = 0; i < 4; ++i) {
        if (mClip.z[i] >= aZ && mClip.z[i] <= aZ + 1) take(mClip.x[i]);
        int j = (i + 1) % 4;
        float za = mClip.z[i], zb = mClip.z[j];
        for (float line : {aZ, aZ + 1}) {
            // Strictly below zero means the side's ends lie on opposite sides of the line, so zb -
            // za is not zero. A corner on the line was already taken above.
            if ((za - line) * (zb - line) < 0) take(mClip.x[i] + (mClip.x[j] - mClip.x[i]) * (line - za) / (zb - za));
        }
    }
    aMin = lo;
    aMax = hi;
}

void OrthogonalViewRect45::Scan(float startZ, float maxZ, float maxX, float& preL, float& preR, float& nexL,
                                float& nexR, float gridUnit, float deltL, float deltR,
                                const AddVisibleGrid& aAddVisibleGridFunc) {
    if (!std::isfinite(startZ) || !std::isfinite(maxZ)) return;
    if (startZ < 0) {
        // Rows below the bounds are skipped in one step, with the edges moved along: startZ = -3
        // and maxZ = 5 give k = 3 and a start at row 0.
        float k = std::fmin(std::floor(maxZ), 0.0f) - startZ;
        preL += k * deltL;
        preR += k * deltR;
        nexL = preL + deltL;
        nexR = preR + deltR;
        startZ += k;
        if (startZ < 0) return;
    }
    if (maxZ <= startZ) return;
    for (float z = startZ; z < maxZ; z += 1) {
        float lowest = std::fmin(preL, nexL);
        float highest = std::fmax(preR, nexR);
        if (mClip.active) {
            float exactMin = 0, exactMax = 0;
            RowExtent(z, exactMin, exactMax);
            lowest = std::fmax(lowest, exactMin);
            highest = std::fmin(highest, exactMax);
        }
        // A span from 2.4 to 5.1 reports cells 2, 3, 4 and 5, as partly covered cells count.
        float left = std::floor(std::fmax(0.0f, lowest));
        float right = std::fmin(maxX, highest);
        for (float x = left; x < right; x += 1)
            aAddVisibleGridFunc(static_cast<int>(x), static_cast<int>(z), x * gridUnit + mMinX, z * gridUnit + mMinZ);
        preL = nexL;
        preR = nexR;
        nexL += deltL;
        nexR += deltR;
    }
}

int OrthogonalViewRect45::GetMaxGridNum(float, float aSafeGap, float aMaxCameraSize) {
    float aspect = mCamera ? mCamera->Aspect() : 1.0f;
    // Size 10, gap 1 and aspect 2 give ceil(46 / 1.414) + 1 = 34 across and 23 along, 782 in all.
    float across = std::ceil((2 * aSafeGap + (2 * aMaxCameraSize + 2 * aSafeGap) * aspect) / SQRT_2) + 1;
    float along = std::ceil(2 * aMaxCameraSize + 2 * aSafeGap) + 1;
    return static_cast<int>(across * along);
}

}  // namespace Quorvalin::SlgTerrain
