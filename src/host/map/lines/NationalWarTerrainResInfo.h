#pragma once

#include "base/Vector2.h"
#include "host/map/lines/TerrainAtlasInfo.h"

namespace Quorvalin::Game::NationalWar {

/// The national-war map's tile atlas; authored content.
class NationalWarTerrainResInfo : public TerrainAtlasInfo {
public:
    QV_PROPERTY Engine::Vector2 TextureSize() const { return mTextureSize; }

private:
    Engine::Vector2 mTextureSize;
};

}  // namespace Quorvalin::Game::NationalWar
