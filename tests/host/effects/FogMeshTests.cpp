// The fog mesh: runs of full fog, soft-edged cells, the fade schedule, and scripts that drive it.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "ScriptTestSupport.h"
#include "base/Error.h"
#include "host/effects/fog/Fog.h"
#include "host/effects/fog/PlaneFogDynamicMeshFadeOut.h"
#include "host/effects/fog/PlaneFogDynamicMeshNew.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::MatLib::Testing {

namespace {

[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

class FogMeshTest : public Engine::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = std::make_shared<Engine::SceneObject>("fog");
        fog = std::make_shared<PlaneFogDynamicMeshFadeOut>();
        fog->Mat = mat;
        object->AddComponentInstance(fog);
    }
    void TearDown() override {
        object->DestroyImmediate();
        EngineTest::TearDown();
    }
    int Quads() const { return static_cast<int>(fog->mMesh->Triangles().size()) / 6 - 4; }
    /// The colour of the mesh vertex at grid vertex (vx, vz), or none when it is not in the mesh.
    std::optional<Engine::Color> ColorAt(int aVx, int aVz) {
        auto& s = *fog->Setting();
        const int index = s.MeshVertIndexMapWithEdge()[static_cast<size_t>(s.VertexIndex(aVx, aVz))];
        if (index < 0) return std::nullopt;
        return fog->mMesh->Colors()[static_cast<size_t>(index)];
    }

    std::shared_ptr<Engine::Material> mat = std::make_shared<Engine::Material>(nullptr);
    std::shared_ptr<Engine::SceneObject> object;
    std::shared_ptr<PlaneFogDynamicMeshFadeOut> fog;
};

TEST_F(FogMeshTest, AllFogIsTheFrameAndOneRunPerRow) {
    EXPECT_EQ(object->Get<Engine::MeshFilter>()->SharedMesh(), fog->mMesh);
    EXPECT_EQ(object->Get<Engine::MeshRenderer>()->SortingOrder(), 30);
    fog->reGenMesh();
    auto& s = *fog->Setting();
    EXPECT_FLOAT_EQ(s.InnerRect.xMin(), -50);
    EXPECT_EQ(s.EdgeGridNumX, 4);
    EXPECT_EQ(Quads(), 58);
    EXPECT_EQ(fog->mMesh->VertexCount(), 8 + 2 * 59);
    // Frame corners, at height 1 with uv over the outer rectangle.
    EXPECT_EQ(fog->mMesh->Vertices()[3], Engine::Vector3(200, 1, 200));
    EXPECT_EQ(fog->mMesh->Vertices()[4], Engine::Vector3(-54, 1, -54));
    EXPECT_EQ(fog->mMesh->Uv()[7], Engine::Vector2(104.0f / 300, 104.0f / 300));
    const auto triangles = fog->mMesh->Triangles();
    EXPECT_EQ(std::vector<int>(triangles.begin(), triangles.begin() + 6), (std::vector<int>{0, 4, 5, 0, 5, 1}));
    // The first row's quad: (0,0), (0,1), (58,0), (58,1) as bl, tl, br, tr.
    EXPECT_EQ(std::vector<int>(triangles.begin() + 24, triangles.begin() + 30),
              (std::vector<int>{8, 11, 10, 8, 9, 11}));
    EXPECT_EQ(*ColorAt(0, 0), Engine::Color(1, 0, 1, 1));
}

