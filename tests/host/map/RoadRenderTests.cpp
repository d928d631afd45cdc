// Road cells: batches under random edits, slot reuse, refused input, and a drawn tile.
#include <map>
#include <random>

#include "MapFixture.h"
#include "host/map/lines/RoadRenderMgr.h"
#include "host/map/lines/RoadRenderObjFeature.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/RenderPipelineAsset.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::RoadRender {
namespace {

using Engine::Vector3;

// The two sprites split the atlas into halves. The checks read x and y of Rect as the corner of a
// region and z and w as its size, so Tid 1 is told from Tid 2 by a UV range that starts at 0 or at
// 0.5. ExpectInvariant has those two numbers built in, so a change to the rectangles must be made
// there as well.
const char* kConf = R"({"Arr": [
    {"Tid": 1, "Path": "road/left.png", "Rect": {"x": 0, "y": 0, "z": 0.5, "w": 1}},
    {"Tid": 2, "Path": "road/right.png", "Rect": {"x": 0.5, "y": 0, "z": 0.5, "w": 1}}]})";

class RoadTest : public Engine::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mRoads = std::make_shared<RoadRenderMgr>();
        mRoads->Init(nullptr, true);
        ASSERT_TRUE(mRoads->InitRoadConfText(kConf));
    }
    // Cells differ only in id, sprite and x; rotation and scale stay fixed. ExpectInvariant
    // therefore needs just the sprite and x to recognise a cell's instance.
    void Set(int aId, int aTid = 1, float aX = 0) {
        mRoads->RoadCellInfoSet(aId, aTid, Vector3(aX, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 1));
    }
    // Every cell of `aExpected` has one instance, where its record says, with its place and sprite.
    void ExpectInvariant(const std::map<int, std::pair<int, float>>& aExpected) {
        // Valid only after RoadInfoSetEnd: a cell is recorded as soon as it is set, but the
        // batches are compared here in their settled state, with no deletions pending.
        const auto& cells = mRoads->Cells();
        const auto& infos = mRoads->BatchInfos();
        const auto& mats = mRoads->BatchMatrices();
        const auto& ranges = mRoads->BatchUVRanges();
        ASSERT_EQ(cells.size(), aExpected.size());
        // The batch lists run in parallel: index b means the same batch in each of them, and a
        // slot means the same instance in the infos, matrices and UV ranges.
        ASSERT_EQ(infos.size(), mats.size());
        ASSERT_EQ(infos.size(), ranges.size());
        ASSERT_EQ(infos.size(), mRoads->Blocks().size());
        size_t instances = 0;
        for (size_t b = 0; b < infos.size(); ++b) {
            ASSERT_LE(infos[b].MatList.size(), 1023u);
            ASSERT_EQ(infos[b].MatList.size(), mats[b].size());
            ASSERT_EQ(infos[b].MatList.size(), ranges[b].size());
            ASSERT_TRUE(infos[b].DeletingIndexList.empty());
            // With no cells left an empty batch may remain, so emptiness is a fault only while
            // there are cells.
            if (!cells.empty()) {
                ASSERT_FALSE(infos[b].MatList.empty()) << "batch " << b << " is empty";
            }
            instances += infos[b].MatList.size();
        }
        // Together with the id check below this rules out strays: if the totals agree and each
        // cell owns the slot that bears its id, no slot is left over for a duplicate or a deleted
        // cell.
        ASSERT_EQ(instances, cells.size()) << "one instance per cell";
        for (const auto& [id, want] : aExpected) {
            auto it = cells.find(id);
            ASSERT_NE(it, cells.end()) << id;
            const auto& cell = it->second;
            // The sign is tested before the cast. InnerId needs no such test, because a negative
            // value becomes a huge size_t and fails the upper bound.
            ASSERT_GE(cell.ListId, 0);
            ASSERT_LT(static_cast<size_t>(cell.ListId), infos.size());
            const auto b = static_cast<size_t>(cell.ListId);
            ASSERT_LT(static_cast<size_t>(cell.InnerId), infos[b].MatList.size());
            const auto slot = static_cast<size_t>(cell.InnerId);
            ASSERT_EQ(infos[b].MatList[slot].CellId, id);
            ASSERT_FLOAT_EQ(mats[b][slot].position().x, want.second) << id;
            ASSERT_FLOAT_EQ(ranges[b][slot].x, want.first == 1 ? 0.0f : 0.5f) << id;
        }
    }

    std::shared_ptr<RoadRenderMgr> mRoads;
};

