/*
 * Checks 4x4 matrices against results found another way: quaternion and vector arithmetic for TRS,
 * and points worked out by hand for projections and the view. Vectors stand to the right of the
 * matrix, so the right factor of a product acts first. View space looks along +z, and projected
 * depth runs from -1 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "base/Error.h"
#include "base/Matrix4x4.h"

namespace Engine {
namespace {

struct Placement {
    Vector3 translation;
    Vector3 euler;
    Vector3 scale;
};
// Every scale is positive. A zero would leave no inverse, and a mirrored axis could not be told
// apart from a rotation when lossyScale and rotation are read back.
const Placement kPlacements[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}},
    {{-5, 0.5f, 10}, {30, -45, 60}, {1, 3, 0.5f}},
    {{100, -20, 7}, {-80, 170, 5}, {0.25f, 4, 1}},
};

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {-2, 3, 0.5f}};
    for (const auto& c : kPlacements) {
        Quaternion rotation = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.translation, rotation, c.scale);
        for (const auto& p : points) {
            Vector3 expected = c.translation + rotation * Vector3::Scale(c.scale, p);
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f));
            EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f));
            // Directions are scaled and rotated but not moved, hence no translation in the
            // expected value.
            EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(c.scale, p), 1e-4f));
        }
        EXPECT_TRUE(Near(m.position(), c.translation));
        EXPECT_TRUE(Near(m.lossyScale(), c.scale, 1e-4f));
        EXPECT_TRUE(SameRotation(m.rotation(), rotation));
    }
}

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
    for (const auto& c : kPlacements) {
        Matrix4x4 m = Matrix4x4::TRS(c.translation, Quaternion::Euler(c.euler), c.scale);
        Matrix4x4 product = m.inverse() * m;
        for (int i = 0; i < 4; ++i) {
            // The comparisons become 1 or 0, so column 1 is expected to be (0, 1, 0, 0).
            // Parentheses are needed, because braces would refuse the narrowing from bool to
            // float.
            Vector4 expected(i == 0, i == 1, i == 2, i == 3);
            EXPECT_TRUE(Near(product.GetColumn(i), expected, 1e-4f));
        }
        // Rotation and translation leave the determinant alone, so it is the product of the
        // scales: 1 * 3 * 0.5 = 1.5 for the third placement.
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-3);
    }
    // A scale of 0 on y makes the determinant 0. Such a matrix has no inverse, and the zero matrix
    // is the agreed answer.
    EXPECT_TRUE(Matrix4x4::Inverse(Matrix4x4::Scale({1, 0, 1})).Equals(Matrix4x4::Zero()));
}

// The first digit of a field is its row and the second its column, in the order that Get and Set
// take them. Translate therefore fills m03, m13 and m23, which together form column 3.
TEST(Matrix4x4, FieldsAreStoredColumnByColumn) {
    Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
    EXPECT_EQ(m.m03, 7);
    EXPECT_EQ(m.m13, 8);
    EXPECT_EQ(m.m23, 9);
    EXPECT_TRUE(m.GetColumn(3).Equals({7, 8, 9, 1}));
    EXPECT_TRUE(m.GetRow(0).Equals({1, 0, 0, 7}));
    m.Set(2, 1, 5);
    EXPECT_EQ(m.m21, 5);
    EXPECT_EQ(m.Get(2, 1), 5);
    EXPECT_EQ(m.transpose().m12, 5);
    m.SetRow(3, {1, 2, 3, 4});
    EXPECT_TRUE(m.GetColumn(0).Equals({1, 0, 0, 1}));
    EXPECT_TRUE(Matrix4x4::Identity().isIdentity());
    EXPECT_FALSE(m.isIdentity());
    // Indices run from 0 to 3; one past either end throws.
    EXPECT_THROW(m.Get(4, 0), Error);
    EXPECT_THROW(m.SetColumn(-1, {}), Error);
}

TEST(Matrix4x4, ProductAppliesTheRightFactorFirst) {
    Matrix4x4 move = Matrix4x4::Translate({10, 0, 0});
    Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    // Forward (0, 0, 1) is turned to (1, 0, 0) and then moved to (11, 0, 0). In the other order it
    // is moved to (10, 0, 1) first and then turned to (1, 0, -10).
    EXPECT_TRUE(Near((move * turn).MultiplyPoint(Vector3::Forward()), {11, 0, 0}));
    EXPECT_TRUE(Near((turn * move).MultiplyPoint(Vector3::Forward()), {1, 0, -10}));
    // With w = 0 the translation column has no effect.
    EXPECT_TRUE(Near(move * Vector4(0, 0, 1, 0), {0, 0, 1, 0}));
}

TEST(Matrix4x4, PerspectiveMapsTheNearPlaneToMinusOneAndTheFarPlaneToOne) {
    float fov = 60;
    float aspect = 2;
    float nearPlane = 0.5f;
    float farPlane = 100;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
    // Half the view height at distance 1, about 0.577 here. At the far plane the upper right
    // corner is thus near (115.5, 57.7, 100), and it must land on (1, 1, 1).
    float halfHeight = std::tan(fov / 2 * 3.14159265f / 180);
    struct Case {
        Vector3 view;
        Vector3 ndc;
    };
    const Case cases[] = {
        {{0, 0, nearPlane}, {0, 0, -1}},
        {{0, 0, farPlane}, {0, 0, 1}},
        {{aspect * halfHeight * farPlane, halfHeight * farPlane, farPlane}, {1, 1, 1}},
        {{-aspect * halfHeight * nearPlane, -halfHeight * nearPlane, nearPlane}, {-1, -1, -1}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc, 1e-4f)) << c.view.ToString();
    // Depth grows with distance in front of the camera.
    EXPECT_LT(p.MultiplyPoint({0, 0, 2}).z, p.MultiplyPoint({0, 0, 3}).z);
}

TEST(Matrix4x4, OrthoMapsTheViewBoxToTheClipCube) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, 11}), {1, 1, 1}));
    // z = 6 lies halfway between the planes at 1 and 11, so it maps to 0.
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 6}), {0, 0, 0}));
}

TEST(Matrix4x4, LookAtViewPutsTheTargetStraightAhead) {
    Matrix4x4 view = Matrix4x4::LookAtView({0, 10, -10}, {0, 0, 0}, Vector3::Up());
    Vector3 target = view.MultiplyPoint({0, 0, 0});
    // The eye moves to the origin, so the target lies at its distance from the eye, sqrt(10² +
    // 10²), on the positive z axis.
    EXPECT_TRUE(Near(target, {0, 0, std::sqrt(200.0f)}, 1e-4f));
    EXPECT_GT(view.MultiplyPoint({1, 0, 0}).x, 0);  // world +x stays on the right
}

}  // namespace
}  // namespace Engine
