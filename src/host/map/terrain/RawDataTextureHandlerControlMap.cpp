/*
 * Turns a cell name and mip level into a file key, file size and texture size, then leaves
 * loading, caching and counting to the base class. Init has to run first, as all three come from
 * what it stores.
 */
#include "host/map/terrain/RawDataTextureHandlerControlMap.h"

namespace Quorvalin::SlgTerrain {

void RawDataTextureHandlerControlMap::Init(const std::shared_ptr<IAssetLoader>& aAssetLoader,
                                           const std::string& aDataDir, const ControlMapInfo& aInfo,
                                           Engine::FilterMode aTextureFilterMode) {
    RawDataTextureHandler::Init("ControlMap", aAssetLoader, aDataDir);
    mCtrlMapInfo = aInfo;
    mTextureFilterMode = aTextureFilterMode;
}

std::string RawDataTextureHandlerControlMap::StackChunkCoordToKey(const std::string& terrainName, int level) const {
    // Serves as both file path and cache key: "maps", "a", level 2 and "bin" give "maps/a_2.bin".
    return mDataDir + "/" + terrainName + "_" + std::to_string(level) + "." + mCtrlMapInfo.TextureFileExt;
}

int RawDataTextureHandlerControlMap::GetTexFileSize(int level) const {
    // Each level halves both sides, hence two bits per level: 65536 bytes become 16384 at level 1.
    return mCtrlMapInfo.TexFileSize >> ((2 * level) & 31);
}

// 256 becomes 32 at level 3. At level 9 it is 0, which the base class refuses when it has to build
// the texture.
int RawDataTextureHandlerControlMap::GetTexSize(int level) const { return mCtrlMapInfo.TexSize >> (level & 31); }

std::shared_ptr<RawDataTextureReference> RawDataTextureHandlerControlMap::LoadTexture(const std::string& terrainName,
                                                                                      int level,
                                                                                      Engine::TextureFormat format,
                                                                                      bool mipChain, bool linear) {
    return RawDataTextureHandler::LoadTexture(StackChunkCoordToKey(terrainName, level), GetTexFileSize(level),
                                              GetTexSize(level), format, mipChain, linear, mTextureFilterMode);
}

}  // namespace Quorvalin::SlgTerrain