TEST_F(FogMeshTest, AFadeOutDrawsTheOldAndNewDistancesAndRebuildsAtItsEnd) {
    fog->reGenMesh();
    fog->unlockFog();
    auto& s = *fog->Setting();
    for (int x = 18; x <= 20; ++x)
        for (int z = 16; z <= 18; ++z) EXPECT_FALSE(s.HasFog(x, z));
    // The block's corners go from full fog to clear.
    EXPECT_EQ(*ColorAt(18 + 4, 16 + 4), Engine::Color(1, 1, 0, 1));
    EXPECT_EQ(*ColorAt(21 + 4, 19 + 4), Engine::Color(1, 1, 0, 1));
    // A vertex two steps right of the block that was not in the old mesh: p 1, changed to 0.5.
    EXPECT_EQ(*ColorAt(21 + 4 + 2, 17 + 4), Engine::Color(1, 1, 0.5f, 1));
    EXPECT_FLOAT_EQ(mat->GetFloat("_StartExploreTime"), 0);
    EXPECT_FLOAT_EQ(mat->GetFloat("_AlphaExploreTime"), 5);
    const int fading = Quads();

    Frames(1, 0.1);  // the first refresh
    Frames(10, 0.1);
    EXPECT_NEAR(mat->GetFloat("_AlphaCalTime"), 0.96f, 0.11f);
    EXPECT_EQ(Quads(), fading);  // nothing is rebuilt while it fades
    Frames(40, 0.1);
    EXPECT_FLOAT_EQ(mat->GetFloat("_AlphaCalTime"), 5.0001f);
    EXPECT_EQ(Quads(), fading - 9);  // the cleared cells are no longer drawn
    EXPECT_EQ(ColorAt(19 + 4, 17 + 4), std::nullopt);
    Frames(5, 0.1);
    EXPECT_FLOAT_EQ(mat->GetFloat("_AlphaCalTime"), 5.0001f);  // the refresh stopped

    // Re-fogging brings back the all-fog mesh at once.
    fog->GenFog();
    EXPECT_EQ(Quads(), 58);
    EXPECT_TRUE(s.HasFog(19, 17));
}

TEST_F(FogMeshTest, ASecondFadeBeforeTheFirstEndsShowsItsEndStateEarly) {
    fog->reGenMesh();
    fog->FogFadeOut({5, 5}, 0, 2);
    Frames(10, 0.1);  // 1 s
    fog->FogFadeOut({30, 30}, 1, 3);
    EXPECT_EQ(*ColorAt(30 + 4, 30 + 4), Engine::Color(1, 1, 0, 1));
    Frames(11, 0.1);  // the first end: the final state, the second fade's total time
    EXPECT_FLOAT_EQ(mat->GetFloat("_AlphaCalTime"), 4.0001f);
    EXPECT_EQ(*ColorAt(30 + 4, 30 + 4), Engine::Color(1, 0, 0, 1));
    Frames(10, 0.1);
    EXPECT_FLOAT_EQ(mat->GetFloat("_AlphaCalTime"), 4.0001f);
    fog->mMesh->Colors({});
    Frames(20, 0.1);  // the second end rebuilds once more
    EXPECT_EQ(*ColorAt(30 + 4, 30 + 4), Engine::Color(1, 0, 0, 1));
    // An empty fade still rebuilds with fade colours: nothing changed.
    fog->FogFadeOut({}, 0, 1);
    EXPECT_EQ(ColorAt(0, 0)->g, 0);
}

TEST_F(FogMeshTest, AFadeWhoseFinalRebuildFailsStillEnds) {
    fog->reGenMesh();
    fog->FogFadeOut({5, 5}, 0, 1);
    Frames(3, 0.1);
    fog->Setting()->BitMap({255});  // a script shortens the bitmap while the fade runs
    Frames(10, 0.1);
    EXPECT_FALSE(Logged(Engine::LogType::Error).empty());
    EXPECT_FLOAT_EQ(mat->GetFloat("_AlphaCalTime"), 1.0001f);
    Frames(10, 0.1);
    EXPECT_FLOAT_EQ(mat->GetFloat("_AlphaCalTime"), 1.0001f);  // the refresh stopped with the fade
}

TEST_F(FogMeshTest, MeshingBeforeInitAndBadListsAreErrorsThatChangeNothing) {
    EXPECT_THROW(fog->GenMesh(), Engine::Error);
    EXPECT_THROW(fog->FogFadeOut({1, 1}, 0, 1), Engine::Error);
    EXPECT_THROW(fog->RegainFog({1, 1}), Engine::Error);
    auto bad = fog->SetPlaneFogSetting();
    bad->BitMap({1});
    EXPECT_FALSE(fog->Init(bad));
    EXPECT_EQ(fog->Setting(), nullptr);

    fog->reGenMesh();
    const auto vertices = fog->mMesh->VertexCount();
    const auto bits = fog->Setting()->BitMap();
    EXPECT_THROW(fog->FogFadeOut({1, 1, 2}, 0, 1), Engine::Error);
    EXPECT_THROW(fog->FogFadeOut({1, 1, 2, 50}, 0, 1), Engine::Error);
    EXPECT_THROW(fog->RegainFog({-1, 0}), Engine::Error);
    fog->Setting()->BitMap({255});
    EXPECT_THROW(fog->FogFadeOut({1, 1}, 0, 1), Engine::Error);
    EXPECT_THROW(fog->GenMesh(), Engine::Error);
    fog->Setting()->BitMap(bits);
    EXPECT_EQ(fog->mMesh->VertexCount(), vertices);
    EXPECT_FALSE(mat->HasProperty("_StartExploreTime"));
    Frames(5);
}

