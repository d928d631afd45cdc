/*
 * Sets up the file roots at launch, chooses between the package's and the hot-fix's asset list,
 * and turns resource names into paths of hashed files. InitOnLaunch has to come first: it creates
 * the facade and sets the roots from which Init reads both lists. Init keeps the chosen list for
 * the path look-ups and hands a provider over the same list to the base manager, which does the
 * loading. The facade pointer and a copy of its version are shared between threads under one lock.
 * DestroyInstance undoes the set-up, returning held references before the manager is unset.
 */
#include "host/assets/facade/AssetMgr.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/Error.h"
#include "base/Format.h"
#include "host/assets/core/Native.h"
#include "host/assets/facade/AssetList.h"
#include "host/assets/facade/AssetPackManager.h"
#include "host/assets/list/IAssetList.h"
#include "host/assets/provider/BundleProviderBasic.h"
#include "host/assets/provider/BundleProviderHotUpdate.h"
#include "host/assets/provider/ResourceProviderImpl.h"
#include "host/assets/runtime/AssetReferencePool.h"
#include "host/assets/runtime/RuntimeResourceStore.h"
#include "host/core/Native.h"
#include "host/core/files/FileUtils.h"
#include "host/core/log/Log.h"
#include "host/core/paths/EnvPath.h"
#include "host/settings/AppConfig.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/system/MemoryStats.h"
#include "platform/engine/system/Preferences.h"

