/*
 * Checks quaternions against rotation matrices built here from sines and cosines, and against
 * turns whose outcome is known by hand. The tests for building from Euler angles, reading the
 * angles back and inverting share kEulerCases. Angles are in degrees. Rotations are compared
 * through SameRotation or by the vectors they turn, because q and -q mean the same rotation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "base/Quaternion.h"

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Rows of a 3x3 rotation, built from sines and cosines without the library.
struct Rotation3 {
    float m[3][3];

    Vector3 operator*(const Vector3& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Rotation3 operator*(const Rotation3& o) const {
        // The braces zero the elements, which the loop below needs because it only adds to them.
        Rotation3 r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * o.m[k][j];
        return r;
    }
};

Rotation3 AboutX(float aDegrees) {
    float c = std::cos(aDegrees * kPi / 180), s = std::sin(aDegrees * kPi / 180);
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}
Rotation3 AboutY(float aDegrees) {
    float c = std::cos(aDegrees * kPi / 180), s = std::sin(aDegrees * kPi / 180);
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
Rotation3 AboutZ(float aDegrees) {
    float c = std::cos(aDegrees * kPi / 180), s = std::sin(aDegrees * kPi / 180);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

struct EulerCase {
    float x, y, z;
};
// x stays strictly between -90 and 90, since beyond that another triple describes the same
// rotation and the angles could not be compared after reading back: (100, 0, 0) equals (80, 180,
// 180). The case with 89 comes close to that limit.
const EulerCase kEulerCases[] = {
    {0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {-35, 150, 80}, {60, -120, 200}, {89, 10, -10},
};

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Vector3 probes[] = {Vector3::Right(), Vector3::Up(), Vector3::Forward(), {1, -2, 3}};
    for (const auto& c : kEulerCases) {
        // The rightmost matrix meets the vector first, which gives the order z, x, y.
        Rotation3 expected = AboutY(c.y) * AboutX(c.x) * AboutZ(c.z);
        Quaternion q = Quaternion::Euler(c.x, c.y, c.z);
        for (const auto& p : probes) {
            EXPECT_TRUE(Near(q * p, expected * p, 1e-4f)) << c.x << ", " << c.y << ", " << c.z;
        }
    }
}

TEST(Quaternion, QuarterTurnsAboutEachAxis) {
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up()));
    // The length of the axis does not matter, and the zero axis below, which has no direction,
    // gives the identity.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::Zero()), Quaternion::Identity()));
}

TEST(Quaternion, EulerAnglesReadBackTheAnglesInZeroTo360) {
    for (const auto& c : kEulerCases) {
        Vector3 angles = Quaternion::Euler(c.x, c.y, c.z).eulerAngles();
        // fmod keeps the sign of its first argument, so one call is not enough: -35 stays -35,
        // becomes 325 after the addition, and the second fmod leaves it there. For 30 the sum is
        // 390, which the second call brings back to 30.
        auto wrap = [](float d) { return std::fmod(std::fmod(d, 360.0f) + 360.0f, 360.0f); };
        Vector3 expected(wrap(c.x), wrap(c.y), wrap(c.z));
        for (float* a : {&angles.x, &angles.y, &angles.z}) {
            // Rounding can turn an angle of 0 into one just under 360. Shifting it to just under 0
            // lets it be compared with the expected 0.
            if (*a > 359.99f) *a -= 360;
        }
        EXPECT_TRUE(Near(angles, expected, 2e-3f)) << c.x << ", " << c.y << ", " << c.z;
    }
    // Looking straight down only y - z is defined; the angles must still rebuild the rotation.
    Quaternion down = Quaternion::Euler(90, 30, 20);
    Vector3 angles = down.eulerAngles();
    EXPECT_NEAR(angles.x, 90, 0.1);
    // The angles are not compared one by one, since (90, 30, 20) and (90, 10, 0) are the same
    // rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), down));
    Quaternion set;
    set.eulerAngles({0, 90, 0});
    EXPECT_TRUE(SameRotation(set, Quaternion::Euler(0, 90, 0)));
}

TEST(Quaternion, InverseUndoesTheRotation) {
    for (const auto& c : kEulerCases) {
        Quaternion q = Quaternion::Euler(c.x, c.y, c.z);
        EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity()));
        EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}, 1e-4f));
    }
}

// The two rotations are 90 degrees apart about y, from 10 to 100, so halfway is 55. Slerp clamps
// its factor, which makes 7 act like 1, while SlerpUnclamped carries on to 10 + 2 * 90 = 190.
TEST(Quaternion, InterpolationEndpointsAndMidpoint) {
    Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 100, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 7), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 190, 0)));
    // Lerp and Slerp agree at the midpoint by symmetry; at other factors between the ends they may
    // differ.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0)));
    // The shorter arc is taken even when the second rotation has the opposite sign.
    Quaternion negated(-b.x, -b.y, -b.z, -b.w);
    // The long way round would cover -270 degrees, and its middle would be at -125 instead of 55.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negated, 0.5f), Quaternion::Euler(0, 55, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negated, 0.5f), Quaternion::Euler(0, 55, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 40, 0)));
    // A step larger than the remaining 90 degrees stops at the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 300), b));
}

TEST(Quaternion, AnglesAndAxes) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3);
    // The angle is very sensitive where the dot product is near 1: one float step below 1 already
    // means about 0.04 degrees. This tolerance leaves no room for such an error.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 10), Quaternion::Euler(0, 0, 10)), 0, 1e-6);
    float degrees = 0;
    Vector3 axis;
    Quaternion::AngleAxis(70, {0, 0, -2}).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 70, 1e-3);
    // The axis comes back with unit length, so (0, 0, -2) is read as (0, 0, -1).
    EXPECT_TRUE(Near(axis, Vector3::Back()));
    EXPECT_TRUE(Quaternion::Euler(0, 0, 10) == Quaternion::Euler(0, 0, 10.00001f));
    EXPECT_FALSE(Quaternion::Euler(0, 0, 10) == Quaternion::Euler(0, 0, 11));
}

TEST(Quaternion, LookAndFromToRotations) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite directions have no single shortest turn, as any perpendicular axis will do, and
    // their cross product is zero. The loop therefore checks only where the first vector lands,
    // not which quaternion was chosen. Lengths are ignored, as the second case shows.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()}, {{1, 2, 3}, {-3, 1, 0.5f}},           {Vector3::Up(), Vector3::Down()},
        {Vector3::Forward(), Vector3::Back()},  {Vector3::Right(), Vector3::Right()},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 1e-4f)) << c.from.ToString() << c.to.ToString();
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity()));
    Quaternion look = Quaternion::LookRotation({1, 0, 1}, Vector3::Up());
    EXPECT_TRUE(Near(look * Vector3::Forward(), Vector3(1, 0, 1).normalized()));
    EXPECT_TRUE(Near(look * Vector3::Up(), Vector3::Up()));
    // This up vector is at right angles to forward, so local up can match it exactly.
    Quaternion tilted = Quaternion::LookRotation(Vector3::Forward(), {1, 1, 0});
    EXPECT_TRUE(Near(tilted * Vector3::Up(), Vector3(1, 1, 0).normalized()));
    // Only the forward direction is checked, because looking along +y leaves the roll about it
    // open when up is +y as well.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
}

}  // namespace
}  // namespace Engine
