/*
 * Fills material property blocks with what the splat shaders need for a terrain cell. Init has to
 * come first: it stores the loader and the terrain records and turns the shader property names
 * into ids, which the update methods then use. A blend update by name looks up the cell's record,
 * fetches its control map, and passes both to the overload that sets layers and extra values.
 * Textures gather in two maps on the way and stay there until ReleaseAllTexture.
 */
#include "host/map/terrain/SplatmapHandler.h"

#include <algorithm>

#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/Log.h"
#include "host/map/terrain/RawDataTextureHandlerControlMap.h"
#include "host/map/terrain/RawDataTextureReference.h"
#include "host/map/terrain/WholeTerrainInfo.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::SlgTerrain {
namespace {

// "_Splat{0}_ST" with 2 is "_Splat2_ST".
std::string Indexed(const char* aPrefix, int aIndex, const char* aSuffix = "") {
    return aPrefix + std::to_string(aIndex) + aSuffix;
}

// An extra value whose name the first cell did not register has no id: an invalid index file, whose
// value is left out rather than stopping the frame.
void SetProps(Engine::MaterialPropertyBlock& aBlock, const std::vector<MatProp>& aProps,
              const std::map<std::string, int>& aIds, int aKind) {
    // The kind is 0 for float, 1 for colour and 2 for vector. A float travels in the x member of
    // the value, where the index parser puts it.
    for (const MatProp& prop : aProps) {
        auto it = aIds.find(prop.Name);
        if (it == aIds.end()) continue;
        if (aKind == 0) aBlock.SetFloat(it->second, prop.Value.x);
        if (aKind == 1) aBlock.SetColor(it->second, {prop.Value.x, prop.Value.y, prop.Value.z, prop.Value.w});
        if (aKind == 2) aBlock.SetVector(it->second, prop.Value);
    }
}

}  // namespace

// Made here rather than in Init, so methods that dereference it, such as ControlTextureCount, need
// no null check even before Init.
SplatmapHandler::SplatmapHandler() : mRawDataTexHandler(std::make_shared<RawDataTextureHandlerControlMap>()) {}

SplatmapHandler::~SplatmapHandler() = default;

bool SplatmapHandler::Init(const std::shared_ptr<IAssetLoader>& aAssetLoader, const std::string& aDataDir,
                           const std::shared_ptr<WholeTerrainInfo>& aWholeTerrainInfo, const TerrainSetting& setting) {
    mAssetLoader = aAssetLoader;
    mTerrainInfo = aWholeTerrainInfo;
    _setting = setting;
    // Without terrain records the control-map handler gets a default ControlMapInfo.
    mRawDataTexHandler->Init(aAssetLoader, aDataDir, mTerrainInfo ? mTerrainInfo->CtrlMapInfo : ControlMapInfo{},
                             Engine::FilterMode::Bilinear);
    // Has to follow the assignment of mTerrainInfo, since the names of the extra values come from
    // its first cell. Replacing the records through TerrainInfo does not refresh the ids; that
    // takes another InitPropertyId.
    InitPropertyId();
    return true;
}

TerrainMatProps SplatmapHandler::GetMatProps() {
    if (!mTerrainInfo || mTerrainInfo->TerrainCellInfoArr.empty()) return {};
    return mTerrainInfo->TerrainCellInfoArr.front().MatProps;
}

void SplatmapHandler::InitPropertyId() {
    using Engine::Shader;
    PropId_Color_Light = Shader::PropertyToID("_LightColor");
    PropId_GridUnit = Shader::PropertyToID("_GridUnit");
    PropId_TerrainSize = Shader::PropertyToID("_TerrainSize");
    PropId_TerrainOrigin = Shader::PropertyToID("_TerrainOrigin");
    PropId_Tex_Main = Shader::PropertyToID("_MainTex");
    PropId_TexST_Main = Shader::PropertyToID("_MainTex_ST");
    PropId_Tex_Control = Shader::PropertyToID("_Control");
    PropId_TexST_Control = Shader::PropertyToID("_Control_ST");
    // For i = 2 this registers _Splat2, _Normal2, _Splat2_ST, _Color_Splat2 and _Smooth2.
    for (int i = 0; i < 4; ++i) {
        PropId_Tex_AlbedoArr[i] = Shader::PropertyToID(Indexed("_Splat", i));
        PropId_Tex_NormalArr[i] = Shader::PropertyToID(Indexed("_Normal", i));
        PropId_TexST_AlbedoArr[i] = Shader::PropertyToID(Indexed("_Splat", i, "_ST"));
        PropId_Color_Albedo[i] = Shader::PropertyToID(Indexed("_Color_Splat", i));
        PropId_Smooth[i] = Shader::PropertyToID(Indexed("_Smooth", i));
    }
    // One cell is enough to collect the names, because the parser rejects an index in which
    // another cell has an extra value that the first lacks.
    TerrainMatProps props = GetMatProps();
    PropId_Float.clear();
    PropId_Color.clear();
    PropId_Vector.clear();
    for (const MatProp& p : props.FloatProps) PropId_Float[p.Name] = Shader::PropertyToID(p.Name);
    for (const MatProp& p : props.ColorProps) PropId_Color[p.Name] = Shader::PropertyToID(p.Name);
    for (const MatProp& p : props.VectorProps) PropId_Vector[p.Name] = Shader::PropertyToID(p.Name);
}

