#include "host/app/ScriptLoader.h"

#include <cstring>

#include "host/app/GameContent.h"
#include "host/core/Encrypt.h"
#include "host/core/EncryptHelper.h"

namespace Quorvalin::Framework {

extern const char* const kStockNativeJs;  // resources/scripthost/native.js, built in

ScriptLoader::ScriptLoader(bool aUseEncryptFile, std::string aEditorRootPath, bool aUseBundleOnEditor,
                           std::shared_ptr<Game::IGameContent> aContent)
    : mUseEncryptFile(aUseEncryptFile),
      mEditorRootPath(std::move(aEditorRootPath)),
      mUseBundleOnEditor(aUseBundleOnEditor),
      mContent(std::move(aContent)) {
    Encrypt::SetKey(Encrypt::EncryptKey);
}

const char* ScriptLoader::StockModule(const std::string& aFilePath) {
    return aFilePath == "scripthost/native.js" ? kStockNativeJs : nullptr;
}

bool ScriptLoader::FileExists(const std::string& aFilePath) {
    return (mContent && mContent->ScriptExists(aFilePath)) || StockModule(aFilePath);
}

std::optional<std::vector<uint8_t>> ScriptLoader::ReadFileBytes(const std::string& aFilePath, std::string& aDebugPath) {
    aDebugPath.clear();
    if (!(mContent && mContent->ScriptExists(aFilePath))) {
        if (const char* stock = StockModule(aFilePath))
            return std::vector<uint8_t>(stock, stock + std::strlen(stock));  // stock modules are plain
    }
    if (!mContent) return std::nullopt;
    auto bytes = mContent->LoadScript(aFilePath);
    if (bytes && mUseEncryptFile) EncryptHelper::DecryptCodeStrNoCopy(*bytes);
    return bytes;
}

std::optional<std::string> ScriptLoader::ReadFile(const std::string& aFilePath, std::string& aDebugPath) {
    auto bytes = ReadFileBytes(aFilePath, aDebugPath);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace Quorvalin::Framework
