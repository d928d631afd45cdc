#pragma once

#include <memory>

#include "base/Markers.h"
#include "host/map/lines/IGroundViewRect.h"

namespace Engine {
class Camera;
}

namespace Quorvalin::SlgTerrain {

/// The footprint of an orthographic camera on the plane y = `aPlaneY`: the four corners of its view,
/// grown by the margin (the width also by the aspect-scaled margin), carried along its forward
/// direction onto the plane. A camera that is gone gives an empty box at the origin.
class QV_NO_SCRIPT CameraGroundViewRect : public IGroundViewRect {
public:
    CameraGroundViewRect(const std::shared_ptr<Engine::Camera>& aCamera, float aPlaneY);
    void GetViewRect(float aExtendDist, Engine::Vector2& aMin, Engine::Vector2& aMax) override;

private:
    std::weak_ptr<Engine::Camera> mCamera;
    float mPlaneY;
};

}  // namespace Quorvalin::SlgTerrain
