// March lines: the segment test, batching by 1023, the id rules, the refill rules, and the picture.
#include <cmath>
#include <limits>

#include "MapFixture.h"
#include "ScriptTestSupport.h"
#include "host/map/lines/CohenSutherland.h"
#include "host/map/lines/MarchLineMgr.h"
#include "host/map/lines/SlgMarchLineRenderFeature.h"
#include "host/map/terrain/OrthogonalViewRect.h"
#include "host/map/terrain/ServerTimeGetter.h"
#include "host/map/terrain/SlgTerrainShaderAsset.h"
#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/RenderPipelineAsset.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::SlgTerrain {
namespace {

using CollisionDetection::AABB2;
using CollisionDetection::CohenSutherland;
using Engine::Vector2;
using Engine::Vector3;

// Exists for its side effect: the environment is registered during static initialisation, before
// the tests run, and its teardown comes after the last of them. GoogleTest takes ownership of the
// object.
[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

TEST(CohenSutherlandTest, SegmentsTouchTheBoxOnlyWhereTheyCrossItAndEveryInputEnds) {
    const AABB2 box{{0, 0}, {10, 10}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Vector2 p0, p1;
        bool touches;
    };
    // In "past a corner" the ends are left of and above the box, so they share no out code bit and
    // cannot be rejected at once. Clipping the line y = x + 11 at x = 0 gives y = 11, still above
    // the box, and that settles it. Comparisons with NaN are false, so a NaN end would look inside
    // if it were not refused explicitly.
    const Case cases[] = {
        {"inside", {2, 2}, {8, 8}, true},
        {"one end inside", {5, 5}, {50, 5}, true},
        {"crossing with both ends outside", {-5, 5}, {15, 5}, true},
        {"diagonal crossing", {-5, -5}, {15, 15}, true},
        {"wholly beside on one side", {-5, 0}, {-1, 10}, false},
        {"past a corner", {-6, 5}, {5, 16}, false},
        {"a point inside", {3, 3}, {3, 3}, true},
        {"a point outside", {-3, 3}, {-3, 3}, false},
        {"on the edge", {10, -5}, {10, 15}, true},
        {"NaN end", {nan, 5}, {5, 5}, false},
        {"NaN both", {nan, nan}, {nan, nan}, false},
        {"infinite end", {-inf, 5}, {5, 5}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CohenSutherland::SegmentWithAABB2(c.p0, c.p1, box), c.touches) << c.name;
    }
    // The bits are 1 for left, 2 for right, 4 for below and 8 for above; a point off a corner sets
    // two of them.
    EXPECT_EQ(CohenSutherland::ComputeOutCode({-1, 11}, box), 1 | 8);
    EXPECT_EQ(CohenSutherland::ComputeOutCode({11, -1}, box), 2 | 4);
}

// Looks at the instance batches directly, so it needs no render surface. The view is a hand-moved
// box that also counts how often it is asked.
class MarchLineTest : public Engine::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Times reach the batches and the shader relative to this 1000: an end of 1010 becomes 10,
        // and a clock of 1012.5 becomes 12.5.
        ServerTimeGetter::instance()->SyncTime(1000);
        mLines.Init(mView, MarchLineSetting{});
    }
    // `aCount` short lines inside the view, ids from `aFirst`.
    void AddInside(int aCount, int aFirst = 0) {
        for (int i = 0; i < aCount; ++i) {
            // x cycles through -9 to 9, within the view of -10 to 10, so no line added here is
            // culled, whatever the count.
            const float x = static_cast<float>(i % 19) - 9;
            ASSERT_TRUE(
                mLines.AddMarchLine(0, aFirst + i, Vector2(x, -1), Vector2(x, 1), Vector3(1, 0, 0), 0, 0, 10, 0));
        }
    }
    // One number per batch, so the length of the result checks how many batches exist, including
    // empty ones.
    std::vector<size_t> Counts() const {
        std::vector<size_t> counts;
        for (const auto& b : mLines.Batches()) counts.push_back(b.InsDataArr1.size());
        return counts;
    }

    FixedViewRect mView;
    MarchLineMgr mLines;
};

