/*
 * Checks which grid cells a camera's footprint covers, both for a view turned by 45 degrees and
 * for the upright box view. The tests give a camera a render texture of a chosen size, wrap it in
 * a view rectangle and collect the reported cells into sets. Those sets are compared with
 * hand-worked rows for two fixed cameras and, for 200 seeded random ones, with a separating-axis
 * test run over the whole grid. The last test covers the small maths helpers and the input for
 * which a scan must end without cells.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "TerrainFixture.h"
#include "host/map/terrain/MathUtil.h"
#include "host/map/terrain/OrthogonalViewRect45.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {
namespace {

using Cells = std::set<std::pair<int, int>>;

class ViewRectTest : public TerrainTest {
protected:
    // The texture gives the camera its aspect, width over height: 72 by 48 makes 1.5, so a size of
    // 2 reaches 2 units up and 3 units sideways.
    std::shared_ptr<Engine::Camera> Turned(float aX, float aZ, float aSize, int aWidth, int aHeight) {
        auto camera = MapCamera(aX, aZ, aSize, 45);
        camera->TargetTexture(std::make_shared<Engine::RenderTexture>(aWidth, aHeight));
        return camera;
    }
    // Keeps the cell numbers and drops the two start coordinates. As the result is a set, a cell
    // reported twice counts once.
    static Cells Scan(IOrthogonalViewRect& aRect, float aUnit, float aGap) {
        Cells cells;
        aRect.ScanVisibleGrid(aUnit, aGap, [&](int x, int z, float, float) { cells.insert({x, z}); });
        return cells;
    }
    // Reduces the cells to the smallest and largest x of each row z. A hole inside a row does not
    // show here, so the caller also checks the number of cells.
    static std::map<int, std::pair<int, int>> Spans(const Cells& aCells) {
        std::map<int, std::pair<int, int>> spans;
        for (auto [x, z] : aCells) {
            auto it = spans.find(z);
            if (it == spans.end())
                spans[z] = {x, x};
            else
                it->second = {std::min(it->second.first, x), std::max(it->second.second, x)};
        }
        return spans;
    }
};

// At 48 pixels the aspect is 1 and the footprint a square of half side 2 standing on its corner.
// It reaches 2 times root 2, about 2.83, from 10.5, that is from 7.67 to 13.33, which touches rows
// 7 to 13. At 72 pixels the half width is 3 and the reach (3 + 2) / root 2, about 3.54, so the
// rows run from 6 to 14.
TEST_F(ViewRectTest, TurnedScanReportsTheRowsOfTheFootprint) {
    const struct {
        int width;
        size_t count;
        int firstRow;
        std::vector<std::pair<int, int>> spans;
    } cases[] = {
        {48, 25, 7, {{10, 10}, {9, 11}, {8, 12}, {7, 13}, {8, 12}, {9, 11}, {10, 10}}},
        {72, 39, 6, {{11, 11}, {10, 12}, {9, 13}, {8, 14}, {7, 13}, {6, 12}, {7, 11}, {8, 10}, {9, 9}}},
    };
    for (const auto& c : cases) {
        auto camera = Turned(10.5f, 10.5f, 2, c.width, 48);
        OrthogonalViewRect45 rect(camera, 0, 0, 100, 100, 0);
        Cells cells = Scan(rect, 1, 0);
        // The count is the sum of the span widths, 1 + 3 + 5 + 7 + 5 + 3 + 1 = 25 in the first
        // case, so together with the spans it rules out holes.
        EXPECT_EQ(cells.size(), c.count) << c.width;
        auto spans = Spans(cells);
        ASSERT_EQ(spans.size(), c.spans.size()) << c.width;
        int row = c.firstRow;
        for (auto span : c.spans) {
            EXPECT_EQ(spans[row], span) << "width " << c.width << " row " << row;
            ++row;
        }
    }
}

// Whether the unit cell (x, z) and the convex quadrilateral share area, by separating axes.
bool Overlaps(int aX, int aZ, const std::array<Engine::Vector2, 4>& aQuad) {
    std::array<Engine::Vector2, 4> cell{{{float(aX), float(aZ)},
                                         {float(aX + 1), float(aZ)},
                                         {float(aX + 1), float(aZ + 1)},
                                         {float(aX), float(aZ + 1)}}};
    // True when an edge normal of aEdges separates the two shapes. For convex shapes the normals
    // of both are enough, hence the two calls below.
    auto separated = [&](const std::array<Engine::Vector2, 4>& aEdges) {
        for (int i = 0; i < 4; ++i) {
            Engine::Vector2 a = aEdges[i], b = aEdges[(i + 1) % 4];
            // The edge turned by a right angle. It is not normalised, so the tolerance below is
            // relative to the edge length.
            Engine::Vector2 axis{-(b.y - a.y), b.x - a.x};
            auto range = [&](const std::array<Engine::Vector2, 4>& aPoints) {
                float lo = 1e30f, hi = -1e30f;
                for (auto p : aPoints) {
                    float d = p.x * axis.x + p.y * axis.y;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::pair{lo, hi};
            };
            auto [l1, h1] = range(cell);
            auto [l2, h2] = range(aQuad);
            // Ranges that merely touch count as separated, so a shared border is no overlap. On
            // the axis (0, 1) cell (3, 5) spans 5 to 6, and a quadrilateral that starts at 6 is
            // separated from it because 6 <= 6.0001.
            if (h1 <= l2 + 1e-4f || h2 <= l1 + 1e-4f) return true;
        }
        return false;
    };
    return !separated(cell) && !separated(aQuad);
}

TEST_F(ViewRectTest, TurnedScanAgreesWithBruteForceOnRandomCameras) {
    // The fixed seed repeats the same cameras from run to run. Their centres range 20 units past
    // the map on either side, so footprints that hang over the border or miss the map can come up
    // too.
    std::mt19937 random(20260101);
    std::uniform_real_distribution<float> place(-20, 120), size(0.5f, 12), gap(0, 3), unit(0.5f, 4);
    std::uniform_int_distribution<int> width(16, 128);
    for (int round = 0; round < 200; ++round) {
        float x = place(random), z = place(random), s = size(random), g = gap(random), u = unit(random);
        int w = width(random);
        auto camera = Turned(x, z, s, w, 48);
        OrthogonalViewRect45 rect(camera, 0, 0, 100, 100, 0);
        Cells scanned = Scan(rect, u, g);
        // The footprint's corners in cells.
        Engine::Transform* t = camera->GetTransform();
        // The gap enters the half height once but the half width twice, through the aspect and by
        // itself. Size 2, gap 1 and width 72 give h = 3 and half = 3 * 1.5 + 1 = 5.5.
        float h = s + g, half = h * camera->Aspect() + g;
        std::array<Engine::Vector2, 4> quad;
        int i = 0;
        // The corners go round the outline, because Overlaps takes neighbouring entries as edges.
        for (auto [sigma, tau] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            Engine::Vector3 p = t->Position() + t->Right() * (sigma * half) + t->Up() * (tau * h);
            quad[i++] = {p.x / u, p.z / u};
        }
        Cells expected;
        // Rounded up so that a last cell cut by the border counts: a unit of 3 gives 33.3 and so
        // 34 cells, the last from 99 to 102.
        int last = static_cast<int>(std::ceil(100 / u));
        for (int cx = 0; cx < last; ++cx)
            for (int cz = 0; cz < last; ++cz)
                if (Overlaps(cx, cz, quad)) expected.insert({cx, cz});
        Cells extra, missing;
        for (auto c : scanned)
            if (!expected.count(c)) extra.insert(c);
        for (auto c : expected)
            if (!scanned.count(c)) missing.insert(c);
        std::string diff;
        for (auto [a, b] : extra) diff += " +" + std::to_string(a) + "," + std::to_string(b);
        for (auto [a, b] : missing) diff += " -" + std::to_string(a) + "," + std::to_string(b);
        ASSERT_EQ(scanned, expected) << diff << " round " << round << " at " << x << "," << z << " size " << s
                                     << " gap " << g << " unit " << u << " width " << w;
    }
}

TEST_F(ViewRectTest, BoxScanNumbersByWorldAndAlwaysReportsOneCell) {
    auto camera = Turned(500, 500, 2, 48, 48);
    // The camera stands 400 units past the border, yet the box view still has to report a cell.
    OrthogonalViewRect outside(camera, 0, 0, 100, 100, 0);
    EXPECT_EQ(Scan(outside, 1, 0).size(), 1u);

    camera->GetTransform()->Position({51, 50, 51});
    OrthogonalViewRect box(camera, 50, 50, 150, 150, 0);
    OrthogonalViewRect45 turned(camera, 50, 50, 150, 150, 0);
    auto columnsAt50 = [](IOrthogonalViewRect& aRect) {
        std::set<int> columns;
        aRect.ScanVisibleGrid(1, 0, [&](int x, int, float startX, float) {
            if (startX == 50) columns.insert(x);
        });
        return columns;
    };
    // For the column starting at world x 50 the box view gives the world number, 50 / 1 = 50,
    // while the turned view counts from the lower bound, (50 - 50) / 1 = 0.
    EXPECT_EQ(columnsAt50(box), std::set<int>{50});
    EXPECT_EQ(columnsAt50(turned), std::set<int>{0});
}

TEST_F(ViewRectTest, SmallFunctionsAndBounds) {
    auto camera = Turned(10, 10, 2, 48, 48);
    OrthogonalViewRect45 rect(camera, 0, 0, 100, 100, 0);
    EXPECT_EQ(rect.GetMaxGridNum(1, 0, 10), 336);
    Engine::Vector3 centre = rect.GetViewCenterPos();
    EXPECT_NEAR(centre.x, 10, 1e-4);
    EXPECT_EQ(centre.y, 0);
    // The smallest power of two not below the input, with 0 giving 1. The last entry, 2 to the
    // 30th, is the largest power of two a 32-bit int holds.
    const std::pair<int, int> pots[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {1000, 1024}, {1073741824, 1073741824}};
    for (auto [in, out] : pots) EXPECT_EQ(MathUtil::NextPOT(in), out) << in;
    // From height 10 down to 4 at -2 per step takes 3 steps, so x is 1 + 3 * 1 = 4.
    Engine::Vector3 hit = MathUtil::IntersectRayWithXZPlane({1, 10, 2}, {1, -2, 0}, 4);
    EXPECT_FLOAT_EQ(hit.x, 4);
    EXPECT_EQ(hit.y, 4);
    // Degenerate units and NaN cameras end at once.
    EXPECT_TRUE(Scan(rect, 0, 0).empty());
    // The rectangle was made while the size was still 2, so the empty result depends on the scan
    // reading the camera's present size.
    camera->OrthographicSize(std::nanf(""));
    EXPECT_TRUE(Scan(rect, 1, 0).empty());
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