// Applies the same edits to the manager and to a plain map, and compares the two after each round.
// The seed is fixed and mt19937 yields the same sequence everywhere, so a failing round number can
// be reproduced.
TEST_F(RoadTest, ThousandsOfRandomEditsKeepEveryCellInExactlyOneSlot) {
    std::mt19937 random(7);
    std::map<int, std::pair<int, float>> model;
    for (int round = 0; round < 300; ++round) {
        const int edits = static_cast<int>(random() % 40) + 1;
        for (int e = 0; e < edits; ++e) {
            // Random ids stay below 3000 while the floods use 3000 to 4499, so neither disturbs
            // the other and a purge finds its whole block still there.
            const int id = static_cast<int>(random() % 3000);
            if (random() % 3 == 0) {
                // Deleting an unknown id logs a warning, and the test ends by expecting none, so
                // the manager is told only of ids that the model held.
                if (model.erase(id) != 0) mRoads->RoadCellInfoDelete(id);
            } else {
                const int tid = static_cast<int>(random() % 2) + 1;
                const float x = static_cast<float>(random() % 1000);
                Set(id, tid, x);
                model[id] = {tid, x};
            }
        }
        // Now and then a flood of additions that opens new batches, or a purge that empties them.
        if (round % 50 == 10) {
            for (int id = 3000; id < 4500; ++id) {
                Set(id, 2, 1);
                model[id] = {2, 1};
            }
        }
        if (round % 50 == 30) {
            for (int id = 3000; id < 4500; ++id) {
                if (model.erase(id) != 0) mRoads->RoadCellInfoDelete(id);
            }
        }
        mRoads->RoadInfoSetEnd();
        // A failed ASSERT inside the helper returns from the helper alone; this wrapper ends the
        // test at the first broken round.
        ASSERT_NO_FATAL_FAILURE(ExpectInvariant(model)) << "round " << round;
    }
    EXPECT_TRUE(Logged(Engine::LogType::Warning).empty());
}

TEST_F(RoadTest, BatchesHold1023CellsAndFreedSlotsAreReusedBeforeBatchesGrow) {
    // 1024 cells are one more than a batch holds, so cell 1023 ends up alone in the second batch.
    for (int id = 0; id < 1024; ++id) Set(id);
    mRoads->RoadInfoSetEnd();
    ASSERT_EQ(mRoads->BatchInfos().size(), 2u);
    EXPECT_EQ(mRoads->BatchInfos()[1].MatList.size(), 1u);

    // Two deleted from the first batch, one added: it takes the lower freed slot.
    mRoads->RoadCellInfoDelete(10);
    mRoads->RoadCellInfoDelete(20);
    // Slots 10 and 20 are both free when this cell arrives. It fills 10, and 20 is closed up, so
    // cell 21 moves from slot 21 to 20 and the batch ends with 1023 - 2 + 1 = 1022 instances.
    Set(5000, 2, 7);
    mRoads->RoadInfoSetEnd();
    const auto& cell = mRoads->Cells().at(5000);
    EXPECT_EQ(cell.ListId, 0);
    EXPECT_EQ(cell.InnerId, 10);
    EXPECT_EQ(mRoads->BatchInfos()[0].MatList.size(), 1022u);
    EXPECT_EQ(mRoads->Cells().at(21).InnerId, 20) << "the slot after the removed one moved down";

    // Emptying the first batch removes it; the cells after it follow.
    for (const auto& info : std::vector(mRoads->BatchInfos()[0].MatList)) mRoads->RoadCellInfoDelete(info.CellId);
    mRoads->RoadInfoSetEnd();
    ASSERT_EQ(mRoads->BatchInfos().size(), 1u);
    // Cell 1023 was in batch 1. Once batch 0 is gone its batch becomes number 0, and the cell's
    // record has to be renumbered with it.
    EXPECT_EQ(mRoads->Cells().at(1023).ListId, 0);

    // A known id set again moves in place.
    Set(1023, 2, 42);
    mRoads->RoadInfoSetEnd();
    // One cell is left, so batch 0, slot 0 must be cell 1023, now with the new position and the
    // right-hand sprite.
    EXPECT_FLOAT_EQ(mRoads->BatchMatrices()[0][0].position().x, 42);
    EXPECT_EQ(mRoads->BatchUVRanges()[0][0], Engine::Vector4(0.5f, 0, 0.5f, 1));
}

