#pragma once

#include "platform/engine/input/pointer/PhysicsRaycaster.h"

namespace Engine {

/// The same for 2D colliders: the nearest one whose shape the view ray meets in its object's plane.
/// A renderer on the object hit gives the result its sorting layer and order. Main thread only.
class Physics2DRaycaster : public PhysicsRaycaster {
public:
    QV_NO_SCRIPT void Raycast(PointerEventData& aData, std::vector<RaycastResult>& aResults) override;
};

}  // namespace Engine
