#pragma once

#include <string>

#include "base/Markers.h"
#include "base/Vector3.h"

namespace Engine {

/// A rotation as a unit quaternion (x, y, z, w), copied by value.
///
/// The world is left-handed with +y up and +z forward, so a positive angle about an axis turns clockwise
/// when seen looking along that axis: a quarter turn about +y takes +z to +x. Euler angles are in degrees
/// and are applied about z first, then x, then y (Euler(x, y, z) = AngleAxis(y, Up) * AngleAxis(x, Right) *
/// AngleAxis(z, Forward)).
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    Quaternion() = default;
    Quaternion(float aX, float aY, float aZ, float aW) : x(aX), y(aY), z(aZ), w(aW) {}

    /// No rotation: (0, 0, 0, 1).
    static Quaternion Identity() { return {0, 0, 0, 1}; }

    /// The rotation by Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float aX, float aY, float aZ);
    static Quaternion Euler(const Vector3& aDegrees);
    /// aDegrees about aAxis (any non-zero length); identity for a zero axis.
    static Quaternion AngleAxis(float aDegrees, const Vector3& aAxis);
    /// The rotation that turns +z to aForward with +y as close to aUp as it can get. Identity when aForward
    /// is zero; when aForward is parallel to aUp the shortest turn from +z is used.
    static Quaternion LookRotation(const Vector3& aForward, const Vector3& aUp);
    /// LookRotation with +y as the up direction.
    static Quaternion LookRotation(const Vector3& aForward);
    /// The shortest rotation that turns aFrom's direction to aTo's; identity when either is zero.
    static Quaternion FromToRotation(const Vector3& aFrom, const Vector3& aTo);
    /// The opposite rotation (the conjugate; a is expected to be unit length).
    static Quaternion Inverse(const Quaternion& a);
    /// Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation along the shorter arc, t clamped to [0, 1]; faster than Slerp.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Turns aFrom towards aTo by at most aMaxDegrees, never past it.
    static Quaternion RotateTowards(const Quaternion& aFrom, const Quaternion& aTo, float aMaxDegrees);
    static float Dot(const Quaternion& a, const Quaternion& b);
    /// The angle in degrees, 0 to 180, of the rotation that takes a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// a scaled to unit length; identity when a is almost zero.
    static Quaternion Normalize(const Quaternion& a);
    /// The rotation b followed by a (a * b).
    static Quaternion Multiply(const Quaternion& a, const Quaternion& b);

    /// Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles) is this rotation.
    QV_PROPERTY Vector3 eulerAngles() const;
    QV_PROPERTY void eulerAngles(const Vector3& aDegrees);
    QV_PROPERTY Quaternion normalized() const;

    /// aPoint turned by this rotation.
    Vector3 Rotate(const Vector3& aPoint) const;
    /// The angle in degrees and the unit axis of this rotation; axis +x for the identity.
    void ToAngleAxis(float& aDegrees, Vector3& aAxis) const;
    void Set(float aX, float aY, float aZ, float aW);
    /// True when all components are equal, with no tolerance.
    bool Equals(const Quaternion& aOther) const;

    /// "(x, y, z, w)" with five decimals.
    std::string ToString() const;
    /// "(x, y, z, w)" with each component under a number format such as "F3"; empty means "F5".
    std::string ToString(const std::string& aFormat) const;
};

Quaternion operator*(const Quaternion& a, const Quaternion& b);
Vector3 operator*(const Quaternion& aRotation, const Vector3& aPoint);
/// The same rotation within the engine tolerance: Dot above 0.999999 (q and -q are different here).
bool operator==(const Quaternion& a, const Quaternion& b);

}  // namespace Engine
