#pragma once

#include "platform/engine/input/pointer/BaseRaycaster.h"

namespace Engine {

/// Lets the pointer system find the 3D colliders that the camera on its object sees under the
/// pointer, nearest first, among the layers of the camera's culling mask and EventMask. Main thread only.
class PhysicsRaycaster : public BaseRaycaster {
public:
    /// Layers looked at, as well as the camera's mask. Default all.
    QV_PROPERTY int EventMask() const { return mEventMask; }
    QV_PROPERTY void EventMask(int aMask) { mEventMask = aMask; }

    QV_NO_SCRIPT void Raycast(PointerEventData& aData, std::vector<RaycastResult>& aResults) override;
    /// The camera on the same object; null when there is none.
    Camera* EventCamera() const override;

protected:
    /// The view ray through the pointer and how far it reaches; false when the pointer is outside the
    /// camera's view.
    bool ViewRay(const PointerEventData& aData, Ray& aRay, float& aDistance) const;

private:
    int mEventMask = -1;
};

}  // namespace Engine
