#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "platform/script/ModuleLoader.h"

namespace Quorvalin::Framework {

/// The script environment's module loader: modules come from the current asset list of the asset
/// facade, deciphered when the package's scripts are enciphered. Stock modules (scripthost/native.js) serve when the
/// game brings none of its own. Main thread only: the script engine calls it whenever a module is needed.
class ScriptLoader : public Engine::Object, public Engine::IModuleLoader {
public:
    /// Keeps the flags and hands the native cipher the build's key.
    ScriptLoader(bool aUseEncryptFile, std::string aEditorRootPath, bool aUseBundleOnEditor);

    /// Whether the facade's current asset list, or else the stock, has a module at exactly `aFilePath`.
    bool FileExists(const std::string& aFilePath) override;
    /// The module's text: its bytes (deciphered) read as UTF-8. Nothing when it cannot be loaded.
    std::optional<std::string> ReadFile(const std::string& aFilePath, std::string& aDebugPath) override;
    /// The module's bytes, deciphered in place when modules are enciphered: the bytes after the
    /// plain text become line feeds, so the length stays that of the stored file.
    std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& aFilePath, std::string& aDebugPath);

    /// The text of a stock module, or null when there is none of that path.
    static const char* StockModule(const std::string& aFilePath);

private:
    bool mUseEncryptFile = false;
    std::string mEditorRootPath;                       // editor runs only; this host never reads it
    [[maybe_unused]] bool mUseBundleOnEditor = false;  // editor runs only, as is the path
};

}  // namespace Quorvalin::Framework
