#pragma once

#include <memory>

#include "base/Vector3.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::SlgTerrain {

/// Scales its object with the camera's orthographic size past `baseCameSize` / `minScale`, so that it
/// keeps its screen size when the map is zoomed out far; below that the scale goes back to 1.
class SlgScaleMapObject : public Engine::Component {
public:
    float baseCameSize = 10;
    float minScale = 0.5f;
    std::shared_ptr<Engine::Camera> camera;
    /// Scale after every frame step rather than during it.
    bool useLateUpdate = false;
    Engine::Vector3 objectScale{1, 1, 1};

    void UpdateScale();

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    /// Whether the scale returns to 1 below the threshold.
    virtual bool ResetsBelowThreshold() const { return true; }
};

}  // namespace Quorvalin::SlgTerrain

/// The same scaler, except that below the threshold it leaves the scale as it was.
class SlgScaleMapObject : public Quorvalin::SlgTerrain::SlgScaleMapObject {
protected:
    bool ResetsBelowThreshold() const override { return false; }
};
