/*
 * Sets the starting values of the two draw options that all TerrainSetting objects share.
 */
#include "host/map/terrain/TerrainSetting.h"

namespace Quorvalin::SlgTerrain {

EDrawMethod TerrainSetting::DrawMethod = EDrawMethod::Instance;
bool TerrainSetting::UseBuiltinCopyTexture = true;

}  // namespace Quorvalin::SlgTerrain
