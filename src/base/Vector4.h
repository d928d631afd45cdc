#pragma once

#include <string>

#include "base/Markers.h"
#include "base/Vector3.h"

namespace Engine {

/// A 4D vector (homogeneous points, shader parameters), copied by value.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    Vector4() = default;
    Vector4(float aX, float aY, float aZ, float aW) : x(aX), y(aY), z(aZ), w(aW) {}

    static Vector4 Zero() { return {0, 0, 0, 0}; }
    static Vector4 One() { return {1, 1, 1, 1}; }
    /// (aPoint, 1): a point for a 4x4 transform.
    static Vector4 FromPoint(const Vector3& aPoint);
    /// (aDirection, 0): a direction for a 4x4 transform.
    static Vector4 FromDirection(const Vector3& aDirection);

    QV_PROPERTY float magnitude() const;
    QV_PROPERTY float sqrMagnitude() const;
    /// This vector scaled to length 1; zero when the length is 1e-5 or less.
    QV_PROPERTY Vector4 normalized() const;
    /// (x, y, z), dropping w.
    QV_PROPERTY Vector3 xyz() const;

    void Set(float aX, float aY, float aZ, float aW);
    /// True when all components are equal, with no tolerance.
    bool Equals(const Vector4& aOther) const;

    static Vector4 Add(const Vector4& a, const Vector4& b);
    static Vector4 Subtract(const Vector4& a, const Vector4& b);
    static Vector4 Multiply(const Vector4& a, float aScale);
    /// Precondition: aDivisor is not 0.
    static Vector4 Divide(const Vector4& a, float aDivisor);
    static Vector4 Negate(const Vector4& a);
    /// Component by component product.
    static Vector4 Scale(const Vector4& a, const Vector4& b);
    static float Dot(const Vector4& a, const Vector4& b);
    static float Magnitude(const Vector4& a);
    static float SqrMagnitude(const Vector4& a);
    static Vector4 Normalize(const Vector4& a);
    static float Distance(const Vector4& a, const Vector4& b);
    /// a + (b - a) * t with t clamped to [0, 1].
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    /// Moves from aCurrent towards aTarget by at most aMaxDistanceDelta, never past it.
    static Vector4 MoveTowards(const Vector4& aCurrent, const Vector4& aTarget, float aMaxDistanceDelta);
    static Vector4 Min(const Vector4& a, const Vector4& b);
    static Vector4 Max(const Vector4& a, const Vector4& b);
    /// a projected on the line along aOnNormal (any length); zero when aOnNormal is almost zero.
    static Vector4 Project(const Vector4& a, const Vector4& aOnNormal);
    /// Equality within the engine tolerance: squared distance below 1e-10.
    static bool Approximately(const Vector4& a, const Vector4& b);

    /// "(x, y, z, w)" with two decimals.
    std::string ToString() const;
    /// "(x, y, z, w)" with each component under a number format such as "F3"; empty means "F2".
    std::string ToString(const std::string& aFormat) const;

    Vector4& operator+=(const Vector4& aOther);
    Vector4& operator-=(const Vector4& aOther);
    Vector4& operator*=(float aScale);
    Vector4& operator/=(float aDivisor);
};

Vector4 operator+(const Vector4& a, const Vector4& b);
Vector4 operator-(const Vector4& a, const Vector4& b);
Vector4 operator-(const Vector4& a);
Vector4 operator*(const Vector4& a, float aScale);
Vector4 operator*(float aScale, const Vector4& a);
Vector4 operator/(const Vector4& a, float aDivisor);
/// Equal within the engine tolerance (squared distance below 1e-10); see Equals for the exact test.
bool operator==(const Vector4& a, const Vector4& b);

}  // namespace Engine
