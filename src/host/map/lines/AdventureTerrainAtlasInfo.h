#pragma once

#include "base/Vector3.h"
#include "host/map/lines/TerrainAtlasInfo.h"

namespace Quorvalin::Game::Adventure {

/// The adventure map's tile atlas; authored content.
class AdventureTerrainAtlasInfo : public TerrainAtlasInfo {
public:
    QV_PROPERTY Engine::Vector3 TextureSize() const { return mTextureSize; }

private:
    Engine::Vector3 mTextureSize;
};

}  // namespace Quorvalin::Game::Adventure