TEST_F(RoadTest, UnknownSpritesAndCellsAreRefusedWithAWarningAndChangeNothing) {
    Set(1);
    mRoads->RoadInfoSetEnd();
    Set(2, 99);
    // The cell is known but the sprite is not, so the whole edit is dropped: the cell keeps sprite
    // 1 and x 0 instead of taking the new x of 5.
    Set(1, 99, 5);
    mRoads->RoadCellInfoDelete(7);
    mRoads->RoadInfoSetEnd();
    const auto warnings = Logged(Engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[2].text.find("Cell 7 is not exists"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(ExpectInvariant({{1, {1, 0.0f}}}));
    EXPECT_FALSE(mRoads->InitRoadConfText(R"({"Arr": [{"Path": "no tid"}]})"));
    EXPECT_FALSE(mRoads->InitRoadConfText("not json"));
    // Sprite 2 comes from the configuration loaded in SetUp. The cell is looked up without
    // RoadInfoSetEnd, since setting it records it at once.
    Set(3, 2);
    EXPECT_EQ(mRoads->Cells().count(3), 1u) << "a refused configuration keeps the sprite table";
}

TEST_F(RoadTest, AnAddedAndDeletedCellLeavesNothingAndANewAtlasClearsTheCells) {
    Set(1);
    mRoads->RoadInfoSetEnd();
    // Added and deleted before the batches are brought up to date, so this cell must leave no
    // instance behind. Cell 3 is set twice in the same round, and the later sprite and place win.
    Set(2);
    mRoads->RoadCellInfoDelete(2);
    Set(3);
    Set(3, 2, 9);
    mRoads->RoadInfoSetEnd();
    ASSERT_NO_FATAL_FAILURE(ExpectInvariant({{1, {1, 0.0f}}, {3, {2, 9.0f}}}));
    mRoads->RoadAtlasSetup("road/atlas.png");
    EXPECT_TRUE(mRoads->Cells().empty());
    // Sprite 1 is still known although no configuration was loaded again: a new atlas drops the
    // cells but keeps the sprite table.
    Set(4);
    mRoads->RoadInfoSetEnd();
    ASSERT_NO_FATAL_FAILURE(ExpectInvariant({{4, {1, 0.0f}}}));
}

class RoadDrawTest : public SlgTerrain::MapDrawTest {};

TEST_F(RoadDrawTest, ATileShowsItsSpritesRegionOfTheAtlasInOneDrawCall) {
    auto roads = std::make_shared<RoadRenderMgr>();
    roads->Init(mCamera, true);
    ASSERT_TRUE(roads->InitRoadConfText(kConf));
    // A two-texel atlas: red on the left, green on the right.
    auto atlas = std::make_shared<Engine::Texture2D>(2, 1);
    // Point filtering gives each half one flat colour; blending around the middle of so small an
    // atlas would spoil the exact colour checks.
    atlas->Filter(Engine::FilterMode::Point);
    atlas->SetPixel(0, 0, Engine::Color::Red());
    atlas->SetPixel(1, 0, Engine::Color::Green());
    atlas->Apply();
    ASSERT_TRUE(roads->Material());
    roads->Material()->SetTexture("_MainTex", atlas);
    roads->RoadCellInfoSet(1, 2, Vector3(-2, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 1));
    roads->RoadCellInfoSet(2, 1, Vector3(2, 0, 0), Vector3(0, 45, 0), Vector3(1, 1, 1));
    roads->RoadInfoSetEnd();
    // The feature is built without arguments, so the static instance is what links it to this
    // manager. It has to be set before the frame runs.
    RoadRenderMgr::instance = roads;
    auto asset = std::make_shared<Engine::RenderPipelineAsset>();
    asset->AddFeature(std::make_shared<RoadRenderObjFeature>());
    Engine::RenderPipelineAsset::Current(asset);
    Engine::FrameLoop::RunFrame(0.02);
    ExpectColor(Ground(-2, 0), Engine::Color::Green(), "sprite 2 is the right half");
    ExpectColor(Ground(2, 0), Engine::Color::Red(), "sprite 1 is the left half");
    // A tile is 2 units wide, so its edge lies 1 from the centre and its corner about 1.41. A
    // point 1.3 up is covered only if the tile is turned.
    ExpectColor(Ground(2, 1.3f), Engine::Color::Red(), "turned 45 degrees: its corner reaches up");
    ExpectColor(Ground(0, 3), Engine::Color::Black(), "between");
    // Both cells share a batch although their sprites differ, because the sprite is chosen by a UV
    // range per instance.
    EXPECT_EQ(Engine::Graphics::LastFrameStats().drawCalls, 1);
    // Clears the static instance as well, though the local pointer still holds the manager.
    roads->Reset();
    EXPECT_FALSE(RoadRenderMgr::instance);
}

TEST_F(RoadDrawTest, TilesThatMeetShowNoSeamOfTheNeighbouringSprite) {
    auto roads = std::make_shared<RoadRenderMgr>();
    roads->Init(mCamera, true);
    ASSERT_TRUE(roads->InitRoadConfText(kConf));
    // The same atlas, filtered as a loaded one is: sampling at a region's edge reaches into its neighbour.
    auto atlas = std::make_shared<Engine::Texture2D>(2, 1);
    atlas->SetPixel(0, 0, Engine::Color::Red());
    atlas->SetPixel(1, 0, Engine::Color::Green());
    atlas->Apply();
    ASSERT_EQ(atlas->Filter(), Engine::FilterMode::Bilinear);
    roads->Material()->SetTexture("_MainTex", atlas);
    // Two tiles of the left sprite that meet at x = 0.
    roads->RoadCellInfoSet(1, 1, Vector3(-1, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 1));
    roads->RoadCellInfoSet(2, 1, Vector3(1, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 1));
    roads->RoadInfoSetEnd();
    RoadRenderMgr::instance = roads;
    auto asset = std::make_shared<Engine::RenderPipelineAsset>();
    asset->AddFeature(std::make_shared<RoadRenderObjFeature>());
    Engine::RenderPipelineAsset::Current(asset);
    Engine::FrameLoop::RunFrame(0.02);
    // Texel centres lie at u 0.25 and 0.75. A point 95 percent of the way across the left region
    // has u 0.475, where plain bilinear filtering would mix in 45 percent green. The samples close
    // to the tile edges must still come out red.
    for (float x : {-1.9f, -1.0f, -0.1f, 0.1f, 1.0f, 1.9f})
        ExpectColor(Ground(x, 0), Engine::Color::Red(), "x " + std::to_string(x));
    roads->Reset();
}

}  // namespace
}  // namespace Quorvalin::RoadRender
