/*
 * Checks a rectangle given by a corner and a size that may be negative. Edges are derived from
 * both, and the minimum edges belong to the area while the maximum edges do not.
 */
#include <gtest/gtest.h>

#include "base/Rect.h"

namespace Engine {
namespace {

TEST(Rect, EdgesCentreAndSize) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMin(), 10);
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.yMin(), 20);
    EXPECT_EQ(r.yMax(), 60);
    EXPECT_TRUE(r.center().Equals({25, 40}));
    EXPECT_TRUE(r.size().Equals({30, 40}));
    EXPECT_TRUE(Rect::MinMaxRect(10, 20, 40, 60) == r);
    Rect flipped(10, 20, -30, -40);  // the corner on the other side
    // The x range runs from 10 - 30 = -20 to 10 and the y range from -20 to 20, so the given
    // corner becomes the maximum.
    EXPECT_EQ(flipped.xMin(), -20);
    EXPECT_EQ(flipped.yMax(), 20);
}

TEST(Rect, SettingAnEdgeKeepsTheOppositeOne) {
    Rect r(10, 20, 30, 40);
    // The right edge stays at 40, so moving the left one from 10 to 0 widens the rectangle from 30
    // to 40. The steps below build on each other's result.
    r.xMin(0);
    EXPECT_TRUE(r == Rect(0, 20, 40, 40));
    r.yMin(30);
    EXPECT_TRUE(r == Rect(0, 30, 40, 30));
    r.xMax(100);
    EXPECT_TRUE(r == Rect(0, 30, 100, 30));
    // Moving the centre keeps the size, which puts the corner at minus half of 100 and 30.
    r.center({0, 0});
    EXPECT_TRUE(r == Rect(-50, -15, 100, 30));
}

TEST(Rect, ContainsIncludesTheMinimumEdgesOnly) {
    Rect r(0, 0, 10, 5);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{5, 2}, true}, {{9.99f, 4.99f}, true}, {{10, 2}, false}, {{5, 5}, false}, {{-0.01f, 2}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.ToString();
}

TEST(Rect, OverlapsNeedsSharedArea) {
    Rect r(0, 0, 10, 10);
    struct Case {
        Rect other;
        bool overlaps;
    };
    // The two cases that merely touch along an edge, {10, 0, 5, 5} and {0, -5, 10, 5}, do not
    // overlap.
    const Case cases[] = {
        {{5, 5, 10, 10}, true},  {{2, 2, 1, 1}, true},     {{10, 0, 5, 5}, false},
        {{0, -5, 10, 5}, false}, {{-5, -5, 30, 30}, true}, {{20, 20, 1, 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.ToString();
        // The answer must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other.ToString();
    }
}

TEST(Rect, TextForm) { EXPECT_EQ(Rect(1, 2, 3, 4.5f).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.50)"); }

}  // namespace
}  // namespace Engine