TEST_F(MarchLineTest, ScriptsNameALineByABigintOrByItsTwoHalves) {
    Engine::Testing::ScriptsBeside scripts;
    // 7 in the high half and 5 in the low half form the same id as the bigint, 30064771077. The
    // second add is therefore refused as a duplicate, both updates hit the one line, and the
    // second delete finds nothing. Adding it again works because the delete freed the id, this
    // time with the optional last argument.
    EXPECT_EQ(scripts.Eval(
                  "const S = require('host').Quorvalin.SlgTerrain; const m = new S.MarchLineMgr();"
                  "m.UpdateSetting(new S.MarchLineSetting());"
                  "const a = { x: 0, y: 0 }, b = { x: 3, y: 4 }, red = { x: 1, y: 0, z: 0 };"
                  "const id = (7n << 32n) | 5n;"
                  "[m.AddMarchLine(id, a, b, red, 0, 1000, 1010, 0), m.AddMarchLine(7, 5, a, b, red, 0, 1000, 1010, 0),"
                  " m.UpdateMarchLine(7, 5, 0.5, 1000, 1020, red), m.UpdateMarchLine(id, 0.5, 1000, 1020, red, 2),"
                  " m.DelMarchLine(id), m.DelMarchLine(7, 5), m.AddMarchLine(7, 5, a, b, red, 0, 1000, 1010, 0, 3),"
                  " m.DelMarchLine(id)].join()"),
              "true,false,true,true,true,false,true,true");
}

TEST_F(MarchLineTest, VisibleLinesFillBatchesOf1023AndSurplusBatchesGo) {
    AddInside(1023);
    mLines.Update(false);
    EXPECT_EQ(Counts(), (std::vector<size_t>{1023, 0})) << "a full batch leaves an empty one after it";
    AddInside(1, 1023);
    mLines.Update(false);
    EXPECT_EQ(Counts(), (std::vector<size_t>{1023, 1}));
    // This adds 1023 lines to the 1024 present; 2047 makes two full batches and one line over.
    AddInside(2047 - 1024, 1024);
    mLines.Update(false);
    EXPECT_EQ(Counts(), (std::vector<size_t>{1023, 1023, 1}));
    for (int i = 0; i < 1500; ++i) ASSERT_TRUE(mLines.DelMarchLine(0, i));
    mLines.Update(false);
    EXPECT_EQ(Counts(), (std::vector<size_t>{547}));
}

TEST_F(MarchLineTest, LinesAreCulledByTheGrownViewAndDrawnWholeWhenTheyCrossIt) {
    // The view is -10..10 grown by the default margin of 20.
    ASSERT_TRUE(mLines.AddMarchLine(0, 1, Vector2(-100, 0), Vector2(100, 0), Vector3(1, 1, 1), 0, 0, 10, 0));
    ASSERT_TRUE(mLines.AddMarchLine(0, 2, Vector2(-100, 50), Vector2(-40, 50), Vector3(1, 1, 1), 0, 0, 10, 0));
    ASSERT_TRUE(mLines.AddMarchLine(0, 3, Vector2(25, 25), Vector2(26, 26), Vector3(1, 1, 1), 0, 0, 10, 1));
    // The grown box runs from -30 to 30. The first line has both ends outside but passes through
    // it, the second stays at y = 50 and is culled, and the third, at 25, is inside thanks to the
    // margin alone.
    mLines.Update(false);
    ASSERT_EQ(Counts(), (std::vector<size_t>{2})) << "the crossing line and the one inside the margin";
    // The x component is the line's length. It stays 200 because the box decides whether a line is
    // drawn but does not shorten it.
    EXPECT_FLOAT_EQ(mLines.Batches()[0].InsDataArr2[0].x, 200) << "level 0 first, drawn whole";
}

