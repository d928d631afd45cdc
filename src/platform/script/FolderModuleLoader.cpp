/*
 * Serves modules from one root folder; the existence test and the read both go through Resolve, so
 * they accept the same paths.
 */
#include "platform/script/FolderModuleLoader.h"

#include <fstream>
#include <sstream>

namespace Engine {

FolderModuleLoader::FolderModuleLoader(std::filesystem::path aRoot)
    : mRoot(std::filesystem::weakly_canonical(std::move(aRoot))) {}

std::optional<std::filesystem::path> FolderModuleLoader::Resolve(const std::string& aPath) const {
    std::filesystem::path relative(aPath);
    // On Windows, has_root_name also catches drive-relative paths such as "C:x", which is_absolute
    // does not.
    if (aPath.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return mRoot / relative;
}

bool FolderModuleLoader::FileExists(const std::string& aPath) {
    auto path = Resolve(aPath);
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

std::optional<std::string> FolderModuleLoader::ReadFile(const std::string& aPath, std::string& aDebugPath) {
    auto path = Resolve(aPath);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // Set only on success, to the path as asked for, without the root.
    aDebugPath = aPath;
    return text.str();
}

}  // namespace Engine
