/*
 * Does the float arithmetic of 4D vectors and converts to and from 3D ones. All four components
 * are treated alike: w counts in lengths, dot products, distances and equality, and is scaled and
 * interpolated like the others. The operators forward to the static functions, and sqrMagnitude
 * goes through Dot, so lengths and projections rest on one formula.
 */
#include "base/Vector4.h"

#include <algorithm>
#include <cmath>

#include "base/MathDetail.h"

namespace Engine {

// With w = 1 for points and 0 for directions, the arithmetic stays consistent: point minus point
// has w 0, and point plus direction keeps w 1.
Vector4 Vector4::FromPoint(const Vector3& aPoint) { return {aPoint.x, aPoint.y, aPoint.z, 1}; }
Vector4 Vector4::FromDirection(const Vector3& aDirection) { return {aDirection.x, aDirection.y, aDirection.z, 0}; }

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }
// Because w is included, the point (3, 4, 0) with w 1 has squared length 26, not 25. Take xyz
// first for the 3D length.
float Vector4::sqrMagnitude() const { return Dot(*this, *this); }
Vector4 Vector4::normalized() const { return Normalize(*this); }
// There is no division by w: (2, 4, 6, 2) gives (2, 4, 6).
Vector3 Vector4::xyz() const { return {x, y, z}; }

void Vector4::Set(float aX, float aY, float aZ, float aW) {
    x = aX;
    y = aY;
    z = aZ;
    w = aW;
}

bool Vector4::Equals(const Vector4& aOther) const {
    return x == aOther.x && y == aOther.y && z == aOther.z && w == aOther.w;
}

Vector4 Vector4::Add(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector4 Vector4::Subtract(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Vector4 Vector4::Multiply(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
Vector4 Vector4::Divide(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
Vector4 Vector4::Negate(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
Vector4 Vector4::Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
float Vector4::Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
float Vector4::Magnitude(const Vector4& a) { return a.magnitude(); }
float Vector4::SqrMagnitude(const Vector4& a) { return a.sqrMagnitude(); }

// Divides by the 4D length, w included, so this is not the perspective divide and a point does not
// keep w 1.
Vector4 Vector4::Normalize(const Vector4& a) {
    float length = a.magnitude();
    return length > MathDetail::kNormalizeEpsilon ? Divide(a, length) : Zero();
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, MathDetail::Clamp01(t));
}

// Between two points w stays 1, since the difference in w is 0. Between a point and a direction it
// passes through the values in between.
Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

Vector4 Vector4::MoveTowards(const Vector4& aCurrent, const Vector4& aTarget, float aMaxDistanceDelta) {
    Vector4 delta = aTarget - aCurrent;
    float distance = delta.magnitude();
    // The distance is never 0 past this line, so the division below is defined. The step limit is
    // on the 4D distance, so a change in w uses up part of it.
    if (distance == 0 || (aMaxDistanceDelta >= 0 && distance <= aMaxDistanceDelta)) return aTarget;
    // From (0, 0, 0, 0) to (2, 2, 2, 2) the distance is 4; step 1 gives the factor 0.25 and (0.5,
    // 0.5, 0.5, 0.5).
    return aCurrent + delta * (aMaxDistanceDelta / distance);
}

// Chosen for each component on its own, so the result may be neither input: (1, 5, 0, 0) and (3,
// 2, 0, 0) give (1, 2, 0, 0).
Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& aOnNormal) {
    float squared = aOnNormal.sqrMagnitude();
    if (squared < 1e-15f) return Zero();
    // (1, 2, 3, 4) on (0, 0, 0, 2) gives 8 / 4 = 2, hence (0, 0, 0, 4).
    return aOnNormal * (Dot(a, aOnNormal) / squared);
}

bool Vector4::Approximately(const Vector4& a, const Vector4& b) { return a == b; }

std::string Vector4::ToString() const { return ToString(std::string()); }

std::string Vector4::ToString(const std::string& aFormat) const {
    return MathDetail::Components("(", {x, y, z, w}, aFormat, "F2");
}

Vector4& Vector4::operator+=(const Vector4& aOther) { return *this = *this + aOther; }
Vector4& Vector4::operator-=(const Vector4& aOther) { return *this = *this - aOther; }
Vector4& Vector4::operator*=(float aScale) { return *this = *this * aScale; }
Vector4& Vector4::operator/=(float aDivisor) { return *this = *this / aDivisor; }

Vector4 operator+(const Vector4& a, const Vector4& b) { return Vector4::Add(a, b); }
Vector4 operator-(const Vector4& a, const Vector4& b) { return Vector4::Subtract(a, b); }
Vector4 operator-(const Vector4& a) { return Vector4::Negate(a); }
Vector4 operator*(const Vector4& a, float aScale) { return Vector4::Multiply(a, aScale); }
Vector4 operator*(float aScale, const Vector4& a) { return Vector4::Multiply(a, aScale); }
Vector4 operator/(const Vector4& a, float aDivisor) { return Vector4::Divide(a, aDivisor); }
// A point and a direction with the same x, y and z are unequal, as their w differs by 1.
bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < MathDetail::kEqualSqrDistance; }

}  // namespace Engine
