#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "host/core/LcgRandom.h"
#include "host/core/MathUtil.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Framework {
namespace {

using Engine::Vector2;
using Engine::Vector3;

TEST(MathUtil, PointInTriangleCountsEdgesButNotTheirLinesBeyondTheTriangle) {
    struct Case {
        float x, y;
        bool inside;
        const char* what;
    };
    // Triangle (0,0) (4,0) (0,4).
    const Case cases[] = {
        {1, 1, true, "inside"},
        {2, 0, true, "on edge p1-p2"},
        {2, 2, true, "on edge p2-p3"},
        {0, 2, true, "on edge p3-p1"},
        {0, 0, true, "corner"},
        {5, 0, false, "line of p1-p2, beyond p2"},
        {-1, 5, false, "line of p2-p3, beyond p3"},
        {5, -1, false, "line of p2-p3, beyond p2"},
        {0, -3, false, "line of p3-p1, beyond p1"},
        {3, 3, false, "outside"},
    };
    for (const Case& c : cases) EXPECT_EQ(MathUtil::IsPointInTriangle(c.x, c.y, 0, 0, 4, 0, 0, 4), c.inside) << c.what;
    // A flat triangle holds only the points of its span.
    EXPECT_TRUE(MathUtil::IsPointInTriangle(1, 1, 0, 0, 2, 2, 3, 3));
    EXPECT_FALSE(MathUtil::IsPointInTriangle(4, 4, 0, 0, 2, 2, 3, 3));
}

TEST(MathUtil, VectorAngleGrowsClockwiseAndKeepsItsEdgeValues) {
    struct Case {
        Vector2 from, to;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0}, {0, -1}, 90}, {{1, 0}, {0, 1}, 270}, {{1, 0}, {1, 0}, 0},   {{1, 0}, {-1, 0}, 180},
        {{1, 0}, {2, 0}, 360}, {{0, 0}, {1, 0}, 360}, {{1, 0}, {1, -1}, 45},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MathUtil::VectorAngle(c.from, c.to), c.degrees, 1e-3f) << c.to.x << "," << c.to.y;
}

TEST(MathUtil, CirclesMeetSegmentsAndFans) {
    EXPECT_TRUE(MathUtil::IsCircleIntersectLineSeg(5, 1, 1, 0, 0, 10, 0));
    EXPECT_FALSE(MathUtil::IsCircleIntersectLineSeg(5, 1.5f, 1, 0, 0, 10, 0));
    EXPECT_FALSE(MathUtil::IsCircleIntersectLineSeg(12, 0, 1, 0, 0, 10, 0)) << "beyond the end";
    EXPECT_TRUE(MathUtil::IsCircleIntersectLineSeg(0.5f, 0.5f, 1, 0, 0, 0, 0)) << "a point segment";
    EXPECT_FALSE(MathUtil::IsCircleIntersectLineSeg(2, 0, 1, 0, 0, 0, 0));

    // Fan of radius 10 along +x, opening a quarter turn.
    const float quarter = 3.14159265f / 2;
    EXPECT_TRUE(MathUtil::IsCircleIntersectFan(5, 0, 1, 0, 0, 10, 0, quarter));
    EXPECT_FALSE(MathUtil::IsCircleIntersectFan(-5, 0, 1, 0, 0, 10, 0, quarter)) << "behind the apex";
    EXPECT_FALSE(MathUtil::IsCircleIntersectFan(20, 0, 1, 0, 0, 10, 0, quarter)) << "past the radius";
    EXPECT_TRUE(MathUtil::IsCircleIntersectFan(3, 3.5f, 1, 0, 0, 10, 0, quarter)) << "touching an edge from outside";
    EXPECT_FALSE(MathUtil::IsCircleIntersectFan(0, 6, 1, 0, 0, 10, 0, quarter));
}

