#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::Game {

/// What start-up, reset and the script loader ask of the game's content: the asset facade's steps of
/// the start-up and reset order, script modules by path, and loose resource files by type and name.
///
/// The launcher installs one before the start scene is loaded; App and the script loader call it on
/// the main thread. Steps that a source has no use for do nothing.
class QV_NO_SCRIPT IGameContent {
public:
    virtual ~IGameContent() = default;

    /// Once per process, before the first Init: file system, roots and packs.
    virtual void InitOnLaunch() {}
    /// Reads the asset lists; runs at start-up and again at every restart.
    virtual void Init() {}
    /// Finishes every running load synchronously (first step of a reset).
    virtual void PrepareResetSync() {}
    /// Drops running loads and every loaded asset, and unloads the bundles with their objects.
    virtual void ResetSync() {}

    /// True when the content lists a script module file at exactly `aPath` ("Game/Game.js").
    virtual bool ScriptExists(const std::string& aPath) = 0;
    /// The module file's bytes as stored (enciphered when the package's scripts are); nothing when
    /// it cannot be read, after logging why.
    virtual std::optional<std::vector<uint8_t>> LoadScript(const std::string& aPath) = 0;
    /// Path of the loose file `aName` of resource type `aType` ("app_config"); `aIsHotfix` tells
    /// whether it is the hot-fix copy. A file that does not exist gives a path that does not either.
    virtual std::string ResFilePath(const std::string& aType, const std::string& aName, bool& aIsHotfix) = 0;

    /// Makes `aContent` the game's content (null: none) and points the settings file at it.
    static void Install(std::shared_ptr<IGameContent> aContent);
    /// The installed content, or null.
    static const std::shared_ptr<IGameContent>& Current();
};

/// The content of an unpacked package folder: script modules under bundles/scripts/, loose files
/// under res/<type>/<name>, with the hot-fix folder's res/<type>/<name> before the package's copy.
/// Paths that would leave their folder name nothing.
class QV_NO_SCRIPT PackageFolderContent : public IGameContent {
public:
    /// `aHotfixRoot` may be empty: no hot-fix.
    PackageFolderContent(std::filesystem::path aPackage, std::filesystem::path aHotfixRoot);

    bool ScriptExists(const std::string& aPath) override;
    std::optional<std::vector<uint8_t>> LoadScript(const std::string& aPath) override;
    std::string ResFilePath(const std::string& aType, const std::string& aName, bool& aIsHotfix) override;

private:
    std::optional<std::filesystem::path> Inside(const std::filesystem::path& aRoot, const std::string& aPath) const;

    std::filesystem::path mScripts;
    std::filesystem::path mRes;
    std::filesystem::path mHotfixRes;
};

}  // namespace Quorvalin::Game
