#pragma once

#include <string>

#include "base/Quaternion.h"
#include "base/Vector3.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

/// Place, rotation and size of a scene object, and its place in the hierarchy.
///
/// Space is left-handed with y up and +z forward; Euler angles are in degrees and apply z, then x,
/// then y. Local values are relative to the parent; world values are computed through the parents.
/// Every scene object has exactly one, made with it. Main thread only.
class Transform : public Component {
public:
    Transform();

    QV_PROPERTY Vector3 LocalPosition() const { return mLocalPosition; }
    QV_PROPERTY void LocalPosition(const Vector3& aPosition) { mLocalPosition = aPosition; }
    QV_PROPERTY Quaternion LocalRotation() const { return mLocalRotation; }
    QV_PROPERTY void LocalRotation(const Quaternion& aRotation);
    QV_PROPERTY Vector3 LocalScale() const { return mLocalScale; }
    QV_PROPERTY void LocalScale(const Vector3& aScale) { mLocalScale = aScale; }
    QV_PROPERTY Vector3 LocalEulerAngles() const;
    QV_PROPERTY void LocalEulerAngles(const Vector3& aDegrees);

    QV_PROPERTY Vector3 Position() const;
    QV_PROPERTY void Position(const Vector3& aPosition);
    QV_PROPERTY Quaternion Rotation() const;
    QV_PROPERTY void Rotation(const Quaternion& aRotation);
    QV_PROPERTY Vector3 EulerAngles() const;
    QV_PROPERTY void EulerAngles(const Vector3& aDegrees);
    /// World scale as far as a scale vector can tell it (exact without skewed parents).
    QV_PROPERTY Vector3 LossyScale() const;

    /// The world directions of local +z, +y and +x.
    QV_PROPERTY Vector3 Forward() const;
    QV_PROPERTY Vector3 Up() const;
    QV_PROPERTY Vector3 Right() const;

    Vector3 TransformPoint(const Vector3& aPoint) const;
    Vector3 InverseTransformPoint(const Vector3& aPoint) const;
    Vector3 TransformDirection(const Vector3& aDirection) const;
    Vector3 InverseTransformDirection(const Vector3& aDirection) const;
    void Translate(const Vector3& aOffset, bool aWorldSpace = false);
    /// Turns by Euler angles in degrees, about local axes (or world axes).
    void Rotate(const Vector3& aDegrees, bool aWorldSpace = false);

    /// Null for a root.
    Transform* Parent() const;
    /// Moves under `aParent` (null: a root of the scene it is in). With
    /// `aWorldPositionStays` the world position, rotation and scale are kept. Refused with a
    /// warning when `aParent` is this transform, one of its descendants, or destroyed.
    void SetParent(Transform* aParent, bool aWorldPositionStays = true);
    Transform* Root() const;
    int ChildCount() const;
    /// Null when out of range.
    Transform* GetChild(int aIndex) const;
    /// The descendant at `aPath`: child names separated by '/'; null when none.
    Transform* Find(const std::string& aPath) const;
    bool IsChildOf(const Transform& aParent) const;
    /// Position among its siblings (or among its scene's roots).
    QV_PROPERTY int SiblingIndex() const;
    QV_PROPERTY void SiblingIndex(int aIndex);
    void DetachChildren();

private:
    friend class SceneObject;

    Vector3 mLocalPosition{0, 0, 0};
    Quaternion mLocalRotation{0, 0, 0, 1};
    Vector3 mLocalScale{1, 1, 1};
};

}  // namespace Engine