void SplatmapHandler::InitMatPropBlock(Engine::MaterialPropertyBlock& aPropBlock, const Engine::Vector3& aTerrainOrigin,
                                       const Engine::Vector3& aLightColor) {
    aPropBlock.SetVector(PropId_Color_Light, {aLightColor.x, aLightColor.y, aLightColor.z, 0});
    aPropBlock.SetVector(PropId_TerrainOrigin, {aTerrainOrigin.x, aTerrainOrigin.y, aTerrainOrigin.z, 0});
    // Without records, grid unit and terrain size stay as the block had them; light and origin are
    // set in either case.
    if (!mTerrainInfo) return;
    aPropBlock.SetFloat(PropId_GridUnit, mTerrainInfo->GridSize());
    aPropBlock.SetFloat(PropId_TerrainSize, mTerrainInfo->TerrainCellSize);
}

void SplatmapHandler::UpdateSplatApplyMatProp(Engine::MaterialPropertyBlock& aPropBlock,
                                              const std::shared_ptr<Engine::Texture>& aMainTex) {
    aPropBlock.SetTexture(PropId_Tex_Main, aMainTex);
    // Scale 1, 1 and offset 0, 0: the texture is sampled with unchanged coordinates.
    aPropBlock.SetVector(PropId_TexST_Main, {1, 1, 0, 0});
}

void SplatmapHandler::UpdateSplatBlendMatProp(Engine::MaterialPropertyBlock& aPropBlock,
                                              const std::string& aTerrainName, int aMipLevel) {
    const TerrainCellInfo* cell = GetTerrainCellInfo(aTerrainName);
    if (!cell) {
        Log::Fatal("not found terrain " + aTerrainName + ", UpdateSplatMatProp failed");
        return;
    }
    // The control map is fetched before anything is written, so on either early return the block
    // is untouched.
    auto control = GetControlTex(aTerrainName, aMipLevel);
    if (!control) {
        Log::Fatal("get control texture failed. terrain:" + aTerrainName);
        return;
    }
    UpdateSplatBlendMatProp(aPropBlock, *cell, control, aMipLevel);
}

void SplatmapHandler::UpdateSplatBlendMatProp(Engine::MaterialPropertyBlock& aPropBlock,
                                              const TerrainCellInfo& aCellInfo,
                                              const std::shared_ptr<Engine::Texture>& aControlTex, int aMipLevel) {
    aPropBlock.SetTexture(PropId_Tex_Control, aControlTex);
    aPropBlock.SetVector(PropId_TexST_Control, {1, 1, 0, 0});
    // A level outside the cell's range skips the layers only; the control map and the extra values
    // are still set.
    if (aMipLevel >= 0 && aMipLevel < static_cast<int>(aCellInfo.MipLayerArr.size())) {
        const auto& layers = aCellInfo.MipLayerArr[static_cast<size_t>(aMipLevel)].LayerArr;
        // The shader has four splat slots: of six layers the first four are used. With two layers,
        // slots 2 and 3 are not written and keep what the block already holds.
        int count = std::min<int>(4, static_cast<int>(layers.size()));
        for (int i = 0; i < count; ++i) {
            const TerrainLayerInfo& layer = layers[static_cast<size_t>(i)];
            aPropBlock.SetTexture(PropId_Tex_AlbedoArr[i], GetOrLoadLayerTexture(layer.DiffuseTexPath));
            aPropBlock.SetVector(PropId_TexST_AlbedoArr[i],
                                 {layer.Tilling.x, layer.Tilling.y, layer.Offset.x, layer.Offset.y});
            // The normal map is optional. Without one the slot is left alone rather than filled
            // with the grey fallback.
            if (!layer.NormalTexPath.empty())
                aPropBlock.SetTexture(PropId_Tex_NormalArr[i], GetOrLoadLayerTexture(layer.NormalTexPath));
            aPropBlock.SetColor(PropId_Color_Albedo[i], layer.DiffuseColor);
            aPropBlock.SetFloat(PropId_Smooth[i], layer.Smooth);
        }
    }
    SetProps(aPropBlock, aCellInfo.MatProps.FloatProps, PropId_Float, 0);
    SetProps(aPropBlock, aCellInfo.MatProps.ColorProps, PropId_Color, 1);
    SetProps(aPropBlock, aCellInfo.MatProps.VectorProps, PropId_Vector, 2);
}

