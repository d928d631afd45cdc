// The asset list "AssetList.txt": bundles, loose resource files and extra lists, and the list's
// own text written back from what was read.

#include "FuzzSupport.h"
#include "host/assets/list/AssetListParser.h"
#include "platform/engine/core/EngineLog.h"

using namespace Quorvalin::AssetManager::ResourceProvider;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::EngineLog::ConsoleOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    BundleFileMap bundles;
    ResFileMap files;
    ExtraInfoMap extras;
    if (!AssetListParser::ParseAssetList(Quorvalin::Fuzz::Text(aData, aSize), bundles, files, extras)) return 0;
    // What was read writes back to a list, which reads again. (A name may hold a lone CR, which the
    // reader keeps inside a file name but takes as a line end after a type, so the reads may differ.)
    BundleFileMap bundlesAgain;
    ResFileMap filesAgain;
    ExtraInfoMap extrasAgain;
    AssetListParser::ParseAssetList(AssetListParser::Serialize("1.0.0", bundles, files, extras), bundlesAgain,
                                    filesAgain, extrasAgain);
    return 0;
}
