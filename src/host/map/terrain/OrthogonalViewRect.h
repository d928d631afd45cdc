#pragma once

#include <array>
#include <memory>

#include "base/Vector3.h"
#include "host/map/terrain/IOrthogonalViewRect.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {

/// The visible cells of an orthographic camera, as the axis-aligned box around its footprint on the
/// plane y = aPlaneY, clamped to the terrain bounds. Cell numbers are world coordinates divided by
/// the unit. The camera's transform is read at every call. Main thread.
class OrthogonalViewRect : public IOrthogonalViewRect {
public:
    OrthogonalViewRect(const std::shared_ptr<Engine::Camera>& aCamera, float aMinX, float aMinZ, float aMaxX,
                       float aMaxZ, float aPlaneY);

    void GetViewRect(float aExtendDist, Engine::Vector2& aMin, Engine::Vector2& aMax) override;
    /// Always reports at least the first cell, even for a footprint outside the bounds.
    void ScanVisibleGrid(float aGridUnit, float aSafeGap, const AddVisibleGrid& aAddVisibleGridFunc) override;
    /// Where the camera's forward ray meets the plane.
    Engine::Vector3 GetViewCenterPos();

    static constexpr float SQRT_2 = 1.4142135f;

protected:
    /// The footprint's corners on the plane for margin `aGap`: left, near, right, far.
    struct QV_NO_SCRIPT Corners {
        Engine::Vector3 left, nearest, right, farthest;
    };
    QV_NO_SCRIPT Corners Footprint(float aGap) const;

    std::shared_ptr<Engine::Camera> mCamera;
    Engine::Transform* mCameraTrans = nullptr;
    float mMinX = 0;
    float mMinZ = 0;
    float mMaxX = 0;
    float mMaxZ = 0;
    float mPlaneY = 0;
};

}  // namespace Quorvalin::SlgTerrain
