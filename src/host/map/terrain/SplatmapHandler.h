#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Object.h"
#include "base/Vector3.h"
#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/RawDataTextureHandlerControlMap.h"
#include "host/map/terrain/RawDataTextureReference.h"
#include "host/map/terrain/TerrainSetting.h"
#include "host/map/terrain/WholeTerrainInfo.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::SlgTerrain {

struct TerrainCellInfo;
struct TerrainMatProps;

/// The shader inputs of one terrain cell at a time: its control map, up to four splat layers and
/// its extra values. Owns the layer textures (shared by key) and the control maps (one per cell and
/// mip level), loaded on first use and kept until ReleaseAllTexture. Main thread.
class SplatmapHandler : public Engine::Object {
public:
    SplatmapHandler();
    ~SplatmapHandler() override;

    /// Always true.
    bool Init(const std::shared_ptr<IAssetLoader>& aAssetLoader, const std::string& aDataDir,
              const std::shared_ptr<WholeTerrainInfo>& aWholeTerrainInfo, const TerrainSetting& setting);
    /// The extra values of the first cell, which register the names.
    TerrainMatProps GetMatProps();
    void InitPropertyId();
    void InitMatPropBlock(Engine::MaterialPropertyBlock& aPropBlock, const Engine::Vector3& aTerrainOrigin,
                          const Engine::Vector3& aLightColor);
    void UpdateSplatApplyMatProp(Engine::MaterialPropertyBlock& aPropBlock,
                                 const std::shared_ptr<Engine::Texture>& aMainTex);
    void UpdateSplatBlendMatProp(Engine::MaterialPropertyBlock& aPropBlock, const std::string& aTerrainName,
                                 int aMipLevel);
    void UpdateSplatBlendMatProp(Engine::MaterialPropertyBlock& aPropBlock, const TerrainCellInfo& aCellInfo,
                                 const std::shared_ptr<Engine::Texture>& aControlTex, int aMipLevel);
    /// The control map of a cell at a mip level (0 to MipLevel - 1), loaded on first request; null
    /// (logged) when it cannot be read.
    std::shared_ptr<Engine::Texture2D> GetControlTex(const std::string& aTerrainName, int aMipLevel);
    /// The layer texture of an asset key; grey (logged, not cached) when it cannot be loaded.
    std::shared_ptr<Engine::Texture2D> GetOrLoadLayerTexture(const std::string& path);
    /// Null (logged) for an unknown name.
    QV_NO_SCRIPT const TerrainCellInfo* GetTerrainCellInfo(const std::string& name);
    void ReleaseAllTexture();
    void Dispose();

    QV_PROPERTY std::shared_ptr<WholeTerrainInfo> TerrainInfo() const { return mTerrainInfo; }
    QV_PROPERTY void TerrainInfo(const std::shared_ptr<WholeTerrainInfo>& aInfo) { mTerrainInfo = aInfo; }
    /// Layer textures held.
    QV_PROPERTY int LayerTextureCount() const { return static_cast<int>(mLayerTexMap.size()); }
    /// Control maps held.
    QV_PROPERTY int ControlTextureCount() const;
    QV_NO_SCRIPT RawDataTextureHandlerControlMap& ControlMapHandler() { return *mRawDataTexHandler; }

    int PropId_GridUnit = 0;
    int PropId_TerrainSize = 0;
    int PropId_TerrainOrigin = 0;
    int PropId_Tex_Main = 0;
    int PropId_Tex_Control = 0;
    QV_NO_SCRIPT std::vector<int> PropId_Tex_AlbedoArr = std::vector<int>(4);
    QV_NO_SCRIPT std::vector<int> PropId_Tex_NormalArr = std::vector<int>(4);
    int PropId_TexST_Main = 0;
    int PropId_TexST_Control = 0;
    QV_NO_SCRIPT std::vector<int> PropId_TexST_AlbedoArr = std::vector<int>(4);
    int PropId_Color_Light = 0;
    QV_NO_SCRIPT std::vector<int> PropId_Color_Albedo = std::vector<int>(4);
    QV_NO_SCRIPT std::vector<int> PropId_Smooth = std::vector<int>(4);
    std::map<std::string, int> PropId_Float;
    std::map<std::string, int> PropId_Color;
    std::map<std::string, int> PropId_Vector;

private:
    std::shared_ptr<IAssetLoader> mAssetLoader;
    std::shared_ptr<WholeTerrainInfo> mTerrainInfo;
    TerrainSetting _setting;
    std::map<std::string, std::shared_ptr<AssetReference>> mLayerTexMap;
    std::shared_ptr<RawDataTextureHandlerControlMap> mRawDataTexHandler;
    std::map<std::string, std::vector<std::shared_ptr<RawDataTextureReference>>> mControlTexMap;
    /// Where each name's first record stands in `TerrainCellInfoArr`; checked on use and made again
    /// when the records no longer match it (scripts may change them).
    std::unordered_map<std::string, size_t> mCellIndex;
};

}  // namespace Quorvalin::SlgTerrain
