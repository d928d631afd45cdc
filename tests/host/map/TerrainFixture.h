#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "TempFolder.h"
#include "host/map/terrain/IAssetLoader.h"

namespace Engine {
class Camera;
class RenderPipelineAsset;
}  // namespace Engine

namespace Quorvalin::SlgTerrain {

/// A terrain loader over a folder: texts and bytes are its files, assets are its PNG files as
/// textures. It counts what it hands out and gets back.
class FolderLoader : public IAssetLoader {
public:
    explicit FolderLoader(std::filesystem::path aRoot) : mRoot(std::move(aRoot)) {}

    std::optional<std::string> LoadFileContent(const std::string& aAssetKey) override;
    std::vector<uint8_t> LoadFileContentNativeBytes(const std::string& aAssetKey, int aFileSize) override;
    std::vector<uint8_t> LoadFileContentBytes(const std::string& aAssetKey) override;
    void ReturnAsset(AssetReference& aAssetRef) override;
    std::shared_ptr<AssetReference> LoadAssetAtPath(const std::string& aAssetKey) override;
    void LoadAssetAtPathAsync(const std::string& aLoadAssetKey, ActionAssetReference aCallback) override;

    std::map<std::string, int> reads;  // file reads by key
    int held = 0;                      // assets handed out and not returned

private:
    std::filesystem::path mRoot;
};

/// A terrain laid out on disk: `aCols` x `aRows` cells of `aCellSize`, each named "c<x>_<z>" or
/// sharing `aSharedName`, with RGBA control maps of `aTexSize` and two flat-colour layers.
struct MapLayout {
    int cols = 2;
    int rows = 2;
    float cellSize = 10;
    int gridNum = 10;
    int texSize = 4;
    int mipLevels = 2;
    std::string sharedName;  // empty: a name per cell
    float minX = 0;
    float minZ = 0;
};

class TerrainTest : public Engine::RenderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes the map's index, control maps (left half layer 0, right half layer 1) and layer pictures.
    nlohmann::json WriteMap(const MapLayout& aLayout);
    void WriteIndex(const nlohmann::json& aIndex);
    void WriteFile(const std::string& aKey, const std::vector<uint8_t>& aBytes);
    /// A picture of one colour.
    void WritePicture(const std::string& aKey, const Engine::Color& aColor, int aSize = 4);
    /// An orthographic camera looking straight down from above (x, z), turned `aTurn` degrees about y.
    std::shared_ptr<Engine::Camera> MapCamera(float aX, float aZ, float aSize, float aTurn = 0);
    /// Makes the terrain and scene-object passes part of every camera's drawing.
    void UseTerrainPipeline();

    static constexpr const char* kDir = "Terrain/Map";
    std::optional<Engine::Testing::TempFolder> mTemp;
    std::filesystem::path mRoot;  // the map's folder, in mTemp
    std::shared_ptr<FolderLoader> mLoader;
    std::shared_ptr<Engine::RenderPipelineAsset> mPipeline;
};

}  // namespace Quorvalin::SlgTerrain
