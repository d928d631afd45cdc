/*
 * Checks vectors of two, three and four components against values worked out by hand. operator==
 * forgives tiny differences while Equals does not, so Equals serves where the arithmetic is exact,
 * and Near or an explicit tolerance where rounding may enter.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "base/Vector4.h"

namespace Engine {
namespace {

TEST(Vector, EqualityToleratesOnlyTinyDifferences) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.0001f));
    // Floats near 3 are about 2.4e-7 apart, so 3.000001f is a distinct value, which Equals notices
    // and operator== forgives.
    EXPECT_FALSE(Vector3(1, 2, 3).Equals(Vector3(1, 2, 3.000001f)));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1.000001f, 2));
    EXPECT_FALSE(Vector2(1, 2) == Vector2(1.0001f, 2));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) != Vector4(1, 2, 3, 4.001f));
}

TEST(Vector, CrossFollowsTheLeftHandedAxes) {
    // The operands follow the cycle x, y, z, and the product is the axis that comes next; swapping
    // them would flip its sign.
    EXPECT_TRUE(Vector3::Cross(Vector3::Up(), Vector3::Forward()).Equals(Vector3::Right()));
    EXPECT_TRUE(Vector3::Cross(Vector3::Forward(), Vector3::Right()).Equals(Vector3::Up()));
    EXPECT_TRUE(Vector3::Cross(Vector3::Right(), Vector3::Up()).Equals(Vector3::Forward()));
}

TEST(Vector, LengthsAndNormalisation) {
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).magnitude(), 7);
    EXPECT_FLOAT_EQ(Vector3::SqrMagnitude({2, 3, 6}), 49);
    EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5);
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2);
    EXPECT_TRUE(Near(Vector3(0, 3, 4).normalized(), {0, 0.6f, 0.8f}));
    // A length of 1e-6 counts as zero, so the result is the zero vector and not a unit vector made
    // mostly of noise.
    EXPECT_TRUE(Vector3::Normalize({1e-6f, 0, 0}).Equals(Vector3::Zero()));
    EXPECT_TRUE(Vector2::Normalize({0, 0}).Equals(Vector2::Zero()));
}

TEST(Vector, InterpolationAndStepping) {
    Vector3 a(0, 0, 0);
    Vector3 b(10, 20, 30);
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.25f), {2.5f, 5, 7.5f}));
    // Lerp limits its factor to 0 and 1, so 2 gives b and -1 gives a; LerpUnclamped goes on past
    // b.
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 2), b));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, -1), a));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 2), {20, 40, 60}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3}));
    // A step longer than the remaining distance ends on the target and does not overshoot.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), {0, 0, 10}));
    // The length 50 is cut to 5 by scaling each component by 0.1; the shorter vector below is left
    // as it is.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 3, 4}, 50), {0, 3, 4}));
    // The target is 5 away, so a step of 2.5 covers half of (3, 4).
    Vector2 step = Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f);
    EXPECT_FLOAT_EQ(step.x, 1.5f);
    EXPECT_FLOAT_EQ(step.y, 2);
}

TEST(Vector, ProjectionReflectionAndAngles) {
    // The length of the second vector cancels out: the dot product 8 divided by the squared length
    // 4 gives 2, and 2 * (0, 2, 0) = (0, 4, 0). ProjectOnPlane returns the rest, (3, 0, 5).
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, Vector3::Zero()), Vector3::Zero()));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), {1, 0, 1}), 45, 1e-4);
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Back()), 180, 1e-4);
    // A zero vector has no direction; the angle is defined as 0 and must not become NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0);
    // A positive turn about +y takes +z to +x.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90, 1e-4);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90, 1e-4);
    // In two dimensions a turn from +x to +y is positive.
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90, 1e-4);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90, 1e-4);
    EXPECT_TRUE(Vector2::Perpendicular({1, 0}).Equals({0, 1}));
}

TEST(Vector, ComponentWiseHelpers) {
    EXPECT_TRUE(Vector3::Min({1, 5, 3}, {4, 2, 6}).Equals({1, 2, 3}));
    EXPECT_TRUE(Vector3::Max({1, 5, 3}, {4, 2, 6}).Equals({4, 5, 6}));
    EXPECT_TRUE(Vector3::Scale({1, 2, 3}, {4, 5, 6}).Equals({4, 10, 18}));
    EXPECT_TRUE(Vector4::Scale({1, 2, 3, 4}, {2, 2, 2, 2}).Equals({2, 4, 6, 8}));
    EXPECT_FLOAT_EQ(Vector4::Dot({1, 2, 3, 4}, {4, 3, 2, 1}), 20);
    EXPECT_TRUE(Vector3::Add({1, 2, 3}, {1, 1, 1}).Equals(Vector3(1, 2, 3) + Vector3::One()));
}

TEST(Vector, TextForms) {
    EXPECT_EQ(Vector2(1, -2.5f).ToString(), "(1.00, -2.50)");
    EXPECT_EQ(Vector3(1, 2, 3).ToString("F0"), "(1, 2, 3)");
    // 0.125 is exact in binary and so a true tie. It is rounded away from zero to 0.13, where
    // rounding ties to even would print 0.12.
    EXPECT_EQ(Vector4(0.125f, 0, 0, 1).ToString(), "(0.13, 0.00, 0.00, 1.00)");
}

}  // namespace
}  // namespace Engine
