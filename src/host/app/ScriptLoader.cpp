/*
 * Serves script modules to the script engine, taking each path from the asset facade's current
 * list first and from the built-in stock second. FileExists and ReadFileBytes share that order,
 * and ReadFile is ReadFileBytes turned into text. The constructor sets the cipher key, so a loader
 * must exist before enciphered modules are read.
 */
#include "host/app/ScriptLoader.h"

#include <cstring>

#include "host/assets/facade/AssetList.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/core/Encrypt.h"
#include "host/core/EncryptHelper.h"

namespace Quorvalin::Framework {

extern const char* const kStockNativeJs;  // resources/scripthost/native.js, built in

namespace {

/// Whether the facade's current asset list lists an asset at exactly `aFilePath`.
bool Listed(const std::string& aFilePath) {
    // Without a facade or a current list the answer is false, so the stock module can still be
    // served before the assets are set up.
    const auto facade = AssetMgr::Instance();
    const auto list = facade ? facade->CurAssetList() : nullptr;
    return list && list->IsAssetExist(aFilePath);
}

}  // namespace

ScriptLoader::ScriptLoader(bool aUseEncryptFile, std::string aEditorRootPath, bool aUseBundleOnEditor)
    : mUseEncryptFile(aUseEncryptFile),
      mEditorRootPath(std::move(aEditorRootPath)),
      mUseBundleOnEditor(aUseBundleOnEditor) {
    Encrypt::SetKey(Encrypt::EncryptKey);
}

const char* ScriptLoader::StockModule(const std::string& aFilePath) {
    return aFilePath == "scripthost/native.js" ? kStockNativeJs : nullptr;
}

bool ScriptLoader::FileExists(const std::string& aFilePath) { return Listed(aFilePath) || StockModule(aFilePath); }

std::optional<std::vector<uint8_t>> ScriptLoader::ReadFileBytes(const std::string& aFilePath, std::string& aDebugPath) {
    aDebugPath.clear();
    // A listed file wins over the stock module of the same path, which lets a game bring its own
    // copy. A path found in neither place still goes on to LoadJsFile.
    if (!Listed(aFilePath)) {
        if (const char* stock = StockModule(aFilePath))
            return std::vector<uint8_t>(stock, stock + std::strlen(stock));  // stock modules are plain
    }
    const auto facade = AssetMgr::Instance();
    if (!facade) return std::nullopt;
    auto bytes = facade->LoadJsFile(aFilePath);
    if (bytes && mUseEncryptFile) EncryptHelper::DecryptCodeStrNoCopy(*bytes);
    return bytes;
}

std::optional<std::string> ScriptLoader::ReadFile(const std::string& aFilePath, std::string& aDebugPath) {
    auto bytes = ReadFileBytes(aFilePath, aDebugPath);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace Quorvalin::Framework
