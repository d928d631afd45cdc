#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/assets/core/AssetMgr.h"
#include "host/assets/facade/AssetCache.h"
#include "platform/engine/bundle/Asset.h"

namespace Quorvalin::AssetManager {
class ResourceProviderImpl;
}

namespace Quorvalin::Framework {

class AssetList;

/// The game's side of the asset manager: the file roots, the choice between the package's and the
/// hot-fix's asset list, loose resource files, script modules and persistent objects. The one
/// component on the scene object "AssetMgr" is both this facade and AssetManager.AssetMgr.Instance.
/// Main thread.
class AssetMgr : public AssetManager::AssetMgr {
public:
    static inline const std::string ASSET_LIST_FILE = "AssetList.txt";
    static inline const std::string ResTypeAssetBundle = "Bundle";
    static inline const std::string ResTypeSqlite = "sqlite";
    static inline const std::string ResTypeMisc = "misc";
    static inline const std::string ResTypeAppConfig = "app_config";
    static inline const std::string ResTypeAudio = "Audio";
    static inline const std::string ResTypeSlgTerrain = "SlgTerrain";
    static inline const std::string ResTypeGui_i18n = "gui_i18n";
    static inline const std::string ResTypeVideo = "video";
    /// The preference naming the package version under which the hot-fix folder was filled.
    static inline const std::string VERSION_AFTER_HOTFIX_KEY = "Version_After_Hotfix";

    /// Read by the scripts; the host does not use it.
    static bool UseMergeSqlite;
    /// The core's debug lines reach the game log only when set.
    static bool EnableDebugLog;
    /// The package is an App Bundle build whose files lie in an asset pack.
    static bool AAB_PKG;

    AssetMgr();
    ~AssetMgr() override;

    /// The facade; null until CreateInstance.
    QV_PROPERTY static std::shared_ptr<AssetMgr> Instance();
    /// Once per process: the native file system gets the package, the facade is made and the roots
    /// are set (package, hot-fix folder "<data>/res/").
    static void InitOnLaunch();
    /// Finds or makes the facade on the scene object `aName`; a new one gets the game's log sinks.
    static void CreateInstance(const std::string& aName);
    /// HotfixVersion of the facade as its last Init left it; empty while there is no facade. Any
    /// thread (error reports stamp themselves with it).
    QV_NO_SCRIPT static std::string CurrentHotfixVersion();
    /// Gives back the script module's reference and the persistent objects, and forgets the facade:
    /// the process's last step with assets, after its last reset.
    QV_NO_SCRIPT static void DestroyInstance();

    /// Chooses the asset list (package or hot-fix, by version and the stored record), builds the
    /// provider over it and starts a new asset generation. A hot-fix list that is empty, cut or
    /// does not parse is logged and the package list is used.
    void Init();

    /// -1, 0 or 1 by the first differing component, compared as numbers; equal common components
    /// compare equal ("1.2" and "1.2.3").
    static int CompareVersion(const std::string& aVersion, const std::string& bVersion);

    bool JsFileExist(const std::string& aPath);
    /// The bytes of a script module, or null (logged) when it cannot be loaded. Holds one module's
    /// reference at a time.
    std::optional<std::vector<uint8_t>> LoadJsFile(const std::string& aPath);
    /// Unloads at once every bundle without references.
    void GC();

    /// The hashed file of a resource: under the hot-fix root when there (aIsHotfix), else under the
    /// package root (full when aFullPathInApk, else relative to the package). A name that the list
    /// lacks comes back as it is, with a warning.
    std::string GetResFilePath(const std::string& aResType, const std::string& aResFileName, bool aFullPathInApk,
                               bool& aIsHotfix);
    std::string GetSqliteDbPath(const std::string& aConfigName, bool& aIsHotfix);
    std::string GetMiscResPath(const std::string& aResName, bool& aIsHotfix);
    std::string GetI18NResPath(const std::string& aResName, bool& aIsHotfix);
    bool GetResShippedFileName(const std::string& aResType, const std::string& aResName, std::string& aFileName);
    /// Memory figures and every asset and bundle with its count, to the log.
    void ReportAssetsUsage();

    /// The core's log sinks into the game log.
    static void DebugLog(const std::string& aCallerMemberName, const std::string& aCallerFilePath,
                         int aCallerLineNumber, const std::string& aMsg);
    static void InfoLog(const std::string& aCallerMemberName, const std::string& aCallerFilePath, int aCallerLineNumber,
                        const std::string& aMsg);
    static void WarnLog(const std::string& aCallerMemberName, const std::string& aCallerFilePath, int aCallerLineNumber,
                        const std::string& aMsg);
    static void FatalLog(const std::string& aCallerMemberName, const std::string& aCallerFilePath,
                         int aCallerLineNumber, const std::string& aMsg);

    /// Loaded once and kept for the process (failures too).
    std::shared_ptr<Engine::Asset> LoadPersistentFont(const std::string& aFontName);
    std::shared_ptr<Engine::Asset> LoadPersistentMaterial(const std::string& aPath);
    void ClearCachedAsset();

    QV_PROPERTY std::shared_ptr<AssetList> CurAssetList() const { return mCurAssetList; }

    /// Root of the package files, ending with "/".
    std::string ResShippedRoot;
    /// Root of the package files relative to the package: empty.
    std::string ResShippedRootRelStream;
    /// The hot-fix root: the data folder + "/res/".
    std::string ResHotfixRoot;
    std::string PackageVersion = "0.0.0";
    std::string HotfixVersion = "0.0.0";

private:
    std::shared_ptr<AssetList> mCurAssetList;
    std::shared_ptr<AssetManager::AssetReference> mJsAssetRef;
    std::shared_ptr<AssetManager::ResourceProviderImpl> mResProvider;
    AssetCache<Engine::Asset> mFontCache;
    AssetCache<Engine::Asset> mMatCache;
};

}  // namespace Quorvalin::Framework
