// The fog-of-war grid: bitmap, fog distances, cell kinds, and the errors that change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "EngineFixture.h"
#include "base/Error.h"
#include "host/effects/fog/PlaneFogSetting.h"

namespace Quorvalin::MatLib::Testing {

namespace {

/// A grid of `aNum` x `aNum` cells of size 1 with a band of `aEdge`, one cell of margin inside the outer rectangle
/// past the band.
std::shared_ptr<PlaneFogSetting> Grid(int aNum, float aEdge) {
    // For an edge of 2.5 the margin is 3 + 1 = 4, so a 24-cell grid gets an outer rectangle 32
    // wide starting at -4. Outer origin plus inner offset is zero, which puts cell (0, 0) at the
    // world origin.
    const float margin = std::ceil(aEdge) + 1;
    return std::make_shared<PlaneFogSetting>(Engine::Rect(-margin, -margin, aNum + 2 * margin, aNum + 2 * margin),
                                             margin, margin, aNum, aNum, 1, 1, aEdge, 0, 1);
}

// Takes vertex coordinates that include the band, not cell numbers: the bottom-left corner of cell
// (x, z) is (x + EdgeGridNumX, z + EdgeGridNumZ).
float Distance(PlaneFogSetting& aSetting, int aVx, int aVz) {
    return aSetting.DistanceMapWithEdge()[static_cast<size_t>(aSetting.VertexIndex(aVx, aVz))];
}

/// The distance of every vertex from first principles: the nearest corner of a clear cell, in vertex
/// steps over the edge size, within the edge size; 1 beyond it.
std::vector<float> BruteForce(PlaneFogSetting& aSetting) {
    // Neighbouring clear cells enter their shared corners twice, which is harmless because only
    // the minimum is taken.
    std::vector<std::pair<int, int>> clear;
    for (int z = 0; z < aSetting.GridNumZ; ++z)
        for (int x = 0; x < aSetting.GridNumX; ++x)
            if (!aSetting.HasFog(x, z))
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j)
                        clear.emplace_back(x + aSetting.EdgeGridNumX + j, z + aSetting.EdgeGridNumZ + i);
    std::vector<float> out;
    for (int vz = 0; vz < aSetting.VertNumWithEdgeZ; ++vz) {
        for (int vx = 0; vx < aSetting.VertNumWithEdgeX; ++vx) {
            float d = 1;
            for (const auto& [cx, cz] : clear) {
                const float r = std::sqrt(static_cast<float>((vx - cx) * (vx - cx) + (vz - cz) * (vz - cz)));
                // A corner exactly EdgeSize away would give a ratio of 1, the starting value, so
                // the strict comparison loses nothing.
                if (r < aSetting.EdgeSize) d = std::min(d, r / aSetting.EdgeSize);
            }
            // Pushed row by row with x running fastest, so that an index here names the same
            // vertex as in DistanceMapWithEdge.
            out.push_back(d);
        }
    }
    return out;
}

class FogGridTest : public Engine::EngineTest {};

TEST_F(FogGridTest, ANewSettingIsAllFogWithItsBandAndVertexGridSized) {
    struct Case {
        int num;
        float edge;
        size_t bytes;
        int band;
        int verts;
    };
    // 3 x 3 cells need 9 bits, hence 2 bytes, and 3 + 2 * 4 + 1 = 12 vertices a side. 50 x 50
    // cells need 2500 bits, hence 313 bytes. An edge of 0.5 is less than a cell, so it has no band
    // and 51 vertices.
    for (const Case& c : {Case{3, 4, 2, 4, 12}, Case{50, 4, 313, 4, 59}, Case{50, 0.5f, 313, 0, 51}}) {
        SCOPED_TRACE(c.num);
        auto s = Grid(c.num, c.edge);
        EXPECT_EQ(s->BitMap().size(), c.bytes);
        // Whole bytes are 255, so the spare bits past the last cell are set too: 7 of them in the
        // 3 x 3 grid.
        EXPECT_TRUE(std::all_of(s->BitMap().begin(), s->BitMap().end(), [](uint8_t b) { return b == 255; }));
        EXPECT_EQ(s->EdgeGridNumX, c.band);
        EXPECT_EQ(s->VertNumWithEdgeX, c.verts);
        EXPECT_EQ(s->DistanceMapWithEdge().size(), static_cast<size_t>(c.verts * c.verts));
        EXPECT_TRUE(std::all_of(s->DistanceMapWithEdge().begin(), s->DistanceMapWithEdge().end(),
                                [](float d) { return d == 1; }));
        EXPECT_TRUE(s->HasFog(c.num - 1, c.num - 1));
        EXPECT_TRUE(s->IsValid());
    }
}

TEST_F(FogGridTest, ValidityNeedsACoveringBitmapAndOneCellOfMargin) {
    auto small = Grid(3, 1);
    // One byte covers 8 of the 9 cells.
    small->BitMap({255});
    EXPECT_FALSE(small->IsValid());
    ASSERT_EQ(Logged(Engine::LogType::Error).size(), 1u);
    EXPECT_EQ(Logged(Engine::LogType::Error)[0].text, "invalid bitmap. len:1 numX:3 numZ:3");

    const Engine::Rect outer(-100, -100, 300, 300);
    EXPECT_TRUE(PlaneFogSetting(outer, 50, 50, 50, 50, 1, 1, 4, 0, 1).IsValid());
    // The grid's top edge at 0.5 below the outer rectangle's: less than a cell of margin.
    EXPECT_FALSE(PlaneFogSetting(outer, 50, 249.5f, 50, 50, 1, 1, 4, 0, 1).IsValid());
    EXPECT_EQ(Logged(Engine::LogType::Error).back().text, "outerRect too small");

    // Construction alone logs this error, without throwing and without a call to IsValid.
    PlaneFogSetting negative(outer, -1, 50, 50, 50, 1, 1, 4, 0, 1);
    EXPECT_EQ(Logged(Engine::LogType::Error).back().text, "InnderDeltaX -1 and InnerDeltaZ 50 can't be negative!");
}

TEST_F(FogGridTest, ClearingALoneCellSoftensTheVerticesWithinTheEdge) {
    auto s = Grid(20, 4);
    // The distances below are read straight after this call, so clearing a cell must update them
    // by itself.
    s->SetFog(8, 8, false);
    const int tx = 8 + 4 + 1, tz = 8 + 4 + 1;  // the cleared cell's top-right corner
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_EQ(Distance(*s, tx - j, tz - i), 0);
    // Two vertex steps over an edge of 4.
    EXPECT_FLOAT_EQ(Distance(*s, tx + 2, tz), 0.5f);
    EXPECT_FLOAT_EQ(Distance(*s, tx + 3, tz + 3), 1);  // sqrt(18) > 4
    EXPECT_FALSE(s->HasFog(8, 8));
    // Bits run row by row, lowest bit first, and a set bit is fog. Cell (8, 8) is bit 168, which
    // is bit 0 of byte 21.
    EXPECT_EQ(s->BitMap()[(8 + 8 * 20) / 8] & (1 << ((8 + 8 * 20) % 8)), 0);

    // Fogging it again as a batch brings every distance back.
    s->SetFog(8, 8, true);
    // The list is flat x, z pairs, and it is passed after the bits are set again.
    s->CalDisAfterFogGen(std::vector<int32_t>{8, 8});
    EXPECT_TRUE(
        std::all_of(s->DistanceMapWithEdge().begin(), s->DistanceMapWithEdge().end(), [](float d) { return d == 1; }));
}

TEST_F(FogGridTest, DistancesAfterRandomClearingAgreeWithABruteForceComputation) {
    // The seed is fixed so that a failure can be repeated. The generator is shared by the three
    // edge sizes, so each continues the sequence where the last stopped.
    std::mt19937 random(7);
    for (float edge : {4.0f, 2.5f, 1.0f}) {
        SCOPED_TRACE(edge);
        auto s = Grid(24, edge);
        std::uniform_int_distribution<int> cell(0, 23);
        // The draws may repeat a cell, so clearing one that is already clear has to leave the
        // distances right as well.
        for (int i = 0; i < 60; ++i) s->SetFog(cell(random), cell(random), false);
        const auto expected = BruteForce(*s);
        const auto& actual = s->DistanceMapWithEdge();
        ASSERT_EQ(actual.size(), expected.size());
        int wrong = 0;
        // Mismatches are counted so that a fault gives one failure rather than up to 1089, the
        // vertex count of the 33 x 33 grid at edge 4.
        for (size_t i = 0; i < expected.size(); ++i) wrong += std::fabs(actual[i] - expected[i]) > 1e-6f;
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(FogGridTest, RefoggingOneOfTwoNeighboursKeepsTheSharedCornersClear) {
    auto s = Grid(20, 4);
    s->SetFog(5, 5, false);
    s->SetFog(6, 5, false);
    s->SetFog(6, 5, true);
    s->CalDisAfterFogGen(std::vector<int32_t>{6, 5});
    // Cell (5, 5) has its corners at x 9 and 10, so the column at bx = 10 belongs to both cells
    // and stays at 0.
    const int bx = 6 + 4, bz = 5 + 4;  // the re-fogged cell's bottom-left corner
    EXPECT_EQ(Distance(*s, bx, bz), 0);
    EXPECT_EQ(Distance(*s, bx, bz + 1), 0);
    // The far corners are one step from the remaining clear ones.
    EXPECT_FLOAT_EQ(Distance(*s, bx + 1, bz), 0.25f);
    EXPECT_FLOAT_EQ(Distance(*s, bx + 1, bz + 1), 0.25f);
    EXPECT_FLOAT_EQ(Distance(*s, bx + 2, bz), 0.5f);
    EXPECT_FALSE(s->HasFog(5, 5));
    EXPECT_TRUE(s->HasFog(6, 5));

    // The bottom row: the cells below the grid count as fogged.
    s->SetFog(3, 0, false);
    s->SetFog(3, 0, true);
    s->CalDisAfterFogGen(std::vector<int32_t>{3, 0});
    // Cell (5, 5) is still clear, but its nearest corner (9, 9) is sqrt(29) steps from vertex (7,
    // 4), beyond the edge of 4, so it does not lower this distance.
    EXPECT_EQ(Distance(*s, 3 + 4, 4), 1);
}

TEST_F(FogGridTest, CellKindsFollowTheBitmapAndTheCornerDistances) {
    auto s = Grid(10, 2);
    s->SetFog(0, 0, false);
    // GetGridFogType counts cells from the band's outer corner, so with a band of 2 the cleared
    // cell (0, 0) is (2, 2) here, and the last cell is 13.
    EXPECT_EQ(s->GetGridFogType(2, 2), GridFogType::NONE);     // the clear cell
    EXPECT_EQ(s->GetGridFogType(1, 2), GridFogType::GRADFOG);  // a band cell beside it
    // Its own bit is still fog, but it shares vertex (3, 3), at distance 0, with the clear cell.
    EXPECT_EQ(s->GetGridFogType(3, 3), GridFogType::GRADFOG);
    EXPECT_EQ(s->GetGridFogType(13, 13), GridFogType::FULLFOG);  // a band cell far away
    EXPECT_EQ(s->GetGridFogType(8, 8), GridFogType::FULLFOG);
    // The index is x + z * 15 for vertex (4, 3), 15 being the vertices in a row: 10 + 2 * 2 + 1.
    EXPECT_EQ(s->TransGridVectorToDisMapIndex(2, 2, 1, 1, 1, 0, 15), 4 + 15 * 3);
}

TEST_F(FogGridTest, BadCellsListsAndShortenedBitmapsAreErrorsThatChangeNothing) {
    // One cell is cleared first so that the state to be preserved is not uniform.
    auto s = Grid(10, 2);
    s->SetFog(4, 4, false);
    // These are copies, so later writes to the setting cannot reach them.
    const auto bits = s->BitMap();
    const auto distances = s->DistanceMapWithEdge();
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // Grid cells run from 0 to 9 and extended cells from 0 to 13. The list with a cell outside
    // begins with a valid pair, so one bad pair must fail the whole call.
    const Case cases[] = {
        {"cell left of the grid", [&] { s->SetFog(-1, 0, false); }},
        {"cell above the grid", [&] { s->SetFog(0, 10, false); }},
        {"asked outside", [&] { s->HasFog(10, 0); }},
        {"odd list", [&] { s->CalDisAfterFogGen(std::vector<int32_t>{1, 1, 2}); }},
        {"list with a cell outside", [&] { s->CalDisAfterFogGen(std::vector<int32_t>{1, 1, 2, 99}); }},
        {"clearing outside", [&] { s->CalDistance(10, 10); }},
        {"extended cell outside", [&] { s->GetGridFogType(14, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.call(), Engine::Error);
        EXPECT_EQ(s->BitMap(), bits);
        EXPECT_EQ(s->DistanceMapWithEdge(), distances);
    }
    s->BitMap({255, 255});  // 16 bits for 100 cells
    // Cell (1, 1) is bit 11 and lies within the 16 bits, yet it is refused: the bitmap has to
    // cover the whole grid, not just the cell asked for.
    EXPECT_THROW(s->SetFog(1, 1, false), Engine::Error);
    EXPECT_THROW(s->HasFog(1, 1), Engine::Error);
    EXPECT_EQ(s->DistanceMapWithEdge(), distances);
}

TEST_F(FogGridTest, GridNumbersAScriptChangedOutOfStepWithTheVertexGridAreErrors) {
    struct Case {
        const char* what;
        std::function<void(PlaneFogSetting&)> change;
    };
    const Case cases[] = {
        {"a wider band", [](PlaneFogSetting& s) { s.EdgeGridNumX = 40; }},
        {"a negative band", [](PlaneFogSetting& s) { s.EdgeGridNumZ = -1; }},
        // Rows and columns traded: the vertex count stays, the rows no longer match the grid.
        {"rows for columns",
         [](PlaneFogSetting& s) {
             s.VertNumWithEdgeX = 7;
             s.VertNumWithEdgeZ = 28;
         }},
        {"more columns, bitmap grown to fit",
         [](PlaneFogSetting& s) {
             // 40 x 10 cells fill exactly 50 bytes, so the bitmap fits and the error has to come
             // from the vertex grid, still 15 wide where 40 + 2 * 2 + 1 = 45 are needed.
             s.GridNumX = 40;
             s.BitMap(std::vector<uint8_t>(50, 255));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Grid(10, 2);
        c.change(*s);
        // Copied after the change, so only what the failing calls do is compared.
        const auto distances = s->DistanceMapWithEdge();
        EXPECT_THROW(s->SetFog(9, 0, false), Engine::Error);
        EXPECT_THROW(s->CalDisAfterFogGen(std::vector<int32_t>{0, 0}), Engine::Error);
        EXPECT_THROW(s->GetGridFogType(0, 0), Engine::Error);
        EXPECT_EQ(s->DistanceMapWithEdge(), distances);
    }

    // A band changed in step with the vertex grid and its lists is a grid like any other.
    auto s = Grid(10, 2);
    // Everything that depends on the band moves together: 10 + 2 * 3 + 1 = 17 vertices a side, and
    // both per-vertex lists get 17 * 17 entries. The bitmap stays, as the cells are the same. An
    // index of -1 marks a vertex that is not in the mesh.
    s->EdgeSize = 3;
    s->EdgeGridNumX = s->EdgeGridNumZ = 3;
    s->VertNumWithEdgeX = s->VertNumWithEdgeZ = 17;
    s->DistanceMapWithEdge(std::vector<float>(17 * 17, 1.0f));
    s->MeshVertIndexMapWithEdge(std::vector<int32_t>(17 * 17, -1));
    s->SetFog(5, 5, false);
    // A corner cell, so its soft edge reaches into the widened band on two sides.
    s->SetFog(0, 9, false);
    const auto expected = BruteForce(*s);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(s->DistanceMapWithEdge()[i], expected[i], 1e-6f) << i;
}

}  // namespace

}  // namespace Quorvalin::MatLib::Testing
