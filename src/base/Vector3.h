#pragma once

#include <string>

#include "base/Markers.h"

namespace Engine {

/// A 3D vector or point, copied by value. The world is left-handed: +x right, +y up, +z forward.
/// Lengths are in the caller's units, angles in degrees.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    Vector3() = default;
    Vector3(float aX, float aY, float aZ) : x(aX), y(aY), z(aZ) {}

    /// (0, 0, 0), (1, 1, 1) and the six unit axes.
    static Vector3 Zero() { return {0, 0, 0}; }
    static Vector3 One() { return {1, 1, 1}; }
    static Vector3 Up() { return {0, 1, 0}; }
    static Vector3 Down() { return {0, -1, 0}; }
    static Vector3 Left() { return {-1, 0, 0}; }
    static Vector3 Right() { return {1, 0, 0}; }
    static Vector3 Forward() { return {0, 0, 1}; }
    static Vector3 Back() { return {0, 0, -1}; }

    QV_PROPERTY float magnitude() const;
    QV_PROPERTY float sqrMagnitude() const;
    /// This vector scaled to length 1; zero when the length is 1e-5 or less.
    QV_PROPERTY Vector3 normalized() const;

    void Set(float aX, float aY, float aZ);
    /// True when all components are equal, with no tolerance.
    bool Equals(const Vector3& aOther) const;

    static Vector3 Add(const Vector3& a, const Vector3& b);
    static Vector3 Subtract(const Vector3& a, const Vector3& b);
    static Vector3 Multiply(const Vector3& a, float aScale);
    /// Precondition: aDivisor is not 0 (the result is infinite or NaN otherwise).
    static Vector3 Divide(const Vector3& a, float aDivisor);
    static Vector3 Negate(const Vector3& a);
    /// Component by component product.
    static Vector3 Scale(const Vector3& a, const Vector3& b);
    static float Dot(const Vector3& a, const Vector3& b);
    /// a × b; in this left-handed world Cross(Up, Forward) is Right.
    static Vector3 Cross(const Vector3& a, const Vector3& b);
    static float Magnitude(const Vector3& a);
    static float SqrMagnitude(const Vector3& a);
    static Vector3 Normalize(const Vector3& a);
    static float Distance(const Vector3& a, const Vector3& b);
    /// a + (b - a) * t with t clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    /// Moves from aCurrent towards aTarget by at most aMaxDistanceDelta, never past it.
    static Vector3 MoveTowards(const Vector3& aCurrent, const Vector3& aTarget, float aMaxDistanceDelta);
    /// The vector shortened to aMaxLength when it is longer.
    static Vector3 ClampMagnitude(const Vector3& a, float aMaxLength);
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);
    /// a projected on the line along aOnNormal (any length); zero when aOnNormal is almost zero.
    static Vector3 Project(const Vector3& a, const Vector3& aOnNormal);
    /// a less its part along aPlaneNormal (any length).
    static Vector3 ProjectOnPlane(const Vector3& a, const Vector3& aPlaneNormal);
    /// aDirection mirrored on the plane whose normal is aNormal (a unit vector).
    static Vector3 Reflect(const Vector3& aDirection, const Vector3& aNormal);
    /// Unsigned angle between the two directions in degrees, 0 to 180; 0 when either is zero.
    static float Angle(const Vector3& aFrom, const Vector3& aTo);
    /// Angle from aFrom to aTo in degrees, -180 to 180, positive when it turns clockwise seen along aAxis
    /// (the sense of a positive rotation about aAxis).
    static float SignedAngle(const Vector3& aFrom, const Vector3& aTo, const Vector3& aAxis);
    /// Equality within the engine tolerance: squared distance below 1e-10.
    static bool Approximately(const Vector3& a, const Vector3& b);

    /// "(x, y, z)" with two decimals.
    std::string ToString() const;
    /// "(x, y, z)" with each component under a number format such as "F3"; empty means "F2".
    std::string ToString(const std::string& aFormat) const;

    Vector3& operator+=(const Vector3& aOther);
    Vector3& operator-=(const Vector3& aOther);
    Vector3& operator*=(float aScale);
    Vector3& operator/=(float aDivisor);
};

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a);
Vector3 operator*(const Vector3& a, float aScale);
Vector3 operator*(float aScale, const Vector3& a);
Vector3 operator/(const Vector3& a, float aDivisor);
/// Equal within the engine tolerance (squared distance below 1e-10); see Equals for the exact test.
bool operator==(const Vector3& a, const Vector3& b);

}  // namespace Engine