namespace Quorvalin::Framework {
namespace {

using PackageLog = AssetManager::Log;
namespace fs = std::filesystem;

/// The provider's view of the chosen list.
class ListForProvider : public AssetManager::IAssetList {
public:
    explicit ListForProvider(std::shared_ptr<AssetList> aList) : mList(std::move(aList)) {}
    bool GetBundleOfAsset(const std::string& aAssetKey, std::string& aBundleName) override {
        return mList->GetBundleOfAsset(aAssetKey, aBundleName);
    }
    bool GetDependentBundlesOfBundle(const std::string& aBundleName, std::vector<std::string>& aDeps) override {
        return mList->GetDependentBundlesOfBundle(aBundleName, aDeps);
    }

private:
    // Shared ownership: the list lives at least as long as the provider that asks it, even after a
    // later Init has chosen another one.
    std::shared_ptr<AssetList> mList;
};

// Held just long enough to copy or swap the two values below. CreateInstance and DestroyInstance
// release it before they call other code, because a call to Instance() from there would lock this
// non-recursive mutex a second time.
std::mutex gFacadeLock;
std::shared_ptr<AssetMgr> gFacade;
std::string gHotfixVersion;  // the facade's HotfixVersion, for other threads; guarded by gFacadeLock

/// A list made of `aText`, or null when the text is not a whole list.
std::shared_ptr<AssetList> ParseList(const std::string& aText) {
    auto list = std::make_shared<AssetList>();
    if (!list->Init(aText)) return nullptr;
    // Load is tried on a second object, so the list returned has been through Init alone. Whoever
    // needs its maps calls Load on it first, as AssetMgr::Init does.
    auto probe = std::make_shared<AssetList>();
    if (!probe->Init(aText) || !probe->Load()) return nullptr;
    return list;
}

/// The first file that the hot-fix list `aHotfix` names and neither the hot-fix folder `aRoot` (at
/// the listed size) nor the package list `aPackage` holds, as its path under the folder; empty when
/// the hot-fix is whole. An install that stopped half-way leaves such a list: it names files that
/// never arrived, or one cut short.
std::string MissingHotfixFile(const AssetList& aHotfix, const AssetList& aPackage, const std::string& aRoot) {
    // The error_code overload makes a file that does not exist an ordinary "absent" instead of an
    // exception. A listed size of 0 or less turns the size check off, leaving existence as the
    // test. With a listed size of 1000, a file of 600 bytes is absent, and so is one of 1200.
    auto absent = [&](const std::string& aPath, const AssetManager::ResourceProvider::ResFileInfo& aInfo) {
        std::error_code error;
        const auto size = fs::file_size(aRoot + aPath, error);
        return error || (aInfo.size > 0 && static_cast<int64_t>(size) != aInfo.size);
    };
    // Both lists must be loaded by now, since their maps are read directly.
    const auto& packageBundles = aPackage.BundleFileMapRef();
    for (const auto& [name, info] : aHotfix.BundleFileMapRef()) {
        // Matched by name alone: a bundle that the package also lists counts as present, and the
        // hot-fix folder is not asked for it.
        if (packageBundles.count(name)) continue;
        const std::string path = std::string(AssetMgr::ResTypeAssetBundle) + "/" + name;
        if (absent(path, info)) return path;
    }
    const auto& packageFiles = aPackage.ResFileMapRef();
    for (const auto& [type, files] : aHotfix.ResFileMapRef()) {
        // When the package has no files of this type the look-up gives end(), and each file of the
        // type must then be in the hot-fix folder.
        const auto shipped = packageFiles.find(type);
        for (const auto& [name, info] : files) {
            if (shipped != packageFiles.end() && shipped->second.count(name)) continue;
            const std::string path = type + "/" + name;
            if (absent(path, info)) return path;
        }
    }
    return "";
}

/// Gives up the hot-fix list at `aPath` and its record. A list that cannot be deleted (a read-only
/// data folder) is passed over again at the next launch.
void DropHotfixList(const std::string& aPath) {
    std::error_code error;
    fs::remove(aPath, error);
    if (error) PackageLog::Warn("cannot delete " + aPath + ": " + error.message());
    // Done even when the deletion failed. A newer list left on the disk then meets an empty record
    // at the next launch, which does not equal the package version, so Init turns it down again.
    Engine::Preferences::DeleteKey(AssetMgr::VERSION_AFTER_HOTFIX_KEY);
}

/// Points the native file system at the pack archive's "assets/" folder; 0 on success.
int SetObbPathForFileSystem(const std::string& aArchive) {
    return AssetManager::Native::SetObbPathForFileSystem(aArchive, "assets/");
}

// A file that cannot be read and an empty file both give empty text, which Init treats as a
// hot-fix list that failed to load.
std::string ReadDisk(const std::string& aPath) {
    auto text = FileUtils::LoadFile(aPath, false);
    return text.value_or("");
}

/// Reads a packaged file through the native file system, which sees into a zipped package: paths
/// under the facade's package root are taken relative to the package, as are relative paths; other
/// paths are disk paths.
std::optional<std::vector<uint8_t>> ReadPackaged(const std::string& aPath, std::string& aError) {
    const auto facade = AssetMgr::Instance();
    const std::string root = facade ? facade->ResShippedRoot : "";
    std::string inside = aPath;
    // Tested before the absolute-path case, because the package root can itself be an absolute
    // path. With the root "/app/", "/app/misc/a.bin" becomes "misc/a.bin". Without a facade the
    // root is empty and this step is passed over.
    if (!root.empty() && aPath.starts_with(root)) {
        inside = aPath.substr(root.size());
    } else if (fs::path(aPath).is_absolute()) {
        auto bytes = FileUtils::LoadBytes(aPath, false);
        if (!bytes) aError = "not found";
        return bytes;
    }
    const int handle = AssetManager::Native::OpenLocalFile(inside, 0, false, true, AssetMgr::AAB_PKG);
    if (handle <= 0) {
        aError = Engine::Format("not in the package (error {0})", AssetManager::Native::GetFileSystemLastError());
        return std::nullopt;
    }
    // A negative size is raised to 0 first; converted to size_t as it is, it would ask for an
    // enormous buffer.
    std::vector<uint8_t> bytes(size_t(std::max(0, AssetManager::Native::FileSizeLocalFile(handle))));
    int got = 0;
    // A read may deliver less than was asked, so `got` serves as both the count so far and the
    // place in the buffer for the next piece: 10 bytes may arrive as 6 at offset 0, then 4 at
    // offset 6. A result of 0 or less ends the loop, so a file that stops early cannot hold it for
    // ever.
    while (got < int(bytes.size())) {
        const int n = AssetManager::Native::ReadLocalFile(handle, bytes.data(), got, int(bytes.size()) - got);
        if (n <= 0) break;
        got += n;
    }
    // Closed before the length check, so that the handle is released on both ways out.
    AssetManager::Native::CloseLocalFile(handle);
    if (got != int(bytes.size())) {
        aError = Engine::Format("read {0} of {1} bytes", got, bytes.size());
        return std::nullopt;
    }
    return bytes;
}

// Reorders the arguments: the core's sinks receive the message last, the game log takes it first.
void ToGameLog(Framework::Log::LogLevel aLevel, const std::string& aMember, const std::string& aPath, int aLine,
               const std::string& aMsg) {
    Framework::Log::LogInternal(aMsg, aLevel, aMember, aPath, aLine);
}

}  // namespace

bool AssetMgr::UseMergeSqlite = true;
bool AssetMgr::EnableDebugLog = false;
bool AssetMgr::AAB_PKG = false;

AssetMgr::AssetMgr() = default;
AssetMgr::~AssetMgr() = default;

// Hands out a shared pointer, so a caller that holds it keeps the facade alive even if
// DestroyInstance runs meanwhile.
std::shared_ptr<AssetMgr> AssetMgr::Instance() {
    std::lock_guard guard(gFacadeLock);
    return gFacade;
}

std::string AssetMgr::CurrentHotfixVersion() {
    std::lock_guard guard(gFacadeLock);
    return gHotfixVersion;
}

void AssetMgr::InitOnLaunch() {
    const std::string package = Enviornment::EnvPath::StreamingData().ToString();
    // The package path is captured by value because the handler outlives this call.
    Framework::Native::SetInitHandler([package] { AssetManager::Native::Init(package); });
    AssetManager::Native::Init(package);
    CreateInstance("AssetMgr");
    auto facade = Instance();
    // The closing slash is needed: file names are appended to the root directly, and ReadPackaged
    // cuts off exactly this prefix.
    facade->ResShippedRoot = package + "/";
    FileUtils::SetPackagedReader(&ReadPackaged);
    facade->ResShippedRootRelStream = "";
    facade->ResHotfixRoot = Enviornment::EnvPath::PersistData().ToString() + "/res/";
    // A marker file in the package tells the build kind. It is looked for under the original
    // package folder, before the root is moved into the pack archive below.
    AAB_PKG = FileUtils::IsFileExist(package + "/AndroidAppBundle", true);
    if (AAB_PKG) {
        std::string packArchive;
        int ret = -1;
        {
            Game::AssetPackManager packs;  // let go when this block ends, also when a step throws
            packArchive = packs.GetAssetLocation("respack", ASSET_LIST_FILE).value_or("");
            ret = SetObbPathForFileSystem(packArchive);
        }
        facade->ResShippedRoot = "jar:file://" + packArchive + "!/assets/";
        if (ret != 0) PackageLog::Warn("SetObbPathForFileSystem failed. ret:" + std::to_string(ret));
        if (ret == 0) Framework::Native::SQLiteSetUseObb("assets/");
    }
    // Looks the facade up on each call instead of capturing it, so the resolver does not keep it
    // alive. Once the facade is gone, names come back unchanged.
    Game::AppConfig::SetResFileResolver([](const std::string& aType, const std::string& aName, bool& aIsHotfix) {
        auto self = Instance();
        return self ? self->GetResFilePath(aType, aName, true, aIsHotfix) : aName;
    });
}

void AssetMgr::CreateInstance(const std::string& aName) {
    auto object = Engine::SceneObject::Find(aName);
    if (!object) object = std::make_shared<Engine::SceneObject>(aName);
    object->KeepOnSceneLoad(true);
    // A component already on the object is taken over with its state, and its log sinks are not
    // set again. The base manager's instance is changed just when it differs.
    if (auto existing = object->Get<AssetMgr>()) {
        {
            std::lock_guard guard(gFacadeLock);
            gFacade = existing;
        }
        if (AssetManager::AssetMgr::Instance() != existing) SetInstance(existing);
        return;
    }
    auto facade = object->Add<AssetMgr>();
    {
        std::lock_guard guard(gFacadeLock);
        gFacade = facade;
        gHotfixVersion = facade->HotfixVersion;
    }
    SetInstance(facade);
    SetLogFunc(&DebugLog, &InfoLog, &WarnLog, &FatalLog);
}

void AssetMgr::DestroyInstance() {
    std::shared_ptr<AssetMgr> facade;
    {
        std::lock_guard guard(gFacadeLock);
        // Taken out under the lock first: from here on Instance() gives null to other callers,
        // while the local pointer keeps the object alive for the clean-up. A second call finds
        // null and returns.
        facade = std::move(gFacade);
        gHotfixVersion.clear();
    }
    if (!facade) return;
    // Given back while the manager is still the instance, so that the counts they hold are returned.
    if (facade->mJsAssetRef) AssetManager::AssetReference::Pool()->Restore(facade->mJsAssetRef);
    facade->mJsAssetRef.reset();
    facade->ClearCachedAsset();
    // Another manager may have become the instance since; that one is left in place.
    if (AssetManager::AssetMgr::Instance() == facade) SetInstance(nullptr);
}

void AssetMgr::Init() {
    const std::string packagePath = ResShippedRoot + ASSET_LIST_FILE;
    auto packageText = FileUtils::LoadFile(packagePath, true);
    std::shared_ptr<AssetList> package = packageText && !packageText->empty() ? ParseList(*packageText) : nullptr;
    // Without a package list there is nothing to fall back on, so Init stops here. The current
    // list and the provider stay as they were, and after a first failed Init the path look-ups
    // find no list.
    if (!package) {
        PackageLog::Fatal("Load Package AssetList failed. path:" + packagePath);
        return;
    }
    PackageVersion = package->Version();
    PackageLog::Info("PackageVersion:" + PackageVersion);

    std::shared_ptr<AssetList> chosen = package;
    const std::string hotfixPath = ResHotfixRoot + ASSET_LIST_FILE;
    std::error_code error;
    if (fs::is_regular_file(hotfixPath, error)) {
        // A bad download must not stop every later launch: such a list is passed over.
        std::string text = ReadDisk(hotfixPath);
        std::shared_ptr<AssetList> hotfix = text.empty() ? nullptr : ParseList(text);
        if (!hotfix) {
            PackageLog::Fatal("Load Hotfix AssetList failed. path:" + hotfixPath + ", the package's list is used");
        } else {
            // The package's version is the first argument, so 1 means that the package is newer
            // than the hot-fix: package "1.3.0" over hot-fix "1.2.9" drops a list left from before
            // an app update.
            switch (CompareVersion(PackageVersion, hotfix->Version())) {
                case 1:
                    PackageLog::Info(Engine::Format("AssetList in hotfix has lower verion:{0}", hotfix->Version()));
                    DropHotfixList(hotfixPath);
                    break;
                // At equal versions the hot-fix list is taken without asking the stored record.
                case 0:
                    PackageLog::Warn(Engine::Format("AssetList in hotfix has same verion:{0}", hotfix->Version()));
                    chosen = hotfix;
                    break;
                // A newer hot-fix counts only for the package it was installed over. With package
                // "1.2.0", hot-fix "1.2.5" and record "1.2.0" it is chosen. After an app update to
                // "1.2.3" the record still reads "1.2.0", so the list is dropped although its
                // version is higher.
                default: {
                    std::string record = Engine::Preferences::GetString(VERSION_AFTER_HOTFIX_KEY, "");
                    PackageLog::Info("HotfixVersion:" + hotfix->Version() + " HotfixRecord:" + record);
                    if (record == PackageVersion) {
                        chosen = hotfix;
                    } else {
                        DropHotfixList(hotfixPath);
                    }
                }
            }
            if (chosen == hotfix) {
                // Both lists are loaded here because MissingHotfixFile walks their maps. If either
                // fails to load, the list file's own name stands for the missing file, which leads
                // into the same fallback.
                const std::string missing = hotfix->Load() && package->Load()
                                                ? MissingHotfixFile(*hotfix, *package, ResHotfixRoot)
                                                : std::string(ASSET_LIST_FILE);
                if (!missing.empty()) {
                    PackageLog::Warn("AssetList in hotfix names " + ResHotfixRoot + missing +
                                     ", which is missing or cut short; the package's list is used");
                    DropHotfixList(hotfixPath);
                    chosen = package;
                }
            }
        }
    } else {
        PackageLog::Info(Engine::Format("use assetList in package. version:{0}", PackageVersion));
    }

    mCurAssetList = chosen;
    HotfixVersion = chosen->Version();
    {
        std::lock_guard guard(gFacadeLock);
        // A facade that is not the registered one must not overwrite the version that other
        // threads read.
        if (gFacade.get() == this) gHotfixVersion = HotfixVersion;
    }
    // Needed where the hot-fix check above did not run: ParseList returns a list that has not been
    // loaded yet.
    mCurAssetList->Load();
    mResProvider = std::make_shared<AssetManager::ResourceProviderImpl>(std::make_shared<ListForProvider>(chosen));
    mResProvider->AddBundleProvider(std::make_shared<AssetManager::ResourceProvider::BundleProviderHotUpdate>(
        ResHotfixRoot + ResTypeAssetBundle, true));
    // The hot-fix provider gets a full disk path, this one a path relative to the package: the
    // relative root is empty, which leaves "Bundle".
    mResProvider->AddBundleProvider(std::make_shared<AssetManager::ResourceProvider::BundleProviderBasic>(
        ResShippedRootRelStream + ResTypeAssetBundle, true, AAB_PKG));
    AssetManager::AssetMgr::Init(mResProvider);
}

int AssetMgr::CompareVersion(const std::string& aVersion, const std::string& bVersion) {
    auto split = [](const std::string& aText) {
        std::vector<std::string> parts;
        // The text after the last dot is added too, so there is at least one part: "1.2" gives "1"
        // and "2", an empty text gives one empty part.
        size_t start = 0;
        for (size_t dot; (dot = aText.find('.', start)) != std::string::npos; start = dot + 1)
            parts.push_back(aText.substr(start, dot - start));
        parts.push_back(aText.substr(start));
        return parts;
    };
    auto a = split(aVersion);
    auto b = split(bVersion);
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] == b[i]) continue;
        // stoi reads the leading digits, so "10b" counts as 10. A part without digits, or one too
        // large for int, throws and counts as 0.
        auto number = [](const std::string& aPart) {
            try {
                return std::stoi(aPart);
            } catch (const std::exception&) {
                return 0;
            }
        };
        // Numbers, not text, decide: for "1.10" against "1.9" the second parts are 10 and 9,
        // giving 1, where a text comparison would put "1.10" first.
        return number(a[i]) < number(b[i]) ? -1 : 1;
    }
    return 0;
}

