// The terrain index "index.json" of a map scene: sizes, cells, layers and mip levels of the
// control maps.

#include "FuzzSupport.h"
#include "HostLog.h"
#include "host/core/log/Log.h"
#include "host/map/terrain/TerrainDataHandler.h"
#include "platform/engine/core/EngineLog.h"

using namespace Quorvalin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    SlgTerrain::TerrainDataHandler::ParseTerrainData(Fuzz::Text(aData, aSize));
    Fuzz::DropPendingLog();
    return 0;
}
