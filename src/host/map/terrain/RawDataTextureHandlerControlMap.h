#pragma once

#include "host/map/terrain/ControlMapInfo.h"
#include "host/map/terrain/RawDataTextureHandler.h"

namespace Quorvalin::SlgTerrain {

/// The control maps of the cells: key "<data dir>/<cell>_<level>.<ext>", sizes by mip level.
class RawDataTextureHandlerControlMap : public RawDataTextureHandler {
public:
    void Init(const std::shared_ptr<IAssetLoader>& aAssetLoader, const std::string& aDataDir,
              const ControlMapInfo& aInfo, Engine::FilterMode aTextureFilterMode);
    using RawDataTextureHandler::LoadTexture;
    std::string StackChunkCoordToKey(const std::string& terrainName, int level) const;
    /// TexFileSize / 4^level; the shift counts are taken modulo 32.
    int GetTexFileSize(int level) const;
    /// TexSize / 2^level.
    int GetTexSize(int level) const;
    std::shared_ptr<RawDataTextureReference> LoadTexture(const std::string& terrainName, int level,
                                                         Engine::TextureFormat format, bool mipChain, bool linear);

private:
    Engine::FilterMode mTextureFilterMode = Engine::FilterMode::Bilinear;
    ControlMapInfo mCtrlMapInfo;
};

}  // namespace Quorvalin::SlgTerrain