bool AssetMgr::JsFileExist(const std::string& aPath) { return mCurAssetList && mCurAssetList->IsAssetExist(aPath); }

std::optional<std::vector<uint8_t>> AssetMgr::LoadJsFile(const std::string& aPath) {
    // The previous module's reference goes back before the next load, which keeps the count held
    // here at one. The bytes returned earlier are the caller's own and stay valid.
    if (mJsAssetRef) AssetManager::AssetReference::Pool()->Restore(mJsAssetRef);
    mJsAssetRef = LoadAssetSync(aPath, 2);
    if (mJsAssetRef && mJsAssetRef->Errno() == AssetManager::LoadErrno::Ok) {
        // An object that is not a text asset falls through to the log as well, and the error named
        // there is then Ok.
        if (auto text = std::dynamic_pointer_cast<Engine::TextAsset>(mJsAssetRef->Asset())) return text->Bytes();
    }
    PackageLog::Fatal(Engine::Format(
        "load {0} failed. err:{1}", aPath,
        AssetManager::LoadErrnoName(mJsAssetRef ? mJsAssetRef->Errno() : AssetManager::LoadErrno::Unknown)));
    return std::nullopt;
}

void AssetMgr::GC() {
    // Before the first Init there may be no store, and the call then does nothing.
    if (RuntimeResStore()) RuntimeResStore()->RemoveUnusedAssets(0);
}