std::shared_ptr<Engine::Texture2D> SplatmapHandler::GetControlTex(const std::string& aTerrainName, int aMipLevel) {
    if (!mTerrainInfo) return nullptr;
    const ControlMapInfo& info = mTerrainInfo->CtrlMapInfo;
    auto& slots = mControlTexMap[aTerrainName];
    // Sized on the first request for a cell: a MipLevel of 3 gives slots 0 to 2. With a MipLevel
    // of 0 there are no slots, and each request ends in the log line below.
    if (slots.empty()) slots.resize(static_cast<size_t>(std::max(0, info.MipLevel)));
    if (aMipLevel < 0 || aMipLevel >= static_cast<int>(slots.size())) {
        Log::Fatal("cant load control texture for terrain:" + aTerrainName);
        return nullptr;
    }
    auto& slot = slots[static_cast<size_t>(aMipLevel)];
    if (!slot) {
        slot = mRawDataTexHandler->LoadTexture(aTerrainName, aMipLevel, info.TexFormat, false, true);
        // Set once, right after loading; later requests find the slot filled and skip it.
        if (slot && slot->Tex2D) slot->Tex2D->WrapMode(Engine::TextureWrapMode::Clamp);
    }
    if (slot && slot->Valid()) return slot->Tex2D;
    Log::Fatal("cant load control texture for terrain:" + aTerrainName);
    // Dropping the failed reference gives back its count, if it took one, and leaves the slot
    // empty so that the next request loads again.
    slot.reset();
    return nullptr;
}

std::shared_ptr<Engine::Texture2D> SplatmapHandler::GetOrLoadLayerTexture(const std::string& path) {
    if (auto it = mLayerTexMap.find(path); it != mLayerTexMap.end())
        return std::dynamic_pointer_cast<Engine::Texture2D>(it->second->Asset);
    // A missing loader is treated like a failed load. As the failure is not stored, each further
    // request for the path tries, and warns, again.
    std::shared_ptr<AssetReference> handle = mAssetLoader ? mAssetLoader->LoadAssetAtPath(path) : nullptr;
    if (!handle || !handle->Valid()) {
        Log::Warn("not found layer texture:" + path);
        return Engine::Texture2D::GrayTexture();
    }
    mLayerTexMap[path] = handle;
    return std::dynamic_pointer_cast<Engine::Texture2D>(handle->Asset);
}

// The pointer leads into TerrainCellInfoArr, so it holds only until that list is changed or
// replaced.
const TerrainCellInfo* SplatmapHandler::GetTerrainCellInfo(const std::string& name) {
    if (!mTerrainInfo) {
        Log::Fatal("not found cellInfo " + name);
        return nullptr;
    }
    const auto& cells = mTerrainInfo->TerrainCellInfoArr;
    auto indexed = [&]() -> const TerrainCellInfo* {
        auto it = mCellIndex.find(name);
        // An index entry counts only if its position still exists and still carries the name,
        // which catches records removed or reordered since indexing.
        if (it == mCellIndex.end() || it->second >= cells.size() || cells[it->second].Name != name) return nullptr;
        return &cells[it->second];
    };
    if (const TerrainCellInfo* cell = indexed()) return cell;
    // Unknown or moved: index the records again, the first of each name winning.
    mCellIndex.clear();
    // emplace leaves an existing key alone: names A, B, A give A at 0 and B at 1. An unknown name
    // costs this whole loop on each call.
    for (size_t i = 0; i < cells.size(); ++i) mCellIndex.emplace(cells[i].Name, i);
    if (const TerrainCellInfo* cell = indexed()) return cell;
    Log::Fatal("not found cellInfo " + name);
    return nullptr;
}

int SplatmapHandler::ControlTextureCount() const { return mRawDataTexHandler->TextureCount(); }

void SplatmapHandler::ReleaseAllTexture() {
    for (auto& [path, handle] : mLayerTexMap) handle->Dispose();
    mLayerTexMap.clear();
    for (auto& [name, slots] : mControlTexMap)
        for (auto& slot : slots) {
            // Slots of mip levels that were not requested are null.
            if (slot) slot->Dispose();
            // The lists keep their length; an emptied slot makes the next GetControlTex load the
            // map again.
            slot.reset();
        }
    // Comes after the loops, because the references have to give their counts back before the
    // handler can find their textures unused.
    mRawDataTexHandler->RemoveUnused();
}

void SplatmapHandler::Dispose() {
    ReleaseAllTexture();
    mRawDataTexHandler->ClearCache();
}

}  // namespace Quorvalin::SlgTerrain
