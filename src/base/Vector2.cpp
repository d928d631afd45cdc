/*
 * Does the float arithmetic of 2D vectors. The operators forward to named static functions, and
 * functions such as MoveTowards and Reflect are in turn written with the operators, so a change to
 * Add or Multiply reaches them too. Of these functions only Set and the compound assignments
 * change a vector; the others return new values. Equality comes in two forms: Equals compares
 * exactly, operator== allows a small distance.
 */
#include "base/Vector2.h"

#include <algorithm>
#include <cmath>

#include "base/MathDetail.h"

namespace Engine {

float Vector2::magnitude() const { return std::sqrt(x * x + y * y); }
float Vector2::sqrMagnitude() const { return x * x + y * y; }
Vector2 Vector2::normalized() const { return Normalize(*this); }

void Vector2::Set(float aX, float aY) {
    x = aX;
    y = aY;
}

// A zero equals a negative zero here, and a vector holding NaN does not even equal itself.
bool Vector2::Equals(const Vector2& aOther) const { return x == aOther.x && y == aOther.y; }

Vector2 Vector2::Add(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
Vector2 Vector2::Subtract(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
Vector2 Vector2::Multiply(const Vector2& a, float aScale) { return {a.x * aScale, a.y * aScale}; }
Vector2 Vector2::Divide(const Vector2& a, float aDivisor) { return {a.x / aDivisor, a.y / aDivisor}; }
Vector2 Vector2::Negate(const Vector2& a) { return {-a.x, -a.y}; }
Vector2 Vector2::Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
float Vector2::Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
float Vector2::Magnitude(const Vector2& a) { return a.magnitude(); }
float Vector2::SqrMagnitude(const Vector2& a) { return a.sqrMagnitude(); }

// (3, 4) has length 5 and becomes (0.6, 0.8). The length test keeps tiny vectors from being
// divided by almost nothing; a NaN length fails it too and gives zero.
Vector2 Vector2::Normalize(const Vector2& a) {
    float length = a.magnitude();
    return length > MathDetail::kNormalizeEpsilon ? Divide(a, length) : Zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, MathDetail::Clamp01(t));
}

// With t outside [0, 1] the result runs on along the line: from (0, 0) to (2, 4), t = 1.5 gives
// (3, 6).
Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& aCurrent, const Vector2& aTarget, float aMaxDistanceDelta) {
    Vector2 delta = aTarget - aCurrent;
    float distance = delta.magnitude();
    // Returning aTarget itself makes the arrival exact, free of rounding. The zero test also
    // covers a negative step, which would otherwise divide by 0.
    if (distance == 0 || (aMaxDistanceDelta >= 0 && distance <= aMaxDistanceDelta)) return aTarget;
    // From (0, 0) to (3, 4) with step 2 the factor is 2 / 5, giving (1.2, 1.6). A negative step
    // moves away from the target.
    return aCurrent + delta * (aMaxDistanceDelta / distance);
}

Vector2 Vector2::ClampMagnitude(const Vector2& a, float aMaxLength) {
    float squared = a.sqrMagnitude();
    // Comparing squares saves the root for vectors that are short enough, and returns a zero
    // vector before the division below.
    if (squared <= aMaxLength * aMaxLength) return a;
    return a * (aMaxLength / std::sqrt(squared));
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

// (1, -1) on normal (0, 1) has dot -1, so (0, -2) is subtracted and (1, 1) results.
Vector2 Vector2::Reflect(const Vector2& aDirection, const Vector2& aNormal) {
    return aDirection - aNormal * (2 * Dot(aDirection, aNormal));
}

Vector2 Vector2::Perpendicular(const Vector2& a) { return {-a.y, a.x}; }

float Vector2::Angle(const Vector2& aFrom, const Vector2& aTo) {
    return MathDetail::AngleBetween(Dot(aFrom, aTo), aFrom.sqrMagnitude() * aTo.sqrMagnitude());
}

float Vector2::SignedAngle(const Vector2& aFrom, const Vector2& aTo) {
    float angle = Angle(aFrom, aTo);
    // The sign is that of the 2D cross product: (1, 0) to (0, 1) gives 90, the reverse -90.
    // Opposite directions have cross product 0 and so give +180.
    return aFrom.x * aTo.y - aFrom.y * aTo.x < 0 ? -angle : angle;
}

bool Vector2::Approximately(const Vector2& a, const Vector2& b) { return a == b; }

std::string Vector2::ToString() const { return ToString(std::string()); }

std::string Vector2::ToString(const std::string& aFormat) const {
    return MathDetail::Components("(", {x, y}, aFormat, "F2");
}

Vector2& Vector2::operator+=(const Vector2& aOther) { return *this = *this + aOther; }
Vector2& Vector2::operator-=(const Vector2& aOther) { return *this = *this - aOther; }
Vector2& Vector2::operator*=(float aScale) { return *this = *this * aScale; }
Vector2& Vector2::operator/=(float aDivisor) { return *this = *this / aDivisor; }

Vector2 operator+(const Vector2& a, const Vector2& b) { return Vector2::Add(a, b); }
Vector2 operator-(const Vector2& a, const Vector2& b) { return Vector2::Subtract(a, b); }
Vector2 operator-(const Vector2& a) { return Vector2::Negate(a); }
Vector2 operator*(const Vector2& a, float aScale) { return Vector2::Multiply(a, aScale); }
Vector2 operator*(float aScale, const Vector2& a) { return Vector2::Multiply(a, aScale); }
// Component by component, not a dot product: (2, 3) * (4, 5) is (8, 15).
Vector2 operator*(const Vector2& a, const Vector2& b) { return Vector2::Scale(a, b); }
Vector2 operator/(const Vector2& a, float aDivisor) { return Vector2::Divide(a, aDivisor); }
bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < MathDetail::kEqualSqrDistance; }

}  // namespace Engine