std::string AssetMgr::GetResFilePath(const std::string& aResType, const std::string& aResFileName, bool aFullPathInApk,
                                     bool& aIsHotfix) {
    // Set first, so that the flag is defined on each way out, including the one for an unknown
    // name.
    aIsHotfix = false;
    std::string hashed;
    if (!mCurAssetList || !mCurAssetList->GetResFileByName(aResType, aResFileName, hashed)) {
        PackageLog::Warn("not found " + aResFileName + " in assetList");
        return aResFileName;
    }
    std::string hotfix = ResHotfixRoot + aResType + "/" + hashed;
    std::error_code error;
    // The disk is asked on every call. The hashed name comes from the list in use, so a file in
    // the hot-fix folder is picked up only if that list names it.
    if (fs::is_regular_file(hotfix, error)) {
        aIsHotfix = true;
        return hotfix;
    }
    // For type "misc" and hashed name "ab.bin" the full form is the package root followed by
    // "misc/ab.bin"; the relative form is "misc/ab.bin" alone, as its root is empty.
    return (aFullPathInApk ? ResShippedRoot : ResShippedRootRelStream) + aResType + "/" + hashed;
}

std::string AssetMgr::GetSqliteDbPath(const std::string& aConfigName, bool& aIsHotfix) {
    // Asks for the package-relative form, unlike the misc and i18n look-ups, which ask for the
    // full path. A database found in the hot-fix folder still comes back as a full disk path.
    return GetResFilePath(ResTypeSqlite, aConfigName, false, aIsHotfix);
}

