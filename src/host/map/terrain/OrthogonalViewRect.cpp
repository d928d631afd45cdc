/*
 * Projects the camera's view rectangle along its forward direction onto a horizontal plane and
 * works with the box around the result. Footprint reads the camera and yields the four corners;
 * GetViewRect returns their box, and ScanVisibleGrid walks the grid cells in it column by column.
 */
#include "host/map/terrain/OrthogonalViewRect.h"

#include <cmath>

#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {
namespace {

Engine::Vector3 OntoPlane(const Engine::Vector3& aPoint, const Engine::Vector3& aForward, float aPlaneY) {
    float t = (aPlaneY - aPoint.y) / aForward.y;
    return {aPoint.x + aForward.x * t, aPlaneY, aPoint.z + aForward.z * t};
}

}  // namespace

OrthogonalViewRect::OrthogonalViewRect(const std::shared_ptr<Engine::Camera>& aCamera, float aMinX, float aMinZ,
                                       float aMaxX, float aMaxZ, float aPlaneY)
    : mCamera(aCamera),
      mCameraTrans(aCamera ? aCamera->GetTransform() : nullptr),
      mMinX(aMinX),
      mMinZ(aMinZ),
      mMaxX(aMaxX),
      mMaxZ(aMaxZ),
      mPlaneY(aPlaneY) {}

OrthogonalViewRect::Corners OrthogonalViewRect::Footprint(float aGap) const {
    Corners corners;
    Engine::Transform* transform = mCamera ? mCamera->GetTransform() : nullptr;
    if (!transform) return corners;
    Engine::Vector3 p = transform->Position();
    Engine::Vector3 r = transform->Right();
    Engine::Vector3 u = transform->Up();
    Engine::Vector3 f = transform->Forward();
    float h = mCamera->OrthographicSize() + aGap;
    // The margin enters the width twice, once through h: size 10, aspect 2 and gap 1 give h = 11
    // and w = 23.
    float w = h * mCamera->Aspect() + aGap;
    auto corner = [&](float aSigma, float aTau) {
        return OntoPlane(p + r * (aSigma * w) + u * (aTau * h), f, mPlaneY);
    };
    // The corners follow the outline of the view: bottom left, bottom right, top right, top left.
    corners.left = corner(-1, -1);
    corners.nearest = corner(1, -1);
    corners.right = corner(1, 1);
    corners.farthest = corner(-1, 1);
    return corners;
}

void OrthogonalViewRect::GetViewRect(float aExtendDist, Engine::Vector2& aMin, Engine::Vector2& aMax) {
    Corners k = Footprint(aExtendDist);
    // No minimum is searched for. The box fits while the camera's right axis points to +x and -z
    // and its up axis leans to +x and +z.
    aMin = {k.left.x, k.nearest.z};
    aMax = {k.right.x, k.farthest.z};
}

void OrthogonalViewRect::ScanVisibleGrid(float aGridUnit, float aSafeGap, const AddVisibleGrid& aAddVisibleGridFunc) {
    // Written as a negation so that a NaN unit is refused too.
    if (!aAddVisibleGridFunc || !(aGridUnit > 0) || !std::isfinite(aGridUnit)) return;
    Corners k = Footprint(aSafeGap);
    float fx = std::floor(std::fmax(mMinX, k.left.x) / aGridUnit);
    float fz = std::floor(std::fmax(mMinZ, k.nearest.z) / aGridUnit);
    // Converting a non-finite float to int is undefined, so the scan ends first.
    if (!std::isfinite(fx) || !std::isfinite(fz)) return;
    int x0 = static_cast<int>(fx);
    int z0 = static_cast<int>(fz);
    float xEnd = std::fmin(k.right.x, mMaxX);
    float zEnd = std::fmin(k.farthest.z, mMaxZ);
    int gx = x0;
    // The tests follow the call, hence the one cell that is reported in any case. With unit 10 and
    // x from 12 to 35, gx runs 1, 2, 3 and stops as 40 is not below 35.
    do {
        int gz = z0;
        do {
            aAddVisibleGridFunc(gx, gz, static_cast<float>(gx) * aGridUnit, static_cast<float>(gz) * aGridUnit);
            ++gz;
        } while (static_cast<float>(gz) * aGridUnit < zEnd);
        ++gx;
    } while (static_cast<float>(gx) * aGridUnit < xEnd);
}

Engine::Vector3 OrthogonalViewRect::GetViewCenterPos() {
    Engine::Transform* transform = mCamera ? mCamera->GetTransform() : nullptr;
    if (!transform) return {};
    return OntoPlane(transform->Position(), transform->Forward(), mPlaneY);
}

}  // namespace Quorvalin::SlgTerrain
