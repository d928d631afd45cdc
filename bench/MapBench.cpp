// World map costs: a frame follows what the camera sees, not the size of the map or the number of marches;
// a still map allocates nothing; instanced draws hold 1023; a road edit does not grow with the roads.
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "AllocationCounter.h"
#include "Bench.h"
#include "host/assets/core/AssetMgr.h"
#include "host/map/lines/MarchLineMgr.h"
#include "host/map/lines/RoadRenderMgr.h"
#include "host/map/lines/RoadRenderObjFeature.h"
#include "host/map/lines/SlgMarchLineRenderFeature.h"
#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/ServerTimeGetter.h"
#include "host/map/terrain/SlgTerrainRendererFeature.h"
#include "host/map/terrain/TerrainDataHandler.h"
#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Gl.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/RenderPipelineAsset.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::Bench {
namespace {

namespace fs = std::filesystem;
using Engine::Vector2;
using Engine::Vector3;
using SlgTerrain::AssetReference;
using SlgTerrain::TerrainMgr;

constexpr int kFrames = 400;
constexpr int kTex = 32;

// Files of a folder as the terrain's loader sees them; layer pictures become textures.
class FolderLoader : public SlgTerrain::IAssetLoader {
public:
    explicit FolderLoader(fs::path aRoot) : mRoot(std::move(aRoot)) {}
    std::optional<std::string> LoadFileContent(const std::string& aKey) override {
        auto bytes = LoadFileContentBytes(aKey);
        if (bytes.empty()) return std::nullopt;
        return std::string(bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> LoadFileContentNativeBytes(const std::string& aKey, int aSize) override {
        auto bytes = LoadFileContentBytes(aKey);
        if (bytes.empty() || aSize <= 0) return {};
        bytes.resize(static_cast<size_t>(aSize), 0);
        return bytes;
    }
    std::vector<uint8_t> LoadFileContentBytes(const std::string& aKey) override {
        std::ifstream in(mRoot / aKey, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void ReturnAsset(AssetReference&) override {}
    std::shared_ptr<AssetReference> LoadAssetAtPath(const std::string& aKey) override {
        auto texture = std::make_shared<Engine::Texture2D>(1, 1);
        if (!texture->LoadImage(LoadFileContentBytes(aKey))) return nullptr;
        auto handle = std::make_shared<AssetReference>();
        handle->Init(aKey, texture, std::static_pointer_cast<IAssetLoader>(shared_from_this()));
        return handle;
    }
    void LoadAssetAtPathAsync(const std::string& aKey, SlgTerrain::ActionAssetReference aCallback) override {
        aCallback(LoadAssetAtPath(aKey));
    }

private:
    fs::path mRoot;
};

double ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

void Write(const fs::path& aPath, const std::vector<uint8_t>& aBytes) {
    fs::create_directories(aPath.parent_path());
    std::ofstream(aPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
}

// A map of `aCells` x `aCells` cells of `aCellSize` world units and 40 x 40 grids each; every cell has
// control maps of its own, or with `aShared` all cells share one name and one control map.
struct MapShape {
    int cells = 5;
    float cellSize = 80;
    bool shared = false;
};

fs::path MakeMap(const MapShape& aShape) {
    fs::path root = Scratch() / ("map-" + std::to_string(aShape.cells) + "-" +
                                 std::to_string(static_cast<int>(aShape.cellSize)) + (aShape.shared ? "-shared" : ""));
    if (fs::exists(root / "Map/index.json")) return root;
    Engine::Texture2D picture(16, 16);
    picture.SetPixels(std::vector<Engine::Color>(256, Engine::Color(0.3f, 0.6f, 0.2f, 1)));
    Write(root / "Layers/a.png", picture.EncodeToPNG());
    nlohmann::json layer = {{"DiffuseTexPath", "Layers/a.png"},
                            {"DiffuseColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
                            {"Tilling", {{"x", 4}, {"y", 4}}}};
    nlohmann::json cells = nlohmann::json::array(), names = nlohmann::json::array();
    auto addCell = [&](const std::string& aName) {
        cells.push_back({{"Name", aName}, {"MipLayerArr", {{{"LayerArr", {layer, layer}}}}}});
        Write(root / ("Map/" + aName + "_0.bytes"), std::vector<uint8_t>(kTex * kTex * 4, 128));
    };
    if (aShape.shared) addCell("ground");
    for (int z = 0; z < aShape.cells; ++z)
        for (int x = 0; x < aShape.cells; ++x) {
            std::string name = aShape.shared ? "ground" : "c" + std::to_string(x) + "_" + std::to_string(z);
            if (!aShape.shared) addCell(name);
            names.push_back(name);
        }
    const float size = static_cast<float>(aShape.cells) * aShape.cellSize;
    nlohmann::json index = {{"BoundMin", {{"x", 0}, {"y", 0}, {"z", 0}}},
                            {"BoundMax", {{"x", size}, {"y", 0}, {"z", size}}},
                            {"TerrainCellSize", aShape.cellSize},
                            {"TerrainGridNum", 40},
                            {"CtrlMapInfo",
                             {{"TexSize", kTex},
                              {"TextureFileExt", "bytes"},
                              {"TexFormat", 4},
                              {"TexFileSize", kTex * kTex * 4},
                              {"MipLevel", 1}}},
                            {"TerrainCellInfoArr", cells},
                            {"CellMap", {{"mCellMap", names}, {"mRowNum", aShape.cells}, {"mColNum", aShape.cells}}}};
    std::string text = index.dump();
    Write(root / "Map/index.json", std::vector<uint8_t>(text.begin(), text.end()));
    return root;
}

// A terrain under the 45-degree map camera, the main camera, looking at the map's middle.
struct Map {
    // With `aBeside` the map joins the scene of one made before it, which must outlive it.
    explicit Map(const MapShape& aShape, float aCameraSize = 40, bool aBeside = false) : beside(aBeside) {
        if (!beside) Engine::FrameLoop::Reset();
        SlgTerrain::ServerTimeGetter::instance()->SyncTime(1000);
        eye = std::make_shared<Engine::SceneObject>("map camera");
        eye->Tag("MainCamera");
        eye->GetTransform().EulerAngles({60, 45, 0});
        camera = eye->Add<Engine::Camera>();
        camera->Orthographic(true);
        camera->OrthographicSize(aCameraSize);
        camera->FarClipPlane(3000);
        centre = static_cast<float>(aShape.cells) * aShape.cellSize / 2;
        LookAt(centre, centre);
        SlgTerrain::TerrainSetting setting;
        setting.SceneDataDir = "Map";
        manager = std::make_shared<TerrainMgr>();
        ok = manager->Init(setting, camera, std::make_shared<FolderLoader>(MakeMap(aShape)));
    }
    ~Map() {
        TerrainMgr::instance = nullptr;
        Engine::RenderPipelineAsset::Current(nullptr);
        manager->Destroy();
        eye->DestroyImmediate();
        if (!beside) Engine::FrameLoop::Reset();
    }
    void LookAt(float aX, float aZ) {
        Engine::Vector3 f = eye->GetTransform().Forward();
        eye->GetTransform().Position({aX - f.x * 600, -f.y * 600, aZ - f.z * 600});
    }
    // Nanoseconds of the main thread's processor time in the median of `aFrames` frames, each placed by
    // `aPlace`: the map's update and the recording of its draws. The recorded draws are then run and
    // the GPU waited for, off the clock: they are the same commands for both sides of a goal, and the
    // software rasteriser's share of them varies with the machine's load far more than the host's work.
    // The median, not the mean, so that a frame the machine took the processor away from does not count.
    // With `aRepeats`, each frame's update and recording run that many times on the clock (a still
    // frame's work is a few microseconds, too little to time alone on a busy machine).
    template <class Place>
    double Time(int aFrames, Place aPlace, int aRepeats = 1) {
        spent.clear();
        for (int i = 0; i < aFrames; ++i) {
            aPlace(i);
            spent.push_back(Frame(aRepeats));
        }
        return MedianOf(spent);
    }
    // One frame as `Time` counts it, in nanoseconds.
    double Frame(int aRepeats = 1) {
        const double start = ThreadNanoseconds();
        for (int r = 0; r < aRepeats; ++r) {
            manager->Update();
            cmd->Clear();
            manager->Draw(cmd.get(), false);
            manager->MarchLineMgr()->Draw(cmd.get());
        }
        const double nanoseconds = (ThreadNanoseconds() - start) / aRepeats;
        Engine::Graphics::ExecuteCommandBuffer(*cmd);
        glFinish();
        return nanoseconds;
    }
    static double MedianOf(std::vector<double>& aValues) {
        std::nth_element(aValues.begin(), aValues.begin() + static_cast<long>(aValues.size() / 2), aValues.end());
        return aValues[aValues.size() / 2];
    }

    std::shared_ptr<Engine::SceneObject> eye;
    std::shared_ptr<Engine::Camera> camera;
    std::shared_ptr<TerrainMgr> manager;
    std::shared_ptr<Engine::CommandBuffer> cmd = std::make_shared<Engine::CommandBuffer>("map bench");
    std::vector<double> spent = std::vector<double>(1000);
    float centre = 0;
    bool ok = false;
    bool beside = false;
};

// Nanoseconds per frame of a camera gliding over the same ground in the middle of a map of `aLarge`
// cells a side and of one of `aSmall`: a view change each frame, so every frame scans and blends what
// it sees. The two maps take turns frame by frame: a frame of this size costs some 15 microseconds of
// processor time, which a busy machine (a neighbour on the same core, a change of clock) stretches by
// half or more for seconds at a time, and measuring one map after the other turned such a spell into
// the ratio.
struct PanFrames {
    double large = 0;
    double small = 0;
};
PanFrames PanFramesTakingTurns(int aLarge, int aSmall) {
    Map large({aLarge});
    Map small({aSmall}, 40, true);
    if (!large.ok || !small.ok) return {};
    auto glide = [](Map& aMap, int aIndex) {
        const float along = static_cast<float>(aIndex % 20) * 4 - 40;
        aMap.LookAt(aMap.centre + along, aMap.centre + along);
    };
    std::vector<double> spentLarge, spentSmall;
    for (int i = 0; i < 20 + kFrames; ++i) {  // the first 20 load every cell of the path once
        glide(large, i);
        glide(small, i);
        // Each goes first every other frame, so that neither always finds the caches as the other left them.
        double l = 0, s = 0;
        if (i % 2 == 0) {
            l = large.Frame();
            s = small.Frame();
        } else {
            s = small.Frame();
            l = large.Frame();
        }
        if (i < 20) continue;
        spentLarge.push_back(l);
        spentSmall.push_back(s);
    }
    return {Map::MedianOf(spentLarge), Map::MedianOf(spentSmall)};
}

// The pan goal's two sides from the same runs: each run of the large side measures both maps and
// leaves the small map's figure for the small side, which the harness measures as often, next.
std::vector<double> gSmallPanFrames;
double LargePanFrame() {
    const PanFrames frames = PanFramesTakingTurns(30, 5);
    gSmallPanFrames.push_back(frames.small);
    return frames.large;
}
double SmallPanFrame() {
    if (gSmallPanFrames.empty()) return PanFramesTakingTurns(30, 5).small;
    const double small = gSmallPanFrames.front();
    gSmallPanFrames.erase(gSmallPanFrames.begin());
    return small;
}

// `aLines` marches far outside the view, on a 1,200 x 1,200-grid map: lines that the view does not
// touch cost a still frame nothing.
void AddFarMarches(Map& aMap, int aLines) {
    for (int i = 0; i < aLines; ++i) {
        const float x = static_cast<float>(i % 1000) * 2;
        const float z = 2000 + static_cast<float>(i / 1000) * 4;
        aMap.manager->MarchLineMgr()->AddMarchLine(int64_t{i}, Vector2(x, z), Vector2(x + 30, z + 2), Vector3(1, 0, 0),
                                                   0, 1000, 1100, 0);
    }
}

// Nanoseconds per still frame of the map with `aLines` march lines.
double StillFrame(int aLines) {
    Map map({30});
    if (!map.ok) return 0;
    AddFarMarches(map, aLines);
    map.Time(10, [](int) {});
    return map.Time(kFrames / 4, [](int) {}, 50);
}

// The main thread's allocations over 300 still frames, plus one, with `aLines` march lines.
double StillFrameAllocations(int aLines) {
    Map map({30});
    if (!map.ok) return 0;
    AddFarMarches(map, aLines);
    map.Time(10, [](int) {});
    Engine::Testing::ThreadAllocationScope counting;
    map.Time(300, [](int) {});
    return static_cast<double>(counting.Count() + 1);
}

// Draw calls of one engine frame through the render pipeline with `aFeature` alone.
int PipelineDrawCalls(const std::shared_ptr<Engine::RendererFeature>& aFeature) {
    auto pipeline = std::make_shared<Engine::RenderPipelineAsset>();
    pipeline->AddFeature(aFeature);
    Engine::RenderPipelineAsset::Current(pipeline);
    Engine::FrameLoop::RunFrame(1.0 / 60);
    const int draws = Engine::Graphics::LastFrameStats().drawCalls;
    Engine::RenderPipelineAsset::Current(nullptr);
    return draws;
}

// The batches that `aCount` instances need, at most 1023 a draw.
double Batches(int aCount) { return static_cast<double>((aCount + 1022) / 1023); }

// Draw calls of a still frame showing `aLines` march lines: lines across the view's middle.
double LineDrawCalls(int aLines) {
    Map map({30});
    if (!map.ok) return 0;
    TerrainMgr::instance = map.manager;
    for (int i = 0; i < aLines; ++i) {
        const float x = map.centre - 20 + static_cast<float>(i % 100) * 0.4f;
        const float z = map.centre - 20 + static_cast<float>(i / 100) * 0.01f;
        map.manager->MarchLineMgr()->AddMarchLine(int64_t{i}, Vector2(x, z), Vector2(x + 3, z + 3), Vector3(1, 0, 0), 0,
                                                  1000, 1100, 0);
    }
    map.manager->Update();
    return PipelineDrawCalls(std::make_shared<SlgTerrain::SlgMarchLineRenderFeature>());
}

// Draw calls of a still frame of terrain cells of one name, 2 world units each, under a camera of size
// 60, and the batches of 1023 that the cells it sees need.
struct CellDraws {
    double draws = 0;
    double batches = 0;
};
CellDraws CellDrawCalls() {
    Map map({120, 2, true}, 60);
    if (!map.ok) return {};
    TerrainMgr::instance = map.manager;
    map.manager->Update();
    map.manager->Update();  // still: the splat target is made, and the frame applies it
    const int visible = map.manager->Render()->VisibleCellCount();
    return {static_cast<double>(PipelineDrawCalls(std::make_shared<SlgTerrain::SlgTerrainRendererFeature>())),
            Batches(visible)};
}

// Draw calls of a frame showing `aTiles` road tiles.
double RoadDrawCalls(int aTiles) {
    Map map({30});
    if (!map.ok) return 0;
    auto roads = std::make_shared<RoadRender::RoadRenderMgr>();
    // Without a package in use the road renderer takes the stock road shader.
    auto assets = AssetManager::AssetMgr::Instance();
    AssetManager::AssetMgr::SetInstance(nullptr);
    roads->Init(nullptr, true);
    AssetManager::AssetMgr::SetInstance(assets);
    roads->InitRoadConfText(R"({"Arr": [{"Tid": 1, "Rect": {"x": 0, "y": 0, "z": 1, "w": 1}}]})");
    for (int id = 0; id < aTiles; ++id)
        roads->RoadCellInfoSet(id, 1,
                               Vector3(map.centre + static_cast<float>(id % 100) * 0.3f, 0.02f,
                                       map.centre + static_cast<float>(id / 100) * 0.3f),
                               Vector3(0, 0, 0), Vector3(0.1f, 1, 0.1f));
    roads->RoadInfoSetEnd();
    RoadRender::RoadRenderMgr::instance = roads;
    auto feature = std::make_shared<RoadRender::RoadRenderObjFeature>();
    feature->Create();
    const double draws = PipelineDrawCalls(feature);
    RoadRender::RoadRenderMgr::instance = nullptr;
    return draws;
}

// Nanoseconds per edit of one road cell among `aCells`: it moves, leaves, and comes back, each closed by
// RoadInfoSetEnd.
double RoadEdit(int aCells) {
    RoadRender::RoadRenderMgr roads;
    auto assets = AssetManager::AssetMgr::Instance();
    AssetManager::AssetMgr::SetInstance(nullptr);
    roads.Init(nullptr, true);
    AssetManager::AssetMgr::SetInstance(assets);
    roads.InitRoadConfText(R"({"Arr": [{"Tid": 1, "Rect": {"x": 0, "y": 0, "z": 1, "w": 1}}]})");
    auto place = [](int aId, float aShift) {
        return Vector3(static_cast<float>(aId % 300) * 2 + aShift, 0, static_cast<float>(aId / 300) * 2);
    };
    for (int id = 0; id < aCells; ++id) roads.RoadCellInfoSet(id, 1, place(id, 0), {}, {1, 1, 1});
    roads.RoadInfoSetEnd();
    constexpr int kEdits = 3000;
    const double start = ThreadNanoseconds();
    for (int i = 0; i < kEdits; ++i) {
        const int id = (i * 7919) % aCells;
        roads.RoadCellInfoSet(id, 1, place(id, 0.5f), {}, {1, 1, 1});
        roads.RoadInfoSetEnd();
        roads.RoadCellInfoDelete(id);
        roads.RoadInfoSetEnd();
        roads.RoadCellInfoSet(id, 1, place(id, 0), {}, {1, 1, 1});
        roads.RoadInfoSetEnd();
    }
    return (ThreadNanoseconds() - start) / (kEdits * 3);
}

}  // namespace

// An index the size of the sample's: 30 x 30 cells, each with four layers and three mip levels of four.
const std::string& LargeIndexText() {
    static const std::string text = [] {
        nlohmann::json layer = {{"DiffuseTexPath", "Map/Layers/meadow.png"},
                                {"DiffuseColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
                                {"NormalTexPath", ""},
                                {"Tilling", {{"x", 6}, {"y", 6}}},
                                {"Offset", {{"x", 0}, {"y", 0}}},
                                {"Smooth", 0}};
        const nlohmann::json layers = {layer, layer, layer, layer};
        const nlohmann::json mips = {{{"LayerArr", layers}}, {{"LayerArr", layers}}, {{"LayerArr", layers}}};
        nlohmann::json cells = nlohmann::json::array(), names = nlohmann::json::array();
        for (int z = 0; z < 30; ++z)
            for (int x = 0; x < 30; ++x) {
                const std::string name = "c" + std::to_string(x) + "_" + std::to_string(z);
                cells.push_back({{"Name", name}, {"LayerArr", layers}, {"MipLayerArr", mips}});
                names.push_back(name);
            }
        nlohmann::json index = {
            {"BoundMin", {{"x", 0}, {"y", 0}, {"z", 0}}},
            {"BoundMax", {{"x", 4800}, {"y", 0}, {"z", 4800}}},
            {"TerrainCellSize", 160},
            {"TerrainGridNum", 40},
            {"CtrlMapInfo",
             {{"TexSize", 64}, {"TextureFileExt", "bytes"}, {"TexFormat", 4}, {"TexFileSize", 16384}, {"MipLevel", 3}}},
            {"TerrainCellInfoArr", cells},
            {"CellMap", {{"mCellMap", names}, {"mRowNum", 30}, {"mColNum", 30}}}};
        return index.dump();
    }();
    return text;
}

double ReadIndex(bool aHost) {
    const std::string& text = LargeIndexText();
    constexpr int kReads = 5;
    size_t kept = 0;
    const double start = ThreadNanoseconds();
    for (int i = 0; i < kReads; ++i) {
        if (aHost) {
            kept += SlgTerrain::TerrainDataHandler::ParseTerrainData(text)->TerrainCellInfoArr.size();
        } else {
            kept += nlohmann::json::parse(text)["TerrainCellInfoArr"].size();
        }
    }
    const double ns = (ThreadNanoseconds() - start) / kReads;
    return kept == 5 * 900 ? ns : 0;
}

std::vector<Goal> MapGoals() {
    if (!Engine::GraphicsDevice::IsOpen() && !Engine::GraphicsDevice::Open(640, 480, true)) return {};
    return {
        {"map frame, 1,200 x 1,200 grids vs 200 x 200, same view", 1.1, LargePanFrame, SmallPanFrame},
        {"still map frame, 100,000 march lines vs none", 1.1, [] { return StillFrame(100000); },
         [] { return StillFrame(0); }},
        {"allocations/300 still map frames+1: 100,000 lines vs 0", 1.0, [] { return StillFrameAllocations(100000); },
         [] { return StillFrameAllocations(0); }},
        {"draw calls: 5,000 visible march lines vs 5 batches", 1.0, [] { return LineDrawCalls(5000); },
         [] { return Batches(5000); }},
        {"draw calls: ~5,600 visible terrain cells vs their batches", 1.0, [] { return CellDrawCalls().draws; },
         [] { return CellDrawCalls().batches; }},
        {"draw calls: 5,000 visible road tiles vs 5 batches", 1.0, [] { return RoadDrawCalls(5000); },
         [] { return Batches(5000); }},
        {"road edit: one cell among 100,000 vs among 2,000", 2.0, [] { return RoadEdit(100000); },
         [] { return RoadEdit(2000); }},
        {"terrain index of 900 cells: read into its records vs parsed into a tree", 0.5, [] { return ReadIndex(true); },
         [] { return ReadIndex(false); }},
    };
}

}  // namespace Quorvalin::Bench