TEST_F(FogMeshTest, ASettingWithoutABitmapMeshesItsGridClear) {
    auto s = fog->SetPlaneFogSetting();
    s->BitMap({});
    EXPECT_TRUE(s->IsValid());
    EXPECT_FALSE(s->HasFog(10, 10));
    EXPECT_EQ(s->GetGridFogType(10 + 4, 10 + 4), GridFogType::NONE);
    EXPECT_EQ(s->GetGridFogType(0, 0), GridFogType::FULLFOG);  // the band is fog all the same
    ASSERT_TRUE(fog->Init(s));
    // The frame, and per row of the band below and above one run across; per grid row a run on each side.
    EXPECT_EQ(Quads(), 2 * 4 + 2 * 50);

    // Setting a bit needs a bitmap: an error, and nothing changes.
    const auto indexMap = s->MeshVertIndexMapWithEdge();
    EXPECT_THROW(s->SetFog(1, 1, false), Engine::Error);
    EXPECT_THROW(fog->FogFadeOut({1, 1}, 0, 1), Engine::Error);
    EXPECT_THROW(fog->RegainFog({1, 1}), Engine::Error);
    EXPECT_EQ(s->MeshVertIndexMapWithEdge(), indexMap);
    EXPECT_EQ(Quads(), 2 * 4 + 2 * 50);
}

