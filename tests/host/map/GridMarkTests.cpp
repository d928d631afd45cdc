// Grid marks: sizes, ranks, edges, the upload to the GPU and the preview quad.
#include "MapFixture.h"
#include "host/map/lines/GridMark.h"
#include "host/map/terrain/SlgTerrainShaderAsset.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::SlgTerrain {
namespace {

// Three mark colours: none, red, green.
TerrainSetting Colors() {
    TerrainSetting setting;
    setting.GridMarkColorArr = {{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    return setting;
}
const TerrainSetting kColors = Colors();

// A mark of rank `aRank` showing colour `aColor`.
uint32_t Mark(uint32_t aRank, uint32_t aColor) { return aRank | (aColor << 16); }

// Derives from the drawing fixture because marks end up in a render texture, which needs the
// headless surface to be read back.
class GridMarkTest : public MapDrawTest {
protected:
    // Copies the whole converted texture back and returns one texel. The target is fetched on each
    // call, so the helper follows a texture replaced by Init, and the colour is that of the last
    // upload, not of the marks set since.
    Engine::Color Converted(int aX, int aZ) {
        auto target = mMarks.GridMarkPropRT;
        auto readBack = std::make_shared<Engine::Texture2D>(target->Width(), target->Height());
        // ReadPixels is given no source, so the target has to be made active first; it is released
        // again afterwards so that later drawing does not land in it.
        Engine::RenderTexture::Active(target);
        readBack->ReadPixels(
            Engine::Rect(0, 0, static_cast<float>(target->Width()), static_cast<float>(target->Height())), 0, 0);
        Engine::RenderTexture::Active(nullptr);
        return readBack->GetPixel(aX, aZ);
    }

    GridMark mMarks;
};

TEST_F(GridMarkTest, TexturesAreTheSmallestPowerOfTwoThatHoldsTheMap) {
    // The longer side decides: 100x60 needs 128, and 64x65 also needs 128 because 65 no longer
    // fits in 64. An empty map still gets one texel.
    const struct {
        int x, z, size;
    } cases[] = {{100, 60, 128}, {1, 1, 1}, {0, 0, 1}, {64, 65, 128}, {1200, 1200, 2048}};
    for (const auto& c : cases) {
        // The same object is initialised for each case, so Init must replace the previous size
        // both upward and downward.
        mMarks.Init(c.x, c.z, 1, kColors);
        EXPECT_EQ(mMarks.RTSize(), c.size) << c.x << "x" << c.z;
        EXPECT_EQ(mMarks.GridMarkPropRT->Width(), c.size);
    }
}

TEST_F(GridMarkTest, ALowerNonZeroRankWinsAndRankZeroAlwaysOverwrites) {
    mMarks.Init(8, 8, 1, kColors);
    // Against a held rank 5, rank 3 wins, rank 7 loses and an equal rank keeps the first mark.
    // Rank 0 is outside that order: Mark(0, 2) replaces the held mark, and a plain 0 erases it.
    const struct {
        uint32_t held, incoming, result;
    } cases[] = {
        {0, Mark(7, 1), Mark(7, 1)},          {Mark(5, 1), Mark(3, 2), Mark(3, 2)},
        {Mark(5, 1), Mark(5, 2), Mark(5, 1)}, {Mark(5, 1), Mark(7, 2), Mark(5, 1)},
        {Mark(5, 1), Mark(0, 2), Mark(0, 2)}, {Mark(5, 1), 0, 0},
    };
    for (const auto& c : cases) {
        mMarks.ResetRT();
        // A held value of 0 stands for an untouched grid, so the incoming mark then meets just
        // what ResetRT left.
        if (c.held != 0) mMarks.MarkGrid(2, 3, 1, 1, c.held);
        mMarks.MarkGrid(2, 3, 1, 1, c.incoming);
        EXPECT_EQ(mMarks.GetMark(2, 3), c.result) << std::hex << c.held << " then " << c.incoming;
    }
}

TEST_F(GridMarkTest, RectanglesPastAnyEdgeWriteOnlyTheTexelsInside) {
    mMarks.Init(8, 8, 1, kColors);
    // Clipping works per axis: {6, 6, 5, 5} keeps columns 6 and 7 of rows 6 and 7, hence 4. With x
    // = 7 and width 0x7fffffff the end x + w exceeds a 32-bit int, so the clip must not compute it
    // in one; the correct result is the single corner texel.
    const struct {
        int x, z, w, h, inside;
    } cases[] = {
        {6, 6, 5, 5, 4},
        {-2, -2, 4, 4, 4},
        {-10, 0, 5, 8, 0},
        {0, 0, 8, 8, 64},
        {3, 3, 0, 4, 0},
        {3, 3, -2, 4, 0},
        {7, 7, 0x7fffffff, 0x7fffffff, 1},
        {-0x7fffffff, -0x7fffffff, 0x7fffffff, 0x7fffffff, 0},
    };
    for (const auto& c : cases) {
        mMarks.ResetRT();
        mMarks.MarkGrid(c.x, c.z, c.w, c.h, Mark(1, 1));
        int written = 0;
        for (int z = 0; z < 8; ++z)
            for (int x = 0; x < 8; ++x) written += mMarks.GetMark(x, z) != 0;
        EXPECT_EQ(written, c.inside) << c.x << "," << c.z << " " << c.w << "x" << c.h;
    }
}

TEST_F(GridMarkTest, MarksShowInTheirColoursOnlyAfterTheUpload) {
    mMarks.Init(8, 8, 1, kColors);
    mMarks.MarkGrid(1, 2, 2, 1, Mark(4, 1));
    mMarks.MarkGrid(5, 5, 1, 1, Mark(4, 2));
    mMarks.UploadToGPU();
    ExpectColor(Converted(1, 2), Engine::Color::Red(), "colour 1");
    ExpectColor(Converted(2, 2), Engine::Color::Red(), "colour 1, second grid");
    ExpectColor(Converted(5, 5), Engine::Color::Green(), "colour 2");
    EXPECT_EQ(Converted(0, 0).a, 0) << "no mark, no colour";
    // MarkGrid changes the marks held on the CPU side, which GetMark reads; the render texture
    // keeps its old content until UploadToGPU.
    mMarks.MarkGrid(0, 0, 1, 1, Mark(1, 2));
    EXPECT_EQ(Converted(0, 0).a, 0) << "not before the next upload";
    mMarks.UploadToGPU();
    ExpectColor(Converted(0, 0), Engine::Color::Green(), "after it");
}

TEST_F(GridMarkTest, TwoMapsSharingTheUploadMaterialEachUploadTheirOwnSizeAndColours) {
    mMarks.Init(64, 64, 1, kColors);
    // A second, smaller map with other colours, made after the first: the upload material is shared.
    TerrainSetting blue;
    blue.GridMarkColorArr = {{0, 0, 0, 0}, {0, 0, 1, 1}};
    GridMark other;
    // Init of the 8x8 map runs last, so anything it leaves on the shared material is size 8 and
    // blue. The upload of the first map has to put its own 64 and red there, or grid (40, 40)
    // would be drawn wrongly.
    other.Init(8, 8, 1, blue);
    mMarks.MarkGrid(40, 40, 1, 1, Mark(4, 1));
    mMarks.UploadToGPU();
    ExpectColor(Converted(40, 40), Engine::Color::Red(), "a grid past the smaller map's edge, in its own colour");
    EXPECT_EQ(Converted(7, 7).a, 0) << "and nothing where the smaller map's edge would clamp it";
}

TEST_F(GridMarkTest, ThePreviewCentresOnTheGridOrItsCornerAndOnlyOneIsShown) {
    mMarks.Init(16, 16, 2, kColors);
    // With grids 2 units wide, grid (3, 4) covers x 6 to 8 and z 8 to 10, so its centre is (7, 9)
    // and a width of 3 grids measures 6 units.
    ASSERT_EQ(mMarks.ShowPreviewGrid(3, 4, 3, nullptr, 1, "Default", 5), 0);
    auto first = mMarks.PreviewObject();
    ASSERT_TRUE(first);
    auto bounds = first->Get<Engine::MeshFilter>()->SharedMesh()->Bounds();
    EXPECT_EQ(bounds.center, Engine::Vector3(7, 0.01f, 9)) << "odd width: the centre of grid (3, 4)";
    EXPECT_EQ(bounds.size().x, 6);
    EXPECT_EQ(first->Get<Engine::MeshRenderer>()->SharedMaterial(), SlgTerrainShaderAsset::GridPreviewMat())
        << "every preview shares the terrain package's preview material";
    // An even width has no middle grid, so the centre moves to the corner at (4 * 2, 5 * 2) = (8,
    // 10).
    ASSERT_EQ(mMarks.ShowPreviewGrid(3, 4, 2, nullptr, 2, "Default", 5), 0);
    EXPECT_TRUE(first->IsDestroyed()) << "a second preview removes the first";
    bounds = mMarks.PreviewObject()->Get<Engine::MeshFilter>()->SharedMesh()->Bounds();
    EXPECT_EQ(bounds.center, Engine::Vector3(8, 0.01f, 10)) << "even width: the corner of (3, 4) and (4, 5)";

    // The table has three colours, so 3 is the first index past its end. The index must be checked
    // before the old preview is removed, because a refused call leaves that one standing.
    EXPECT_EQ(mMarks.ShowPreviewGrid(0, 0, 1, nullptr, 3, "Default", 0), -1);
    EXPECT_EQ(mMarks.ShowPreviewGrid(0, 0, 1, nullptr, -1, "Default", 0), -1);
    EXPECT_EQ(Logged(Engine::LogType::Warning).size(), 2u) << "a colour outside the table is refused";
    EXPECT_FALSE(mMarks.PreviewObject()->IsDestroyed()) << "and the shown preview stays";
    EXPECT_EQ(mMarks.ClosePreviewGrid(), 0);
    EXPECT_FALSE(mMarks.PreviewObject());
}

TEST(GridMarkReadTest, R16TexelsReadLittleEndianAndOutsideReadsAreRefused) {
    // Four two-byte texels in rows of two, low byte first: 00 80 is 0x8000 = 32768 and 01 00 is 1.
    // Dividing by 65535 maps the full range onto 0 to 1.
    const std::vector<uint8_t> data = {0x00, 0x00, 0xff, 0xff, 0x00, 0x80, 0x01, 0x00};
    EXPECT_FLOAT_EQ(GridMark::ReadR16Texture(data, 1, 0, 2), 1.0f);
    EXPECT_FLOAT_EQ(GridMark::ReadR16Texture(data, 0, 1, 2), 32768.0f / 65535.0f);
    EXPECT_FLOAT_EQ(GridMark::ReadR16Texture(data, 1, 1, 2), 1.0f / 65535.0f);
    // Column 2 is past a row of two, although z = 1 is a valid row; the read gives 0 instead of
    // running beyond the data.
    EXPECT_EQ(GridMark::ReadR16Texture(data, 2, 1, 2), 0);
    EXPECT_EQ(GridMark::ReadR16Texture(data, -1, 0, 2), 0);
    EXPECT_EQ(GridMark::ReadR16Texture({}, 0, 0, 0), 0);
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
