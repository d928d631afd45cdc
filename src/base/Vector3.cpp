/*
 * Does the float arithmetic of 3D vectors, with the cross product, projections and angles that 3D
 * work needs. Operators pass to the static functions, which hold the component formulas; the
 * geometric functions combine those. Lengths all come from sqrMagnitude, and comparisons use the
 * squared value where the root can be spared. No state is kept between calls, so a result depends
 * on the arguments alone.
 */
#include "base/Vector3.h"

#include <algorithm>
#include <cmath>

#include "base/MathDetail.h"

namespace Engine {

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }
// The squares are floats, so a component beyond about 1.8e19 overflows to infinity, and magnitude
// with it.
float Vector3::sqrMagnitude() const { return x * x + y * y + z * z; }
Vector3 Vector3::normalized() const { return Normalize(*this); }

void Vector3::Set(float aX, float aY, float aZ) {
    x = aX;
    y = aY;
    z = aZ;
}

bool Vector3::Equals(const Vector3& aOther) const { return x == aOther.x && y == aOther.y && z == aOther.z; }

Vector3 Vector3::Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 Vector3::Subtract(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 Vector3::Multiply(const Vector3& a, float aScale) { return {a.x * aScale, a.y * aScale, a.z * aScale}; }
Vector3 Vector3::Divide(const Vector3& a, float aDivisor) { return {a.x / aDivisor, a.y / aDivisor, a.z / aDivisor}; }
Vector3 Vector3::Negate(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
Vector3 Vector3::Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
float Vector3::Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The order of the arguments matters: swapping them negates the result. Parallel vectors give
// zero, and the length grows with both inputs, so the result is a unit vector only for
// perpendicular unit inputs.
Vector3 Vector3::Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Magnitude(const Vector3& a) { return a.magnitude(); }
float Vector3::SqrMagnitude(const Vector3& a) { return a.sqrMagnitude(); }

// Callers get either a vector of length about 1 or exact zero, never a division by 0.
Vector3 Vector3::Normalize(const Vector3& a) {
    float length = a.magnitude();
    return length > MathDetail::kNormalizeEpsilon ? Divide(a, length) : Zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

// Clamping first means t = -1 gives a, and t = 2 gives b up to rounding.
Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, MathDetail::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& aCurrent, const Vector3& aTarget, float aMaxDistanceDelta) {
    Vector3 delta = aTarget - aCurrent;
    float distance = delta.magnitude();
    // A step that reaches the target returns it unchanged, so repeated calls settle on it instead
    // of swinging around it. A negative step skips the second test, which is why zero distance is
    // tested apart.
    if (distance == 0 || (aMaxDistanceDelta >= 0 && distance <= aMaxDistanceDelta)) return aTarget;
    return aCurrent + delta * (aMaxDistanceDelta / distance);
}

Vector3 Vector3::ClampMagnitude(const Vector3& a, float aMaxLength) {
    float squared = a.sqrMagnitude();
    if (squared <= aMaxLength * aMaxLength) return a;
    // (0, 3, 4) with limit 2.5 has square 25 against 6.25, so it is scaled by 2.5 / 5 to (0, 1.5,
    // 2).
    return a * (aMaxLength / std::sqrt(squared));
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::Project(const Vector3& a, const Vector3& aOnNormal) {
    float squared = aOnNormal.sqrMagnitude();
    // The limit is on the squared length, so it stands for a length of about 3.2e-8.
    if (squared < 1e-15f) return Zero();
    // Dividing by the squared length makes up for a normal of any length without a root: (2, 3, 0)
    // on (0, 2, 0) gives 6 / 4 = 1.5, hence (0, 3, 0).
    return aOnNormal * (Dot(a, aOnNormal) / squared);
}

// When the normal is almost zero, Project returns zero and a comes back unchanged.
Vector3 Vector3::ProjectOnPlane(const Vector3& a, const Vector3& aPlaneNormal) { return a - Project(a, aPlaneNormal); }

// The normal enters twice, in the dot product and as the factor, so one of length 2 would make the
// correction four times too large.
Vector3 Vector3::Reflect(const Vector3& aDirection, const Vector3& aNormal) {
    return aDirection - aNormal * (2 * Dot(aDirection, aNormal));
}

float Vector3::Angle(const Vector3& aFrom, const Vector3& aTo) {
    return MathDetail::AngleBetween(Dot(aFrom, aTo), aFrom.sqrMagnitude() * aTo.sqrMagnitude());
}

float Vector3::SignedAngle(const Vector3& aFrom, const Vector3& aTo, const Vector3& aAxis) {
    float angle = Angle(aFrom, aTo);
    // The axis only picks the sign; the angle is not measured in the plane across it. About Up,
    // Forward to Right gives 90 and Right to Forward -90. An axis at right angles to the cross
    // product leaves the angle positive.
    return Dot(aAxis, Cross(aFrom, aTo)) < 0 ? -angle : angle;
}

bool Vector3::Approximately(const Vector3& a, const Vector3& b) { return a == b; }

std::string Vector3::ToString() const { return ToString(std::string()); }

std::string Vector3::ToString(const std::string& aFormat) const {
    return MathDetail::Components("(", {x, y, z}, aFormat, "F2");
}

// The sum is complete before it is assigned, so adding a vector to itself works.
Vector3& Vector3::operator+=(const Vector3& aOther) { return *this = *this + aOther; }
Vector3& Vector3::operator-=(const Vector3& aOther) { return *this = *this - aOther; }
Vector3& Vector3::operator*=(float aScale) { return *this = *this * aScale; }
Vector3& Vector3::operator/=(float aDivisor) { return *this = *this / aDivisor; }

Vector3 operator+(const Vector3& a, const Vector3& b) { return Vector3::Add(a, b); }
Vector3 operator-(const Vector3& a, const Vector3& b) { return Vector3::Subtract(a, b); }
Vector3 operator-(const Vector3& a) { return Vector3::Negate(a); }
Vector3 operator*(const Vector3& a, float aScale) { return Vector3::Multiply(a, aScale); }
Vector3 operator*(float aScale, const Vector3& a) { return Vector3::Multiply(a, aScale); }
Vector3 operator/(const Vector3& a, float aDivisor) { return Vector3::Divide(a, aDivisor); }
// Not transitive: a may equal b and b equal c while a and c are too far apart. A NaN component
// makes the test false.
bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < MathDetail::kEqualSqrDistance; }

}  // namespace Engine