std::string AssetMgr::GetMiscResPath(const std::string& aResName, bool& aIsHotfix) {
    return GetResFilePath(ResTypeMisc, aResName, true, aIsHotfix);
}

std::string AssetMgr::GetI18NResPath(const std::string& aResName, bool& aIsHotfix) {
    return GetResFilePath(ResTypeGui_i18n, aResName, true, aIsHotfix);
}

bool AssetMgr::GetResShippedFileName(const std::string& aResType, const std::string& aResName, std::string& aFileName) {
    // Gives the listed file name alone, without a folder and without looking at the disk; false
    // while no list has been chosen.
    return mCurAssetList && mCurAssetList->GetResFileByName(aResType, aResName, aFileName);
}

void AssetMgr::ReportAssetsUsage() {
    if (!RuntimeResStore()) return;
    std::map<std::string, int> assets;
    std::map<std::string, int> bundles;
    // Fills both maps in one call. They are ordered by key, so the lines below come out sorted by
    // name and two reports are easy to compare.
    RuntimeResStore()->ReportAssetUsage(assets, bundles);
    const int64_t reserved = Engine::MemoryStats::TotalReservedMemory();
    const int64_t allocated = Engine::MemoryStats::TotalAllocatedMemory();
    PackageLog::Info("- Total Reserved memory by engine: " + std::to_string(reserved) + "Bytes");
    PackageLog::Info("- Allocated memory by engine: " + std::to_string(allocated) + "Bytes");
    PackageLog::Info(
        "- Reserved but not allocated: " + std::to_string(Engine::MemoryStats::TotalUnusedReservedMemory()) + "Bytes");
    const std::string stars(95, '*');
    PackageLog::Info(stars);
    PackageLog::Info("************************************* Loaded assets Info **************************************");
    PackageLog::Info(stars);
    PackageLog::Info("Total used assets " + std::to_string(assets.size()));
    for (auto& [key, count] : assets) PackageLog::Info(Engine::Format("Asset:{0}, RefCount:{1}", key, count));
    PackageLog::Info(stars);
    PackageLog::Info("************************************* Loaded assetbundles Info ********************************");
    PackageLog::Info(stars);
    PackageLog::Info(Engine::Format("Total used assetbundless {0}, nativeOpeningNum:{1} nativeOpenedNum:{2}",
                                    bundles.size(), AssetManager::Native::GetOpeningFileNum(),
                                    AssetManager::Native::GetOpenedFileNum()));
    for (auto& [name, count] : bundles) PackageLog::Info(Engine::Format("Bundle: {0}, RefCount:{1}", name, count));
    AssetManager::Native::PrintFileSystemState();
}

