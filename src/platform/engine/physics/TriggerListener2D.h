#pragma once

#include "base/Markers.h"

namespace Engine {

class Collider2D;

/// Implemented by components that want to hear of 2D trigger overlaps. A component that derives
/// from it is told when a collider starts or stops overlapping a trigger collider of its object (or
/// of the colliders that move with its object's RigidBody2D), and likewise when a collider of its
/// own object starts or stops overlapping another object's trigger. Calls come after the physics
/// step that found the change, on the main thread.
class QV_NO_SCRIPT TriggerListener2D {
public:
    virtual ~TriggerListener2D() = default;

    /// `aOther` began to overlap; it is the collider of the other object.
    virtual void OnTriggerEntered(Collider2D& aOther) = 0;
    /// `aOther` stopped overlapping, moved away, was disabled or destroyed.
    virtual void OnTriggerLeft(Collider2D& aOther) = 0;
};

}  // namespace Engine
