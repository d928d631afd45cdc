#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/script/ModuleLoader.h"

namespace Engine {

/// Modules from a folder on disk: "Game/Game.js" is `aRoot`/Game/Game.js. A path that would leave the
/// folder (absolute, or climbing out with "..") names no module.
class FolderModuleLoader : public IModuleLoader {
public:
    explicit FolderModuleLoader(std::filesystem::path aRoot);

    bool FileExists(const std::string& aPath) override;
    std::optional<std::string> ReadFile(const std::string& aPath, std::string& aDebugPath) override;

private:
    std::optional<std::filesystem::path> Resolve(const std::string& aPath) const;

    std::filesystem::path mRoot;
};

}  // namespace Engine
