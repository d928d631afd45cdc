/*
 * Keeps the grid marks in a CPU texture, turns them into colours with a GPU blit, and shows a
 * single preview quad. Init creates the textures and has to run before marks can be written.
 * MarkGrid and ResetRT change only the CPU bytes, which reach the render texture when UploadToGPU
 * runs. The CPU texture doubles as the sign of being initialised: without it, marking and
 * uploading do nothing.
 */
#include "host/map/lines/GridMark.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Color.h"
#include "host/map/terrain/Log.h"
#include "host/map/terrain/SlgTerrainShaderAsset.h"
#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"

namespace Quorvalin::SlgTerrain {
namespace {
constexpr int kMaxColors = 64;  // the upload shader's table

// Doubles from 1 until the value fits: 100 gives 128, 64 stays 64, and zero or less gives 1.
// Stopping at 1 << 30 keeps the shift from overflowing an int.
int NextPowerOfTwo(int aValue) {
    int size = 1;
    while (size < aValue && size < (1 << 30)) size <<= 1;
    return size;
}

}  // namespace

GridMark::GridMark() = default;
GridMark::~GridMark() { Dispose(); }

void GridMark::Init(int gridNumX, int gridNumZ, float gridSize, const TerrainSetting& aSetting) {
    setting = aSetting;
    SamplerApplyMaskTexture = std::make_shared<Engine::ProfilerSampler>("GridMark.SamplerApplyMaskTexture");
    SamplerUploadMarkToGPU = std::make_shared<Engine::ProfilerSampler>("GridMark.UploadToGPU");
    SamplerInit = std::make_shared<Engine::ProfilerSampler>("GridMark.Init");
    SamplerInit->Begin();
    // Comes before anything is created, so a repeated Init first releases the earlier render
    // texture and closes the preview.
    Dispose();
    mRTSize = NextPowerOfTwo(std::max(gridNumX, gridNumZ));
    mGridMarkTex2D = std::make_shared<Engine::Texture2D>(mRTSize, mRTSize, Engine::TextureFormat::RGBA32, false);
    mGridMarkTex2D->Name("GridMark");
    // A texel's four bytes form one number, so blending neighbours would produce marks that nobody
    // wrote.
    mGridMarkTex2D->Filter(Engine::FilterMode::Point);
    GridMarkPropRT = std::make_shared<Engine::RenderTexture>(mRTSize, mRTSize, 0, Engine::RenderTextureFormat::ARGB32);
    GridMarkPropRT->Name("GridMarkProp");
    GridMarkPropRT->WrapMode(Engine::TextureWrapMode::Clamp);
    mUploadMarkToGPUMat = SlgTerrainShaderAsset::UploadGridMarkToGPU();
    RefreshColorSetting();
    if (mUploadMarkToGPUMat) mUploadMarkToGPUMat->SetFloat("_TexSize", static_cast<float>(mRTSize));
    mPreviewMat = SlgTerrainShaderAsset::GridPreviewMat();
    mGridSize = gridSize;
    // MarkGrid compares new marks with the bytes already held, so these must start at a known
    // zero.
    ResetRT();
    SamplerInit->End();
}

void GridMark::ResetRT() {
    if (!mGridMarkTex2D) return;
    std::fill_n(mGridMarkTex2D->RawTextureData(), static_cast<size_t>(mRTSize) * mRTSize * 4, uint8_t{0});
}

void GridMark::MarkGrid(int x, int z, int width, int height, uint32_t mark) {
    if (!mGridMarkTex2D || width <= 0 || height <= 0) return;
    // Cut the rectangle to the texture on all four sides; 64-bit so that a far corner cannot wrap.
    const int64_t x0 = std::max<int64_t>(x, 0);
    const int64_t z0 = std::max<int64_t>(z, 0);
    // For x = -2 and width = 5, x0 is 0 and x1 is 3, so grids 0 to 2 are marked. A rectangle
    // wholly outside gives x0 >= x1 or z0 >= z1 and the loops write nothing.
    const int64_t x1 = std::min<int64_t>(int64_t{x} + width, mRTSize);
    const int64_t z1 = std::min<int64_t>(int64_t{z} + height, mRTSize);
    uint8_t* data = mGridMarkTex2D->RawTextureData();
    const uint32_t rank = mark & 0xFFFFu;
    for (int64_t gz = z0; gz < z1; ++gz) {
        for (int64_t gx = x0; gx < x1; ++gx) {
            uint8_t* texel = data + 4 * (gx + gz * mRTSize);
            const uint32_t held = static_cast<uint32_t>(texel[0]) | (static_cast<uint32_t>(texel[1]) << 8);
            // Over a held rank of 3, rank 5 is skipped, rank 2 replaces it, and another 3 is
            // skipped too, so the earlier mark keeps its colour on a tie.
            if (held != 0 && held <= rank && rank != 0) continue;
            // Mark 0x00020005 is stored as the bytes 5, 0, 2, 0.
            texel[0] = static_cast<uint8_t>(mark);
            texel[1] = static_cast<uint8_t>(mark >> 8);
            texel[2] = static_cast<uint8_t>(mark >> 16);
            texel[3] = static_cast<uint8_t>(mark >> 24);
        }
    }
}

uint32_t GridMark::GetMark(int x, int z) const {
    if (!mGridMarkTex2D || x < 0 || z < 0 || x >= mRTSize || z >= mRTSize) return 0;
    const uint8_t* texel = mGridMarkTex2D->RawTextureData() +
                           4 * (static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(mRTSize));
    // Each byte is widened before shifting because a value of 128 or more, shifted by 24, would
    // reach the sign bit of a promoted int.
    return static_cast<uint32_t>(texel[0]) | (static_cast<uint32_t>(texel[1]) << 8) |
           (static_cast<uint32_t>(texel[2]) << 16) | (static_cast<uint32_t>(texel[3]) << 24);
}

void GridMark::RefreshColorSetting() {
    if (static_cast<int>(setting.GridMarkColorArr.size()) > kMaxColors) {
        Log::Warn(fmt::format("{} mark colours, the first {} are used", setting.GridMarkColorArr.size(), kMaxColors));
    }
    if (mUploadMarkToGPUMat) mUploadMarkToGPUMat->SetVectorArray("_MarkColorArr", setting.GridMarkColorArr);
}

void GridMark::UploadToGPU() {
    if (!mGridMarkTex2D || !GridMarkPropRT) return;
    SamplerApplyMaskTexture->Begin();
    // Goes before the blit, which reads this texture, so that the bytes written on the CPU are
    // included.
    mGridMarkTex2D->Apply(false);
    SamplerApplyMaskTexture->End();
    SamplerUploadMarkToGPU->Begin();
    // The upload material is the terrain package's, shared by every map: each upload binds this map's
    // size and colours.
    if (mUploadMarkToGPUMat) {
        mUploadMarkToGPUMat->SetFloat("_TexSize", static_cast<float>(mRTSize));
        mUploadMarkToGPUMat->SetVectorArray("_MarkColorArr", setting.GridMarkColorArr);
    }
    Engine::Graphics::Blit(*mGridMarkTex2D, GridMarkPropRT.get(), mUploadMarkToGPUMat.get());
    SamplerUploadMarkToGPU->End();
}

float GridMark::ReadR16Texture(const std::vector<uint8_t>& data, int x, int z, int width) {
    // Two bytes per texel: x = 3, z = 2 and width = 10 give element 23, held in bytes 46 and 47.
    // The 64-bit product cannot wrap for large coordinates.
    const int64_t element = int64_t{x} + int64_t{z} * width;
    if (x < 0 || z < 0 || width <= 0 || element < 0 || (element + 1) * 2 > static_cast<int64_t>(data.size())) {
        Log::Warn(fmt::format("texel {},{} lies outside {} bytes", x, z, data.size()));
        return 0;
    }
    const auto at = static_cast<size_t>(element) * 2;
    return static_cast<float>(data[at] | (data[at + 1] << 8)) / 65535.0f;
}

Engine::Vector3 GridMark::GridOrigin(int x, int z) const {
    if (TerrainMgr::instance && TerrainMgr::instance->TerrainInfo) return TerrainMgr::instance->GetGridOrigin(x, z);
    // With a grid edge of 2, grid (3, 1) starts at (6, 0, 2).
    return Engine::Vector3(static_cast<float>(x) * mGridSize, 0, static_cast<float>(z) * mGridSize);
}

Engine::Vector3 GridMark::GridCenter(int x, int z) const {
    if (TerrainMgr::instance && TerrainMgr::instance->TerrainInfo) return TerrainMgr::instance->GetGridCenter(x, z);
    return GridOrigin(x, z) + Engine::Vector3(mGridSize / 2, 0, mGridSize / 2);
}

int GridMark::ShowPreviewGrid(int x, int z, float width, const std::shared_ptr<Engine::Texture>& previewTex,
                              int colorId, const std::string& sortingLayerName, int sortingOrder) {
    // Tested before the old preview is closed, so a rejected index leaves the quad now on show in
    // place.
    if (colorId < 0 || colorId >= static_cast<int>(setting.GridMarkColorArr.size())) {
        Log::Warn(
            fmt::format("preview colour {} is not among {} mark colours", colorId, setting.GridMarkColorArr.size()));
        return -1;
    }
    ClosePreviewGrid();
    mPreviewObject = std::make_shared<Engine::SceneObject>("PreviewGrid");
    auto& filter = *mPreviewObject->Add<Engine::MeshFilter>();
    auto& renderer = *mPreviewObject->Add<Engine::MeshRenderer>();
    Engine::Vector3 c;
    // Width 3 at grid (5, 5) is centred on that grid and covers 4 to 6 on each axis; width 2 is
    // centred on the origin of grid (6, 6) and covers 5 and 6.
    if (static_cast<int>(width) % 2 != 0) {
        c = GridCenter(x, z);
    } else {
        c = GridOrigin(x + 1, z + 1);
    }
    const float h = mGridSize * width * 0.5f;
    auto mesh = std::make_shared<Engine::Mesh>("PreviewGrid");
    // Only c.x and c.z are used, so the quad lies flat at height 0.01 whatever height the terrain
    // reports.
    mesh->Vertices(
        {{c.x - h, 0.01f, c.z - h}, {c.x + h, 0.01f, c.z - h}, {c.x + h, 0.01f, c.z + h}, {c.x - h, 0.01f, c.z + h}});
    mesh->Uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 3, 1, 1, 3, 2});
    filter.SharedMesh(mesh);
    renderer.SharedMaterial(mPreviewMat);
    renderer.SortingLayerName(sortingLayerName);
    renderer.SortingOrder(sortingOrder);
    if (mPreviewMat) {
        mPreviewMat->SetTexture("_MainTex", previewTex);
        const auto& k = setting.GridMarkColorArr[static_cast<size_t>(colorId)];
        mPreviewMat->SetColor("_GridColor", Engine::Color(k.x, k.y, k.z, k.w));
    }
    return 0;
}

int GridMark::ClosePreviewGrid() {
    if (mPreviewObject) {
        mPreviewObject->DestroyImmediate();
        mPreviewObject.reset();
    }
    return 0;
}

// Also run by Init and the destructor; the cleared pointers make a repeated call do nothing. The
// materials, settings and mRTSize are kept.
void GridMark::Dispose() {
    if (mGridMarkTex2D) {
        mGridMarkTex2D.reset();
        if (GridMarkPropRT) GridMarkPropRT->Release();
        GridMarkPropRT.reset();
    }
    ClosePreviewGrid();
}

}  // namespace Quorvalin::SlgTerrain
