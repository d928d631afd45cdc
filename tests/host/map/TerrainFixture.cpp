/*
 * Builds small terrain maps on disk and serves them to the terrain code through a loader that
 * counts its traffic. WriteMap turns a MapLayout into layer pictures, control maps and an index
 * below mRoot, and FolderLoader resolves its keys against that same folder. Tests read its reads
 * and held counters to see what was loaded and what came back. SetUp has to run first, because it
 * sets mRoot and creates the loader, and a map must be written before a manager reads it. Tests
 * that check terrain pixels also call UseTerrainPipeline before drawing a frame.
 */
#include "TerrainFixture.h"

#include <fstream>
#include <random>

#include "host/map/scene/SceneObj2DRenderFeature.h"
#include "host/map/terrain/SlgTerrainRendererFeature.h"
#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderPipelineAsset.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {
namespace {

// Returns nullopt when the file cannot be opened, so a missing file stays distinct from an empty
// one, which gives an empty vector.
std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<std::string> FolderLoader::LoadFileContent(const std::string& aAssetKey) {
    // Counted before the file is opened, so a failed read shows up in reads as well.
    ++reads[aAssetKey];
    auto bytes = ReadAll(mRoot / aAssetKey);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::vector<uint8_t> FolderLoader::LoadFileContentNativeBytes(const std::string& aAssetKey, int aFileSize) {
    ++reads[aAssetKey];
    auto bytes = ReadAll(mRoot / aAssetKey);
    if (!bytes || aFileSize <= 0) return {};
    // Forces exactly the requested size: a longer file is cut and a shorter one padded with zeros.
    // A 16-byte file asked for as 64 bytes comes back with 48 zeros at its end.
    bytes->resize(static_cast<size_t>(aFileSize), 0);
    return *bytes;
}

std::vector<uint8_t> FolderLoader::LoadFileContentBytes(const std::string& aAssetKey) {
    ++reads[aAssetKey];
    // A missing file and an empty one look the same to the caller here: both give an empty vector.
    return ReadAll(mRoot / aAssetKey).value_or(std::vector<uint8_t>{});
}

// The count drops for whatever asset comes back, but only textures are destroyed. For a text asset
// the cast gives null and nothing more happens.
void FolderLoader::ReturnAsset(AssetReference& aAssetRef) {
    --held;
    if (auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(aAssetRef.Asset)) texture->Destroy();
}

// Keys ending in ".template" become text assets and other keys are decoded as pictures. A missing
// file or an undecodable picture gives null and leaves held alone, so held rises only for handles
// that the caller really receives.
std::shared_ptr<AssetReference> FolderLoader::LoadAssetAtPath(const std::string& aAssetKey) {
    ++reads[aAssetKey];
    auto bytes = ReadAll(mRoot / aAssetKey);
    if (!bytes) return nullptr;
    if (aAssetKey.ends_with(".template")) {
        auto handle = std::make_shared<AssetReference>();
        // shared_from_this requires the loader itself to be owned by a shared_ptr, which is why
        // SetUp creates it with make_shared.
        handle->Init(aAssetKey, std::make_shared<Engine::TextAsset>(aAssetKey, *bytes),
                     std::static_pointer_cast<IAssetLoader>(shared_from_this()));
        ++held;
        return handle;
    }
    auto texture = std::make_shared<Engine::Texture2D>(1, 1);
    if (!texture->LoadImage(*bytes)) return nullptr;
    auto handle = std::make_shared<AssetReference>();
    handle->Init(aAssetKey, texture, std::static_pointer_cast<IAssetLoader>(shared_from_this()));
    ++held;
    return handle;
}

// Loads at once and runs the callback before returning, so tests need not wait. The callback
// receives null when the load fails.
void FolderLoader::LoadAssetAtPathAsync(const std::string& aLoadAssetKey, ActionAssetReference aCallback) {
    aCallback(LoadAssetAtPath(aLoadAssetKey));
}

void TerrainTest::SetUp() {
    RenderTest::SetUp();
    mTemp.emplace("qv-terrain-");
    mRoot = mTemp->Path();
    mLoader = std::make_shared<FolderLoader>(mRoot);
}

// The current manager and pipeline are static and would otherwise carry over into the next test.
// They are cleared before the base fixture shuts down, and the temporary folder is let go last.
void TerrainTest::TearDown() {
    TerrainMgr::instance = nullptr;
    Engine::RenderPipelineAsset::Current(nullptr);
    mPipeline.reset();
    RenderTest::TearDown();
    mTemp.reset();
}

void TerrainTest::WriteFile(const std::string& aKey, const std::vector<uint8_t>& aBytes) {
    auto path = mRoot / aKey;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // and readable as soon as WriteFile returns. An existing file is replaced.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
}

void TerrainTest::WritePicture(const std::string& aKey, const Engine::Color& aColor, int aSize) {
    Engine::Texture2D picture(aSize, aSize);
    picture.SetPixels(std::vector<Engine::Color>(static_cast<size_t>(aSize * aSize), aColor));
    WriteFile(aKey, picture.EncodeToPNG());
}

void TerrainTest::WriteIndex(const nlohmann::json& aIndex) {
    std::string text = aIndex.dump();
    WriteFile(std::string(kDir) + "/index.json", std::vector<uint8_t>(text.begin(), text.end()));
}

nlohmann::json TerrainTest::WriteMap(const MapLayout& aLayout) {
    using nlohmann::json;
    // Dividing by 255 makes the channels land on whole bytes, 200 and 40, which tests can compare
    // after drawing. The keys are relative to mRoot, not to kDir.
    WritePicture("Layers/red.png", Engine::Color(200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1));
    WritePicture("Layers/green.png", Engine::Color(40 / 255.0f, 200 / 255.0f, 40 / 255.0f, 1));
    json layer0 = {{"DiffuseTexPath", "Layers/red.png"},
                   {"DiffuseColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
                   {"NormalTexPath", ""},
                   {"Tilling", {{"x", 1}, {"y", 1}}}};
    json layer1 = layer0;
    layer1["DiffuseTexPath"] = "Layers/green.png";
    json mips = json::array();
    for (int m = 0; m < aLayout.mipLevels; ++m) mips.push_back({{"LayerArr", {layer0, layer1}}});
    json cells = json::array();
    json names = json::array();
    // Writes one file per mip level for a name and adds one entry to cells. It must run once per
    // distinct name, or cells would hold duplicates.
    auto writeControl = [&](const std::string& aName) {
        for (int m = 0; m < aLayout.mipLevels; ++m) {
            // Each level halves the side: 8 gives 8, 4 and 2. At a side of 1, size / 2 is 0 and
            // the single texel goes to layer 1, so both halves need a side of at least 2.
            int size = aLayout.texSize >> m;
            std::vector<uint8_t> bytes;
            for (int v = 0; v < size; ++v)
                for (int u = 0; u < size; ++u) {
                    bool left = u < size / 2;
                    // One RGBA texel, with the weight of layer 0 in red and of layer 1 in green.
                    // With a side of 4, columns 0 and 1 are (255, 0, 0, 0) and columns 2 and 3 are
                    // (0, 255, 0, 0).
                    for (uint8_t b : {uint8_t(left ? 255 : 0), uint8_t(left ? 0 : 255), uint8_t(0), uint8_t(0)})
                        bytes.push_back(b);
                }
            WriteFile(std::string(kDir) + "/" + aName + "_" + std::to_string(m) + ".bytes", bytes);
        }
        cells.push_back({{"Name", aName}, {"LayerArr", {layer0, layer1}}, {"MipLayerArr", mips}});
    };
    // With a shared name the control maps are written once, and cells has one entry while names
    // still gets one per map cell.
    if (!aLayout.sharedName.empty()) writeControl(aLayout.sharedName);
    // Names are stored row by row with x running fastest: a 2 x 2 map gives c0_0, c1_0, c0_1,
    // c1_1.
    for (int z = 0; z < aLayout.rows; ++z)
        for (int x = 0; x < aLayout.cols; ++x) {
            std::string name = aLayout.sharedName;
            if (name.empty()) {
                name = "c" + std::to_string(x) + "_" + std::to_string(z);
                writeControl(name);
            }
            names.push_back(name);
        }
    // The upper bound follows from the cell counts: 2 columns of 10 from 0 end at 20. TexFileSize
    // is the size of level 0 only, 4 * 4 * 4 = 64 bytes for a side of 4.
    json index = {
        {"BoundMin", {{"x", aLayout.minX}, {"y", 0}, {"z", aLayout.minZ}}},
        {"BoundMax",
         {{"x", aLayout.minX + aLayout.cols * aLayout.cellSize},
          {"y", 0},
          {"z", aLayout.minZ + aLayout.rows * aLayout.cellSize}}},
        {"TerrainCellSize", aLayout.cellSize},
        {"TerrainGridNum", aLayout.gridNum},
        {"CtrlMapInfo",
         {{"TexSize", aLayout.texSize},
          {"TextureFileExt", "bytes"},
          {"TexFormat", 4},
          {"TexFileSize", aLayout.texSize * aLayout.texSize * 4},
          {"MipLevel", aLayout.mipLevels}}},
        {"TerrainCellInfoArr", cells},
        {"CellMap", {{"mCellMap", names}, {"mRowNum", aLayout.rows}, {"mColNum", aLayout.cols}}},
    };
    WriteIndex(index);
    return index;
}

std::shared_ptr<Engine::Camera> TerrainTest::MapCamera(float aX, float aZ, float aSize, float aTurn) {
    auto object = std::make_shared<Engine::SceneObject>("map camera");
    object->Tag("MainCamera");
    // From a height of 50 the ground at y = 0 lies well between the clip planes at 0.1 and 200.
    // With an orthographic camera the height does not change the scale.
    object->GetTransform().Position({aX, 50, aZ});
    object->GetTransform().EulerAngles({90, aTurn, 0});
    auto camera = object->Add<Engine::Camera>();
    camera->Orthographic(true);
    camera->OrthographicSize(aSize);
    camera->NearClipPlane(0.1f);
    camera->FarClipPlane(200);
    camera->BackgroundColor(Engine::Color(0, 0, 0, 1));
    return camera;
}

void TerrainTest::UseTerrainPipeline() {
    mPipeline = std::make_shared<Engine::RenderPipelineAsset>();
    mPipeline->AddFeature(std::make_shared<SlgTerrainRendererFeature>());
    mPipeline->AddFeature(std::make_shared<SceneObj2DRenderFeature>());
    Engine::RenderPipelineAsset::Current(mPipeline);
}

}  // namespace Quorvalin::SlgTerrain