TEST_F(FogMeshTest, OneVertexAtATimeTakesPlainOrFadeColours) {
    fog->reGenMesh();
    auto& s = *fog->Setting();
    s.SetFog(10, 10, false);  // its corners are clear but not in the mesh yet
    const int vx = 10 + 4, vz = 10 + 4;
    struct Case {
        const char* what;
        std::vector<Engine::Color> preColors;
        std::vector<int32_t> preIndexMap;
        bool fade;
        Engine::Color expected;
    };
    std::vector<int32_t> known(static_cast<size_t>(s.VertNumWithEdgeX * s.VertNumWithEdgeZ), -1);
    known[static_cast<size_t>(s.VertexIndex(vx, vz))] = 1;
    const Case cases[] = {
        {"plain", {}, {}, false, {1, 0, 0, 1}},
        {"not in the previous mesh", {}, std::vector<int32_t>(known.size(), -1), true, {1, 1, 0, 1}},
        {"no previous index map at all", {}, {}, true, {1, 1, 0, 1}},
        {"in the previous mesh", {{1, 0, 1, 1}, {1, 0, 0.25f, 1}}, known, true, {0.25f, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.ClearMeshVertIndex();
        std::vector<Engine::Vector3> vertices(3);
        std::vector<Engine::Vector2> uvs(3);
        std::vector<Engine::Color> colors(3);
        const int index =
            c.fade ? fog->SetPointToMeshVerticesWithPreColors(vertices, uvs, colors, vx, vz, c.preColors, c.preIndexMap)
                   : fog->SetPointToMeshVertices(vertices, uvs, colors, vx, vz);
        EXPECT_EQ(index, 3);
        ASSERT_EQ(colors.size(), 4u);
        EXPECT_EQ(colors[3], c.expected);
        EXPECT_EQ(vertices[3], Engine::Vector3(-40, 1, -40));
        // A second ask returns the same index and adds nothing.
        EXPECT_EQ(fog->SetPointToMeshVertices(vertices, uvs, colors, vx, vz), 3);
        EXPECT_EQ(vertices.size(), 4u);
    }
}

TEST_F(FogMeshTest, ACheckerboardOfClearCellsMeshesPastSixteenBitIndices) {
    fog->I_GridNumX = fog->I_GridNumZ = 300;
    fog->I_RectLeftBottomX = fog->I_RectLeftBottomZ = -10;
    fog->I_RectWidth = fog->I_RectHeight = 320;
    fog->I_InnerRectDeltaX = fog->I_InnerRectDeltaZ = 10;
    fog->I_EdgeSize = 1;
    fog->reGenMesh();
    std::vector<int32_t> cells;
    for (int z = 0; z < 300; ++z)
        for (int x = (z % 2); x < 300; x += 2) cells.insert(cells.end(), {x, z});
    fog->RegainFog({});
    fog->FogFadeOut(cells, 0, 0);
    EXPECT_GT(fog->mMesh->VertexCount(), 65535);
    int highest = 0;
    for (int i : fog->mMesh->Triangles()) highest = std::max(highest, i);
    EXPECT_EQ(highest, fog->mMesh->VertexCount() - 1);
}

TEST_F(FogMeshTest, TheEarlierPlanesMeshTheirDemonstrationOnceOnTheFirstFrame) {
    auto firstObject = std::make_shared<Engine::SceneObject>("first fog");
    auto secondObject = std::make_shared<Engine::SceneObject>("second fog");
    auto first = firstObject->Add<Fog>();
    auto second = secondObject->Add<PlaneFogDynamicMeshNew>();
    EXPECT_EQ(first->mMesh->VertexCount(), 0);
    Frames(2);

    // A square of 35 x 35 cleared cells in a 60 x 60 grid of cells of size 2, under one quad.
    const auto& one = *first->Setting();
    EXPECT_EQ(one.GridSizeX, 2);
    EXPECT_EQ(one.EdgeGridNumX, 0);
    EXPECT_FALSE(one.HasFog(3, 3));
    EXPECT_FALSE(one.HasFog(37, 37));
    EXPECT_TRUE(one.HasFog(2, 20));
    EXPECT_TRUE(one.HasFog(38, 20));
    EXPECT_EQ(first->mMesh->Vertices(),
              (std::vector<Engine::Vector3>{{-100, 1, -100}, {200, 1, -100}, {-100, 1, 200}, {200, 1, 200}}));
    EXPECT_EQ(first->mMesh->Triangles(), (std::vector<int>{0, 3, 1, 0, 2, 3}));
    EXPECT_EQ(first->mMesh->Uv()[3], Engine::Vector2(1, 1));
    EXPECT_TRUE(first->mMesh->Colors().empty());

    // A 41 x 41 clear square in a 60 x 60 grid with a band of 8: the frame, every vertex of the
    // 77 x 77 vertex grid at its distance as height, one quad per fogged extended cell.
    const auto& two = *second->Setting();
    EXPECT_EQ(Logged(Engine::LogType::Info).back().text, "DistanceMap count = 5929, 5929");
    EXPECT_FALSE(two.HasFog(10, 50));
    EXPECT_TRUE(two.HasFog(9, 50));
    const auto& mesh = *second->mMesh;
    ASSERT_EQ(mesh.VertexCount(), 8 + 77 * 77);
    EXPECT_EQ(mesh.Triangles().size(), static_cast<size_t>(24 + 6 * (76 * 76 - 41 * 41)));
    auto vertex = [&](int aVx, int aVz) { return static_cast<size_t>(8 + aVx + aVz * 77); };
    EXPECT_EQ(mesh.Vertices()[vertex(30 + 8, 30 + 8)], Engine::Vector3(30, 0, 30));    // clear
    EXPECT_EQ(mesh.Vertices()[vertex(0, 0)], Engine::Vector3(-8, 1, -8));              // full fog
    EXPECT_EQ(mesh.Vertices()[vertex(8 + 8, 30 + 8)], Engine::Vector3(8, 0.25f, 30));  // two steps out of 8
    EXPECT_EQ(mesh.Colors()[vertex(8 + 8, 30 + 8)], Engine::Color(1, 0, 0.25f, 1));
    EXPECT_EQ(mesh.Uv()[vertex(0, 0)], Engine::Vector2(92.0f / 300, 92.0f / 300));
    EXPECT_EQ(mesh.Vertices()[4], Engine::Vector3(-8, 1, -8));
    EXPECT_EQ(mesh.Colors()[4], Engine::Color(1, 0, 1, 1));

    // Once only: a changed setting is not meshed again.
    second->Setting()->SetFog(0, 0, false);
    Frames(1);
    EXPECT_EQ(mesh.Vertices()[vertex(8, 8)], Engine::Vector3(0, 1, 0));
    firstObject->DestroyImmediate();
    secondObject->DestroyImmediate();
}

TEST_F(FogMeshTest, ScriptsClearCellsAndSeeTheLiveLists) {
    Engine::Testing::ScriptsBeside scripts;
    EXPECT_EQ(scripts.Eval(
                  "const { Engine, Quorvalin } = require('host');"
                  "const M = Quorvalin.MatLib;"
                  "const fog = new Engine.SceneObject('scripted fog').AddComponent(M.PlaneFogDynamicMeshFadeOut);"
                  "const s = new M.PlaneFogSetting(new Engine.Rect(-10, -10, 40, 40), 10, 10, 20, 20, 1, 1, 2, 0, 1);"
                  "const d = s.DistanceMapWithEdge;"
                  "const before = d[s.VertNumWithEdgeX * 3 + 3];"
                  "const ok = fog.Init(s); fog.FogFadeOut([1, 1, 2, 1], 0, 0.5);"
                  "[ok, before, d[s.VertNumWithEdgeX * 3 + 3], s.HasFog(1, 1), s.HasFog(3, 3),"
                  " s.GetGridFogType(3, 3) === M.GridFogType.NONE, s.BitMap.length].join()"),
              "true,1,0,false,true,true,50");
    for (const char* bad : {"fog.FogFadeOut([1, 2, 3], 0, 1)", "s.SetFog(20, 0, false)", "s.HasFog(-1, 0)",
                            "s.BitMap = new Uint8Array(3); fog.GenMesh()"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(scripts.Eval(std::string("try { ") + bad + "; 'no error' } catch (e) { 'error' }"), "error");
    }
    EXPECT_NE(scripts.Eval("try { s.HasFog(-1, 0) } catch (e) { e.message }").find("outside the fog grid"),
              std::string::npos);
}

TEST_F(FogMeshTest, ScriptsWriteAndReplaceTheGridThroughItsLiveLists) {
    Engine::Testing::ScriptsBeside scripts;
    // Views taken before anything changes follow the host's writes, and the host follows theirs.
    EXPECT_EQ(
        scripts.Eval(
            "const { Engine, Quorvalin } = require('host');"
            "const M = Quorvalin.MatLib;"
            "global.fog = new Engine.SceneObject('scripted fog').AddComponent(M.PlaneFogDynamicMeshFadeOut);"
            "global.s = new M.PlaneFogSetting(new Engine.Rect(-10, -10, 40, 40), 10, 10, 20, 20, 1, 1, 2, 0, 1);"
            "const bits = s.BitMap, d = s.DistanceMapWithEdge;"
            "bits[0] = 0xFE; d[10 + 10 * s.VertNumWithEdgeX] = 0.5;"
            "const written = [s.HasFog(0, 0), s.HasFog(1, 0), s.GetGridFogType(10, 10) === M.GridFogType.GRADFOG];"
            "fog.Init(s); fog.FogFadeOut([3, 4], 0, 0);"
            "const seen = (bits[(3 + 4 * 20) >> 3] >> ((3 + 4 * 20) & 7)) & 1;"
            "s.BitMap = new Uint8Array(50).fill(255);"
            "[...written, seen, s.HasFog(0, 0), s.HasFog(3, 4), bits[0], bits.length].join()"),
        "false,true,true,0,true,true,255,50");

    // A bitmap that a script shortens is refused by everything that reads it; nothing changes.
    scripts.Eval(
        "global.before = [...s.DistanceMapWithEdge].join(); global.vertices = fog.mMesh.VertexCount;"
        "s.BitMap = [255, 255, 255];");
    for (const char* bad : {"s.SetFog(1, 1, false)", "s.HasFog(1, 1)", "fog.GenMesh()", "fog.FogFadeOut([1, 1], 0, 1)",
                            "fog.RegainFog([1, 1])", "s.CalDisAfterFogGen([1, 1])"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(scripts.Eval(std::string("try { ") + bad + "; 'no error' } catch (e) { 'error' }"), "error");
    }
    EXPECT_EQ(scripts.Eval("[[...s.DistanceMapWithEdge].join() === before, fog.mMesh.VertexCount === vertices,"
                           " s.BitMap.length, s.IsValid(), fog.Init(s)].join()"),
              "true,true,3,false,false");
    EXPECT_EQ(Logged(Engine::LogType::Error).back().text, "invalid bitmap. len:3 numX:20 numZ:20");
}

}  // namespace

}  // namespace Quorvalin::MatLib::Testing