TEST(MathUtil, PolygonTestIsEvenOddOnTheGround) {
    const std::vector<Vector3> square{{0, 9, 0}, {4, 9, 0}, {4, -9, 4}, {0, 0, 4}};
    EXPECT_TRUE(MathUtil::PolygonContainsPointXZ(square, {2, 100, 2}));
    EXPECT_FALSE(MathUtil::PolygonContainsPointXZ(square, {5, 0, 2}));
    EXPECT_FALSE(MathUtil::PolygonContainsPointXZ({}, {0, 0, 0}));
    // A U shape: the notch is outside.
    const std::vector<Vector3> u{{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {2, 0, 3},
                                 {2, 0, 1}, {1, 0, 1}, {1, 0, 3}, {0, 0, 3}};
    EXPECT_FALSE(MathUtil::PolygonContainsPointXZ(u, {1.5f, 0, 2}));
    EXPECT_TRUE(MathUtil::PolygonContainsPointXZ(u, {2.5f, 0, 2}));
}

TEST(MathUtil, BitHelpersAndTheFastInverseRoot) {
    EXPECT_NEAR(MathUtil::InverseSqrtFast(4), 0.5f, 0.5f * 0.002f);
    EXPECT_NEAR(MathUtil::InverseSqrtFast(100), 0.1f, 0.1f * 0.002f);
    EXPECT_TRUE(std::isfinite(MathUtil::InverseSqrtFast(0)));
    EXPECT_GT(MathUtil::InverseSqrtFast(0), 1e18f);
    EXPECT_EQ(static_cast<uint32_t>(MathUtil::ChangingEndianness(1.0f)), 0x0000803Fu);  // 1.0f is 3F800000
    EXPECT_NEAR(MathUtil::piDivide180, 0.017453292f, 1e-9f);
}

TEST(MathUtil, FacingFollowsTheAngleAboutY) {
    auto object = std::make_shared<Engine::SceneObject>("facing");
    Engine::Transform& t = object->GetTransform();
    EXPECT_TRUE(MathUtil::IsFacingRight(t));
    MathUtil::FacingLeft(t);
    EXPECT_FALSE(MathUtil::IsFacingRight(t));
    MathUtil::FacingRight(t);
    EXPECT_TRUE(MathUtil::IsFacingRight(t));
    t.LocalPosition({1, 5, 2});
    auto other = std::make_shared<Engine::SceneObject>("other");
    other->GetTransform().LocalPosition({4, -7, 6});
    EXPECT_FLOAT_EQ(MathUtil::GetDistanceXZ(t, other->GetTransform()), 5);
    Vector2 d = MathUtil::GetDirectionXZ(t, other->GetTransform());
    EXPECT_EQ(d.x, 3);
    EXPECT_EQ(d.y, 4);
    object->DestroyImmediate();
    other->DestroyImmediate();
}

TEST(LcgRandom, StepsWrapAroundAndKeysAreBigEndianInOneBuffer) {
    LcgRandom random(3, 7);
    random.SetSeed(0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(random.Next(), 0xFFFFFFFFFFFFFFFFull * 3 + 7);  // wraps to 4
    EXPECT_EQ(random.Next(), 4ull * 3 + 7);
    random.SetSeed(0x0102030405060700ull);
    const std::vector<uint8_t>& key = random.NextKey();
    uint64_t expected = 0x0102030405060700ull * 3 + 7;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(key[i], static_cast<uint8_t>(expected >> (56 - 8 * i))) << i;
    const std::vector<uint8_t>* first = &key;
    EXPECT_EQ(&random.NextKey(), first) << "the same buffer every time";
}

TEST(LcgRandom, MadeWithoutArgumentsItRunsOnTheDefaults) {
    LcgRandom random;
    uint64_t state = LcgRandom::DefaultSeed;
    for (int i = 0; i < 3; ++i) {
        state = state * LcgRandom::DefaultMultiplier + LcgRandom::DefaultIncrement;
        EXPECT_EQ(random.Next(), state);
    }
}

}  // namespace
}  // namespace Quorvalin::Framework
