// World map costs: a frame of the terrain follows what the camera sees, not the size of the map.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "Bench.h"
#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Gl.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::Bench {
namespace {

namespace fs = std::filesystem;
using SlgTerrain::AssetReference;

constexpr int kFrames = 60;
constexpr float kCell = 80;
constexpr int kGrids = 40;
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

void Write(const fs::path& aPath, const std::vector<uint8_t>& aBytes) {
    fs::create_directories(aPath.parent_path());
    std::ofstream(aPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
}

// A map of `aCells` x `aCells` cells of 40 x 40 grids, each cell with control maps of its own.
fs::path MakeMap(int aCells) {
    fs::path root =
        fs::temp_directory_path() / ("qv-map-bench-" + std::to_string(::getpid()) + "-" + std::to_string(aCells));
    if (fs::exists(root / "Map/index.json")) return root;
    Engine::Texture2D picture(16, 16);
    picture.SetPixels(std::vector<Engine::Color>(256, Engine::Color(0.3f, 0.6f, 0.2f, 1)));
    Write(root / "Layers/a.png", picture.EncodeToPNG());
    nlohmann::json layer = {{"DiffuseTexPath", "Layers/a.png"},
                            {"DiffuseColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
                            {"Tilling", {{"x", 4}, {"y", 4}}}};
    nlohmann::json cells = nlohmann::json::array(), names = nlohmann::json::array();
    for (int z = 0; z < aCells; ++z)
        for (int x = 0; x < aCells; ++x) {
            std::string name = "c" + std::to_string(x) + "_" + std::to_string(z);
            names.push_back(name);
            cells.push_back({{"Name", name}, {"MipLayerArr", {{{"LayerArr", {layer, layer}}}}}});
            Write(root / ("Map/" + name + "_0.bytes"), std::vector<uint8_t>(kTex * kTex * 4, 128));
        }
    nlohmann::json index = {{"BoundMin", {{"x", 0}, {"y", 0}, {"z", 0}}},
                            {"BoundMax", {{"x", aCells * kCell}, {"y", 0}, {"z", aCells * kCell}}},
                            {"TerrainCellSize", kCell},
                            {"TerrainGridNum", kGrids},
                            {"CtrlMapInfo",
                             {{"TexSize", kTex},
                              {"TextureFileExt", "bytes"},
                              {"TexFormat", 4},
                              {"TexFileSize", kTex * kTex * 4},
                              {"MipLevel", 1}}},
                            {"TerrainCellInfoArr", cells},
                            {"CellMap", {{"mCellMap", names}, {"mRowNum", aCells}, {"mColNum", aCells}}}};
    std::string text = index.dump();
    Write(root / "Map/index.json", std::vector<uint8_t>(text.begin(), text.end()));
    return root;
}

// Nanoseconds per frame of a camera gliding over the same 200 x 200 grids in the middle of the map:
// a view change each frame, so every frame scans and blends what it sees.
double PanFrame(int aCells) {
    Engine::FrameLoop::Reset();
    auto loader = std::make_shared<FolderLoader>(MakeMap(aCells));
    auto eye = std::make_shared<Engine::SceneObject>("map camera");
    eye->GetTransform().EulerAngles({60, 45, 0});
    auto camera = eye->Add<Engine::Camera>();
    camera->Orthographic(true);
    camera->OrthographicSize(40);
    camera->FarClipPlane(3000);
    SlgTerrain::TerrainSetting setting;
    setting.SceneDataDir = "Map";
    auto manager = std::make_shared<SlgTerrain::TerrainMgr>();
    if (!manager->Init(setting, camera, loader)) return 0;
    const float centre = aCells * kCell / 2;
    auto cmd = std::make_shared<Engine::CommandBuffer>("map bench");
    auto frame = [&](int aIndex) {
        float along = static_cast<float>(aIndex % 20) * 4 - 40;
        Engine::Vector3 f = eye->GetTransform().Forward();
        eye->GetTransform().Position({centre + along - f.x * 600, -f.y * 600, centre + along - f.z * 600});
        manager->Update();
        cmd->Clear();
        manager->Draw(cmd.get(), false);
        Engine::Graphics::ExecuteCommandBuffer(*cmd);
        glFinish();
    };
    for (int i = 0; i < 20; ++i) frame(i);  // every cell of the path loaded once
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) frame(i);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    manager->Destroy();
    eye->DestroyImmediate();
    return ns / kFrames;
}

}  // namespace

std::vector<Goal> MapGoals() {
    if (!Engine::GraphicsDevice::IsOpen() && !Engine::GraphicsDevice::Open(640, 480, true)) return {};
    return {
        {"map frame, 1,200 x 1,200 grids vs 200 x 200, same view", 1.1, [] { return PanFrame(30); },
         [] { return PanFrame(5); }},
    };
}

}  // namespace Quorvalin::Bench