void AssetMgr::DebugLog(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    // The flag is read for each line, so switching it takes effect at once. The other three levels
    // are passed on unconditionally.
    if (EnableDebugLog) ToGameLog(Framework::Log::LogLevel::Debug, aMember, aPath, aLine, aMsg);
}
void AssetMgr::InfoLog(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    ToGameLog(Framework::Log::LogLevel::Info, aMember, aPath, aLine, aMsg);
}
void AssetMgr::WarnLog(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    ToGameLog(Framework::Log::LogLevel::Warn, aMember, aPath, aLine, aMsg);
}
void AssetMgr::FatalLog(const std::string& aMember, const std::string& aPath, int aLine, const std::string& aMsg) {
    ToGameLog(Framework::Log::LogLevel::Fatal, aMember, aPath, aLine, aMsg);
}

std::shared_ptr<Engine::Asset> AssetMgr::LoadPersistentFont(const std::string& aFontName) {
    // A name that failed to load keeps giving null, without another attempt, until
    // ClearCachedAsset. Fonts and materials have separate caches, so clearing or filling one
    // leaves the other alone.
    return mFontCache.LoadPersistentAsset(aFontName);
}

std::shared_ptr<Engine::Asset> AssetMgr::LoadPersistentMaterial(const std::string& aPath) {
    return mMatCache.LoadPersistentAsset(aPath);
}

// Returns the references to the pool, so DestroyInstance calls this before it unsets the manager.
// The next request for a name loads it afresh.
void AssetMgr::ClearCachedAsset() {
    mFontCache.ClearCachedAsset();
    mMatCache.ClearCachedAsset();
}

}  // namespace Quorvalin::Framework