TEST_F(MarchLineTest, IdsAreUniqueAcrossLevelsAndBadCallsChangeNothing) {
    // Two halves of -1 set all 64 bits, which is the single id -1.
    EXPECT_TRUE(mLines.AddMarchLine(-1, -1, Vector2(0, 0), Vector2(1, 0), Vector3(1, 0, 0), 0, 1000, 1010, 0));
    EXPECT_FALSE(mLines.AddMarchLine(int64_t{-1}, Vector2(0, 0), Vector2(1, 0), Vector3(0, 1, 0), 0, 1000, 1010, 1))
        << "(-1, -1) and -1 are one id, with the same ends";
    EXPECT_EQ(Logged(Engine::LogType::Warning).size(), 1u);
    EXPECT_NE(Logged(Engine::LogType::Warning)[0].text.find("marchline:-1 already exist"), std::string::npos);

    // Levels 0 and 1 exist; 2 and -1 lie just outside. The id 9 is unused, so the level alone
    // causes the refusal.
    EXPECT_FALSE(mLines.AddMarchLine(0, 9, Vector2(0, 0), Vector2(1, 0), Vector3(1, 0, 0), 0, 1000, 1010, 2));
    EXPECT_FALSE(mLines.AddMarchLine(0, 9, Vector2(0, 0), Vector2(1, 0), Vector3(1, 0, 0), 0, 1000, 1010, -1));
    ASSERT_EQ(Logged(Engine::LogType::Error).size(), 2u);
    EXPECT_NE(Logged(Engine::LogType::Error)[0].text.find("invalid overlay:2"), std::string::npos);

    // Other ends replace the line, moving it to the new level.
    EXPECT_TRUE(mLines.AddMarchLine(-1, -1, Vector2(0, 0), Vector2(3, 4), Vector3(0, 0, 1), 0.5f, 1000, 1010, 1));
    mLines.Update(false);
    // One line in total shows that the replacement took the old line off level 0 instead of
    // drawing both.
    ASSERT_EQ(Counts(), (std::vector<size_t>{1}));
    const auto& batch = mLines.Batches()[0];
    // The new line is 5 units long and half done: the remaining 2.5 units, times 10, over 10
    // seconds give a speed of 2.5.
    EXPECT_EQ(batch.InsDataArr1[0], Engine::Vector4(0, 0, 1, (0.5f * 5 * 10) / 10.0f)) << "speed from what is left";
    EXPECT_EQ(batch.InsDataArr2[0], Engine::Vector4(5, 0.5f, 0, 10)) << "times from the origin";

    EXPECT_TRUE(mLines.UpdateMarchLine(-1, -1, 0, 1002, 1004, Vector3(1, 1, 0)));
    // An id that is not present makes both calls return false and adds no line.
    EXPECT_FALSE(mLines.UpdateMarchLine(0, 77, 0, 1002, 1004, Vector3(1, 1, 0)));
    EXPECT_FALSE(mLines.DelMarchLine(0, 77));
    mLines.Update(false);
    EXPECT_EQ(mLines.Batches()[0].InsDataArr1[0].w, 25.0f) << "5 units in 2 seconds, times 10";
    EXPECT_TRUE(mLines.DelMarchLine(int64_t{-1}));
    mLines.Update(false);
    // Without lines a single empty batch remains, so the list itself is not empty.
    EXPECT_EQ(Counts(), (std::vector<size_t>{0}));
}

TEST_F(MarchLineTest, EqualBeginAndEndTimesGiveAHugeSpeedAndNoError) {
    // The first line has a length but no duration, the second a duration but no length. Neither
    // may produce NaN, which would travel into the shader with the instance data.
    ASSERT_TRUE(mLines.AddMarchLine(0, 1, Vector2(0, 0), Vector2(1, 0), Vector3(1, 0, 0), 0, 1005, 1005, 0));
    ASSERT_TRUE(mLines.AddMarchLine(0, 2, Vector2(0, 0), Vector2(0, 0), Vector3(1, 0, 0), 0, 1005, 1006, 0));
    mLines.Update(false);
    ASSERT_EQ(Counts(), (std::vector<size_t>{2}));
    for (const auto& d : mLines.Batches()[0].InsDataArr1) EXPECT_FALSE(std::isnan(d.w));
    EXPECT_TRUE(Logged(Engine::LogType::Error).empty());
}

TEST_F(MarchLineTest, AStillViewRefillsNothingAndPanningInsideTheMarginCostsNothing) {
    AddInside(100);
    mLines.Update(false);
    ASSERT_EQ(mView.askedGrown, 1);
    for (int i = 0; i < 10; ++i) mLines.Update(false);
    // The counter includes the grown question, so the 2 are that one and a single plain one; the
    // ten repeated updates added none.
    EXPECT_EQ(mView.asked, 2) << "no question at all while neither lines nor view change";
    // The view now spans x 5 to 25, within the filled -30 to 30. The next shift takes it to 15 to
    // 35, past 30, and forces a refill.
    mView.min = mView.min + Vector2(15, 0);
    mView.max = mView.max + Vector2(15, 0);
    mLines.Update(true);
    EXPECT_EQ(mView.askedGrown, 1) << "still inside the grown box of the last fill";
    mView.min = mView.min + Vector2(10, 0);
    mView.max = mView.max + Vector2(10, 0);
    mLines.Update(true);
    EXPECT_EQ(mView.askedGrown, 2) << "left it: refilled";
    mLines.ShowMarchLine(false);
    // The delete changes the set of lines and Update is told that the view changed, yet being
    // hidden outweighs both.
    ASSERT_TRUE(mLines.DelMarchLine(0, 3));
    mLines.Update(true);
    EXPECT_EQ(mView.askedGrown, 2) << "hidden lines are not refilled";
    // The clock still reaches the shader.
    ServerTimeGetter::instance()->SyncTime(1012.5);
    // This runs while the lines are hidden and the view is unchanged, so passing on the clock must
    // not depend on a refill.
    mLines.Update(false);
    EXPECT_FLOAT_EQ(mLines.Material()->GetFloat("_ServerTimeStamp"), 12.5f);
}

