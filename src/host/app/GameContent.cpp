/*
 * Holds the installed content and supplies one implementation that reads from plain folders.
 * Install also gives AppConfig a resolver that forwards to that content, so the settings file is
 * found through the same source. PackageFolderContent passes every requested path through Inside
 * before it touches the disk.
 */
#include "host/app/GameContent.h"

#include <fstream>
#include <iterator>

#include "host/core/log/Log.h"
#include "host/settings/AppConfig.h"

namespace Quorvalin::Game {

namespace fs = std::filesystem;

namespace {

std::shared_ptr<IGameContent>& Installed() {
    static std::shared_ptr<IGameContent> content;
    return content;
}

}  // namespace

void IGameContent::Install(std::shared_ptr<IGameContent> aContent) {
    Installed() = std::move(aContent);
    if (!Installed()) {
        AppConfig::SetResFileResolver(nullptr);
        return;
    }
    // The resolver holds only a weak reference, so it doesn't keep the content alive. Once the
    // content is gone, it returns the bare name and reports no hot-fix.
    std::weak_ptr<IGameContent> weak = Installed();
    AppConfig::SetResFileResolver([weak](const std::string& aType, const std::string& aName, bool& aIsHotfix) {
        auto content = weak.lock();
        aIsHotfix = false;
        return content ? content->ResFilePath(aType, aName, aIsHotfix) : aName;
    });
}

const std::shared_ptr<IGameContent>& IGameContent::Current() { return Installed(); }

PackageFolderContent::PackageFolderContent(fs::path aPackage, fs::path aHotfixRoot)
    : mScripts(aPackage / "bundles" / "scripts"),
      mRes(aPackage / "res"),
      mHotfixRes(aHotfixRoot.empty() ? fs::path() : aHotfixRoot / "res") {}

std::optional<fs::path> PackageFolderContent::Inside(const fs::path& aRoot, const std::string& aPath) const {
    // Normalising first lets the check look at the leading part alone: "a/../b" becomes "b" and
    // passes, while "a/../../b" becomes "../b" and is refused.
    const fs::path relative = fs::path(aPath).lexically_normal();
    if (aPath.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    if (const auto first = relative.begin(); first == relative.end() || *first == "..") return std::nullopt;
    return aRoot / relative;
}

bool PackageFolderContent::ScriptExists(const std::string& aPath) {
    const auto file = Inside(mScripts, aPath);
    std::error_code error;
    return file && fs::is_regular_file(*file, error);
}

std::optional<std::vector<uint8_t>> PackageFolderContent::LoadScript(const std::string& aPath) {
    const auto file = Inside(mScripts, aPath);
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    // Both a refused path and a file that won't open end here. An empty file does open, and gives
    // an empty vector rather than nothing.
    if (!in.is_open()) {
        Framework::Log::Fatal("load {0} failed. err:{1}", aPath, file ? "not found" : "outside the script folder");
        return std::nullopt;
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PackageFolderContent::ResFilePath(const std::string& aType, const std::string& aName, bool& aIsHotfix) {
    aIsHotfix = false;
    // The empty root keeps the result relative, so the same checked path can be joined to either
    // res folder. An empty type gives "/name", which is refused.
    const auto relative = Inside(fs::path(), aType + "/" + aName);
    if (!relative) return (mRes / "invalid-name").string();
    std::error_code error;
    if (!mHotfixRes.empty() && fs::is_regular_file(mHotfixRes / *relative, error)) {
        aIsHotfix = true;
        return (mHotfixRes / *relative).string();
    }
    return (mRes / *relative).string();
}

}  // namespace Quorvalin::Game
