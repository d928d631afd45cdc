/*
 * Makes, blends and takes apart rotations, leaving products, inverses, slerp and matrix conversion
 * to glm and doing the remaining arithmetic by hand. Angles come in and go out in degrees and are
 * turned to radians next to the trigonometry. Results that rounding or blending may pull off unit
 * length pass through Normalize before they are returned. The clamped blends only limit t and then
 * call their unclamped twins, so a change to the blending belongs in the latter.
 */
#include "base/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "base/MathDetail.h"

namespace Engine {
namespace {

// The glm constructor is given w first, while this struct keeps w last; mixing up the two orders
// would give a different rotation without any error.
glm::quat ToGlm(const Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// Brings an angle into [0, 360). fmod keeps the sign, so -90 stays -90 and becomes 270. A tiny
// negative such as -1e-6 rounds to exactly 360 when 360 is added, which the last line turns into
// 0.
float WrapDegrees(float aDegrees) {
    float wrapped = std::fmod(aDegrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(float aX, float aY, float aZ) {
    return AngleAxis(aY, Vector3::Up()) * AngleAxis(aX, Vector3::Right()) * AngleAxis(aZ, Vector3::Forward());
}

Quaternion Quaternion::Euler(const Vector3& aDegrees) { return Euler(aDegrees.x, aDegrees.y, aDegrees.z); }

Quaternion Quaternion::AngleAxis(float aDegrees, const Vector3& aAxis) {
    Vector3 axis = aAxis.normalized();
    if (axis.sqrMagnitude() == 0) return Identity();
    // A quaternion stores half the angle: 90 degrees about +y gives half = 45 degrees and (0,
    // 0.7071, 0, 0.7071).
    float half = aDegrees * MathDetail::kDegToRad * 0.5f;
    float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& aForward, const Vector3& aUp) {
    Vector3 forward = aForward.normalized();
    if (forward.sqrMagnitude() == 0) return Identity();
    Vector3 right = Vector3::Cross(aUp, forward);
    // When aUp is zero or nearly parallel to forward, the cross product is too short to give a
    // direction, so the up hint is dropped.
    if (right.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward(), forward);
    right = right.normalized();
    // Forward and right are perpendicular unit vectors here, so up needs no normalising.
    Vector3 up = Vector3::Cross(forward, right);
    // The columns are where +x, +y and +z end up, which makes this the rotation matrix itself.
    glm::mat3 basis(ToGlm(right), ToGlm(up), ToGlm(forward));
    return Normalize(FromGlm(glm::quat_cast(basis)));
}

Quaternion Quaternion::LookRotation(const Vector3& aForward) { return LookRotation(aForward, Vector3::Up()); }

Quaternion Quaternion::FromToRotation(const Vector3& aFrom, const Vector3& aTo) {
    Vector3 from = aFrom.normalized();
    Vector3 to = aTo.normalized();
    if (from.sqrMagnitude() == 0 || to.sqrMagnitude() == 0) return Identity();
    float cosine = Vector3::Dot(from, to);
    if (cosine >= 1 - 1e-6f) return Identity();
    // For opposite directions the cross product vanishes and s below would be near zero. Any axis
    // perpendicular to from will do; +x is tried first, and +y when from lies along x.
    if (cosine <= -1 + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), from);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), from);
        return AngleAxis(180, axis);
    }
    Vector3 axis = Vector3::Cross(from, to);
    // s is twice the cosine of the half angle, so dividing the cross product (length sin) by it
    // leaves the axis times the sine of the half angle. From +z to +x: cosine 0, s = 1.4142,
    // result (0, 0.7071, 0, 0.7071).
    float s = std::sqrt((1 + cosine) * 2);
    return Normalize({axis.x / s, axis.y / s, axis.z / s, s * 0.5f});
}

Quaternion Quaternion::Inverse(const Quaternion& a) { return FromGlm(glm::inverse(ToGlm(a))); }

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, MathDetail::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // glm::slerp negates one end when the dot product is negative, which keeps to the shorter arc.
    // A t outside [0, 1] carries on past the ends.
    return Normalize(FromGlm(glm::slerp(ToGlm(a), ToGlm(b), t)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, MathDetail::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation, so b is flipped when it lies on the far side; otherwise the
    // blend would go the long way round.
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    return Normalize({a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                      a.w + (sign * b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(const Quaternion& aFrom, const Quaternion& aTo, float aMaxDegrees) {
    float angle = Angle(aFrom, aTo);
    // Avoids dividing by zero. With 90 degrees to go and a limit of 30, t is 1/3; with a limit of
    // 120, min holds t at 1.
    if (angle == 0) return aTo;
    return SlerpUnclamped(aFrom, aTo, std::min(1.0f, aMaxDegrees / angle));
}

float Quaternion::Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as one rotation, and min keeps rounding from pushing acos
    // out of its domain. Angles below about 0.16 degrees are reported as 0, so RotateTowards jumps
    // to its target there.
    float cosine = std::min(std::fabs(Dot(a, b)), 1.0f);
    return cosine > 1 - 1e-6f ? 0.0f : std::acos(cosine) * 2 * MathDetail::kRadToDeg;
}

Quaternion Quaternion::Normalize(const Quaternion& a) {
    float length = std::sqrt(Dot(a, a));
    if (length < 1e-20f) return Identity();
    return {a.x / length, a.y / length, a.z / length, a.w / length};
}

Quaternion Quaternion::Multiply(const Quaternion& a, const Quaternion& b) { return FromGlm(ToGlm(a) * ToGlm(b)); }

// With R = Ry * Rx * Rz: m12 = -sin x, m02 / m22 = tan y, m10 / m11 = tan z. At x = ±90 degrees only y ∓ z
// is defined; z is taken as 0 and y read from the first column.
Vector3 Quaternion::eulerAngles() const {
    // The matrix conversion assumes unit length, hence the Normalize first.
    glm::mat3 m = glm::mat3_cast(ToGlm(Normalize(*this)));
    // glm indexes the column first; this lambda lets the formulas read as row, column.
    auto at = [&](int aRow, int aColumn) { return m[aColumn][aRow]; };
    float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey;
    float ez;
    // The limit is reached about 0.26 degrees from straight up or down, where both atan2 arguments
    // get too small to give a steady angle.
    if (std::fabs(sinX) < 0.99999f) {
        ey = std::atan2(at(0, 2), at(2, 2));
        ez = std::atan2(at(1, 0), at(1, 1));
    } else {
        ey = std::atan2(-at(2, 0), at(0, 0));
        ez = 0;
    }
    return {WrapDegrees(ex * MathDetail::kRadToDeg), WrapDegrees(ey * MathDetail::kRadToDeg),
            WrapDegrees(ez * MathDetail::kRadToDeg)};
}

void Quaternion::eulerAngles(const Vector3& aDegrees) { *this = Euler(aDegrees); }

Quaternion Quaternion::normalized() const { return Normalize(*this); }

Vector3 Quaternion::Rotate(const Vector3& aPoint) const { return FromGlm(ToGlm(*this) * ToGlm(aPoint)); }

void Quaternion::ToAngleAxis(float& aDegrees, Vector3& aAxis) const {
    Quaternion q = Normalize(*this);
    // Picks the form with w >= 0, so the angle stays within 0 to 180: w = -0.7071 would read as
    // 270 degrees instead of 90 about the opposite axis.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    aDegrees = 2 * std::acos(std::min(q.w, 1.0f)) * MathDetail::kRadToDeg;
    // This is the sine of the half angle. Near zero the axis has no direction left to recover, so
    // +x stands in.
    float s = std::sqrt(std::max(0.0f, 1 - q.w * q.w));
    aAxis = s < 1e-6f ? Vector3::Right() : Vector3(q.x / s, q.y / s, q.z / s);
}

void Quaternion::Set(float aX, float aY, float aZ, float aW) {
    x = aX;
    y = aY;
    z = aZ;
    w = aW;
}

bool Quaternion::Equals(const Quaternion& aOther) const {
    return x == aOther.x && y == aOther.y && z == aOther.z && w == aOther.w;
}

std::string Quaternion::ToString() const { return ToString(std::string()); }

std::string Quaternion::ToString(const std::string& aFormat) const {
    return MathDetail::Components("(", {x, y, z, w}, aFormat, "F5");
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) { return Quaternion::Multiply(a, b); }
Vector3 operator*(const Quaternion& aRotation, const Vector3& aPoint) { return aRotation.Rotate(aPoint); }
bool operator==(const Quaternion& a, const Quaternion& b) { return Quaternion::Dot(a, b) > 1 - 1e-6f; }

}  // namespace Engine
