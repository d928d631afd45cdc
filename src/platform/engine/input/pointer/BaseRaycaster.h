#pragma once

#include <limits>
#include <vector>

#include "platform/engine/input/pointer/RaycastResult.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

class PointerEventData;

/// Finds the objects under a pointer for the event system: a canvas's graphics or a camera's colliders.
/// Live raycasters are asked in every frame that a pointer is processed. Main thread only.
class BaseRaycaster : public Component {
public:
    /// Appends what lies under `aData`'s position.
    QV_NO_SCRIPT virtual void Raycast(PointerEventData& aData, std::vector<RaycastResult>& aResults) = 0;
    /// The camera whose view the hits are in; null for an overlay canvas.
    virtual Camera* EventCamera() const = 0;
    /// Between raycasters, a higher priority wins before sorting and distance are compared; overlay
    /// canvases give their sorting order, the rest the lowest int.
    virtual int SortOrderPriority() const { return std::numeric_limits<int>::min(); }
    virtual int RenderOrderPriority() const { return std::numeric_limits<int>::min(); }

    /// Live raycasters in the order they became live.
    QV_NO_SCRIPT static const std::vector<BaseRaycaster*>& AllLive();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Engine
