#pragma once

#include <string>

#include "base/Markers.h"

namespace Engine {

/// A 2D vector or point, copied by value. Lengths are in the caller's units, angles in degrees.
struct Vector2 {
    float x = 0;
    float y = 0;

    Vector2() = default;
    Vector2(float aX, float aY) : x(aX), y(aY) {}

    /// (0, 0), (1, 1), (0, 1), (0, -1), (-1, 0), (1, 0).
    static Vector2 Zero() { return {0, 0}; }
    static Vector2 One() { return {1, 1}; }
    static Vector2 Up() { return {0, 1}; }
    static Vector2 Down() { return {0, -1}; }
    static Vector2 Left() { return {-1, 0}; }
    static Vector2 Right() { return {1, 0}; }

    QV_PROPERTY float magnitude() const;
    QV_PROPERTY float sqrMagnitude() const;
    /// This vector scaled to length 1; zero when the length is 1e-5 or less.
    QV_PROPERTY Vector2 normalized() const;

    void Set(float aX, float aY);
    /// True when both components are bit-for-bit equal in value (no tolerance).
    bool Equals(const Vector2& aOther) const;

    static Vector2 Add(const Vector2& a, const Vector2& b);
    static Vector2 Subtract(const Vector2& a, const Vector2& b);
    static Vector2 Multiply(const Vector2& a, float aScale);
    /// Precondition: aDivisor is not 0 (the result is infinite or NaN otherwise).
    static Vector2 Divide(const Vector2& a, float aDivisor);
    static Vector2 Negate(const Vector2& a);
    /// Component by component product.
    static Vector2 Scale(const Vector2& a, const Vector2& b);
    static float Dot(const Vector2& a, const Vector2& b);
    static float Magnitude(const Vector2& a);
    static float SqrMagnitude(const Vector2& a);
    static Vector2 Normalize(const Vector2& a);
    static float Distance(const Vector2& a, const Vector2& b);
    /// a + (b - a) * t with t clamped to [0, 1].
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    /// Moves from aCurrent towards aTarget by at most aMaxDistanceDelta, never past it.
    static Vector2 MoveTowards(const Vector2& aCurrent, const Vector2& aTarget, float aMaxDistanceDelta);
    /// The vector shortened to aMaxLength when it is longer.
    static Vector2 ClampMagnitude(const Vector2& a, float aMaxLength);
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);
    /// aDirection mirrored on the line whose normal is aNormal (a unit vector).
    static Vector2 Reflect(const Vector2& aDirection, const Vector2& aNormal);
    /// The vector turned a quarter turn counter-clockwise: (-y, x).
    static Vector2 Perpendicular(const Vector2& a);
    /// Unsigned angle between the two directions in degrees, 0 to 180; 0 when either is zero.
    static float Angle(const Vector2& aFrom, const Vector2& aTo);
    /// Angle from aFrom to aTo in degrees, -180 to 180, positive counter-clockwise.
    static float SignedAngle(const Vector2& aFrom, const Vector2& aTo);
    /// Equality within the engine tolerance: squared distance below 1e-10.
    static bool Approximately(const Vector2& a, const Vector2& b);

    /// "(x, y)" with two decimals.
    std::string ToString() const;
    /// "(x, y)" with each component under a number format such as "F3"; empty means "F2".
    std::string ToString(const std::string& aFormat) const;

    Vector2& operator+=(const Vector2& aOther);
    Vector2& operator-=(const Vector2& aOther);
    Vector2& operator*=(float aScale);
    Vector2& operator/=(float aDivisor);
};

Vector2 operator+(const Vector2& a, const Vector2& b);
Vector2 operator-(const Vector2& a, const Vector2& b);
Vector2 operator-(const Vector2& a);
Vector2 operator*(const Vector2& a, float aScale);
Vector2 operator*(float aScale, const Vector2& a);
Vector2 operator*(const Vector2& a, const Vector2& b);
Vector2 operator/(const Vector2& a, float aDivisor);
/// Equal within the engine tolerance (squared distance below 1e-10); see Equals for the exact test.
bool operator==(const Vector2& a, const Vector2& b);

}  // namespace Engine