/// An enabled terrain whose march lines, 2 units wide, the line pass draws into the map camera;
/// the server clock reads 500.
class MarchLineDrawTest : public MapDrawTest {
protected:
    void SetUp() override {
        MapDrawTest::SetUp();
        ServerTimeGetter::instance()->SyncTime(500);
        // The line manager keeps using this view after Init, so it has to outlive the terrain. The
        // camera it is built on comes from the base SetUp, which therefore runs first.
        mView = std::make_unique<OrthogonalViewRect>(mCamera, -50, -50, 50, 50, 0);
        MarchLineSetting setting;
        setting.LineWidth = 2;
        mTerrain = std::make_shared<TerrainMgr>();
        mTerrain->Enable();
        // The render feature is handed no terrain, so the instance is set up before any frame
        // runs.
        TerrainMgr::instance = mTerrain;
        mTerrain->MarchLineMgr()->Init(*mView, setting);
        auto asset = std::make_shared<Engine::RenderPipelineAsset>();
        asset->AddFeature(std::make_shared<SlgMarchLineRenderFeature>());
        Engine::RenderPipelineAsset::Current(asset);
    }
    // Both references to the terrain are dropped while the view and the camera still exist; the
    // base fixture then clears the pipeline and releases the camera.
    void TearDown() override {
        TerrainMgr::instance = nullptr;
        mTerrain.reset();
        MapDrawTest::TearDown();
    }

    std::shared_ptr<TerrainMgr> mTerrain;

private:
    std::unique_ptr<OrthogonalViewRect> mView;
};

// The last argument, 10, sets the speed directly. Derived from the times it would be 10 units * 10
// / 100 seconds = 1, too slow to see a change within a second.
TEST_F(MarchLineDrawTest, ALineFlowsWithTheServerClockInOneDrawCall) {
    double now = 500;
    MarchLineMgr& lines = *mTerrain->MarchLineMgr();
    EXPECT_EQ(lines.Material(), SlgTerrainShaderAsset::MarchLineMat())
        << "the lines draw with the terrain package's shared march-line material";
    // Speed 10 moves the chevrons one world unit a second; they start off in the future so that no
    // stretch has been marched yet.
    ASSERT_TRUE(lines.AddMarchLine(0, 1, Vector2(-5, 0), Vector2(5, 0), Vector3(1, 0, 0), 0, 600, 700, 0, 10));
    lines.Update(false);
    Engine::FrameLoop::RunFrame(0.02);
    const Engine::Color bright = Ground(0.3f, 0);
    EXPECT_GT(bright.r, 0.9f);
    EXPECT_LT(Ground(0, 3).r, 0.01f) << "off the line";
    // The line is the one thing to draw here, so the count covers the whole frame.
    EXPECT_EQ(Engine::Graphics::LastFrameStats().drawCalls, 1);
    now += 0.5;
    ServerTimeGetter::instance()->SyncTime(now);
    // Update has to come between SyncTime and the frame, because it is what hands the new time to
    // the material.
    lines.Update(false);
    Engine::FrameLoop::RunFrame(0.02);
    EXPECT_LT(Ground(0.3f, 0).r, 0.5f) << "half a period later the gap between chevrons is there";
    now += 0.5;
    ServerTimeGetter::instance()->SyncTime(now);
    lines.Update(false);
    Engine::FrameLoop::RunFrame(0.02);
    EXPECT_GT(Ground(0.3f, 0).r, 0.9f) << "a whole period later the next chevron";
    mTerrain->Disable();
    // No Update is needed here: the frame itself leaves the lines out once the terrain is
    // disabled.
    Engine::FrameLoop::RunFrame(0.02);
    EXPECT_EQ(Engine::Graphics::LastFrameStats().drawCalls, 0) << "a disabled terrain draws no lines";
}

TEST_F(MarchLineDrawTest, ChevronsPointTheWayTheLineRuns) {
    mCamera->OrthographicSize(1.5f);  // 16 pixels to the unit
    MarchLineMgr& lines = *mTerrain->MarchLineMgr();
    // Along +x from x = -5: a chevron's tip on the line's middle runs ahead of its wings, which
    // trail it by 0.8 of their distance from the middle (0.24 units, 0.6 units off the middle).
    ASSERT_TRUE(lines.AddMarchLine(0, 1, Vector2(-5, 0), Vector2(5, 0), Vector3(1, 0, 0), 0, 600, 700, 0, 10));
    // The clock stays at 500 throughout, so the pattern stands still and all the pixels below come
    // from the same frame.
    lines.Update(false);
    Engine::FrameLoop::RunFrame(0.02);
    EXPECT_GT(Ground(0.35f, 0).r, 0.9f) << "the tip";
    EXPECT_LT(Ground(-0.12f, 0).r, 0.5f) << "behind the tip";
    for (float z : {0.6f, -0.6f}) {
        EXPECT_LT(Ground(0.35f, z).r, 0.5f) << "beside the tip, ahead of the wing, at z " << z;
        EXPECT_GT(Ground(-0.12f, z).r, 0.9f) << "the wing, at z " << z;
    }
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
