/*
 * Joins the terrain's asset handles to the references that the asset manager gives out. A load
 * strips the folder prefix from the key, asks the manager and pairs a usable result with a new
 * handle; assetRefMap then keeps the manager's reference until that handle comes back through
 * ReturnAsset. Asynchronous loads reach the same pairing through the callback built by Completion.
 * Loose files take another path: GetRealFilePath resolves the name and reports whether it is a
 * hot-fix copy, and the readers pass that flag on.
 */
#include "host/map/terrain/AssetLoaderForTerrain.h"

#include <cstring>

#include "host/assets/core/AssetMgr.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/assets/runtime/AssetReference.h"
#include "host/core/NativeLibrary.h"
#include "host/core/files/FileUtils.h"
#include "host/map/terrain/Log.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::SlgTerrain {
namespace {

// Cuts each occurrence, not just a leading one, searching from the start again after each cut:
// "Assets/Map/Assets/a.png" becomes "Map/a.png".
std::string WithoutAssetsFolder(std::string aKey) {
    static const std::string kAssets = "Assets/";
    for (size_t at = aKey.find(kAssets); at != std::string::npos; at = aKey.find(kAssets))
        aKey.erase(at, kAssets.size());
    return aKey;
}

// Lower-cases the key's tail but not the extension it is compared with, so extensions listed here
// must be in lower case; "Rock.PNG" matches ".png".
bool IsPicture(const std::string& aKey) {
    auto ends = [&](const char* aExt) {
        size_t n = std::strlen(aExt);
        if (aKey.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(aKey[aKey.size() - n + i])) != aExt[i]) return false;
        return true;
    };
    return ends(".png") || ends(".jpg") || ends(".jpeg");
}

// Bundles keep pictures as their file bytes; the terrain draws with textures.
std::shared_ptr<Engine::Object> AsTerrainAsset(const std::string& aKey, const std::shared_ptr<Engine::Asset>& aAsset) {
    auto text = std::dynamic_pointer_cast<Engine::TextAsset>(aAsset);
    if (!text || !IsPicture(aKey)) return aAsset;
    auto texture = std::make_shared<Engine::Texture2D>(1, 1);
    texture->Name(aKey);
    // Bytes that do not decode give null, which makes Pair release the held asset and report a
    // failure.
    if (!texture->LoadImage(text->Data())) return nullptr;
    return texture;
}

bool Usable(const std::shared_ptr<AssetManager::AssetReference>& aHeld) {
    return aHeld && aHeld->Errno() == AssetManager::LoadErrno::Ok && aHeld->Asset();
}

}  // namespace

std::shared_ptr<AssetLoaderForTerrain> AssetLoaderForTerrain::Instance() {
    static auto loader = std::make_shared<AssetLoaderForTerrain>();
    return loader;
}

// Takes a reference that has passed Usable, since it is read here without a null check. From here
// on it is either disposed at once or owned by the map.
std::shared_ptr<AssetReference> AssetLoaderForTerrain::Pair(
    const std::string& aKey, const std::shared_ptr<AssetManager::AssetReference>& aHeld) {
    auto asset = AsTerrainAsset(aKey, aHeld->Asset());
    if (!asset) {
        aHeld->Dispose();
        return nullptr;
    }
    auto handle = std::make_shared<AssetReference>();
    handle->Init(aKey, asset, std::static_pointer_cast<IAssetLoader>(shared_from_this()));
    // The raw pointer is only a key and does not keep the handle alive; disposing the handle
    // removes the entry. The handle owns the loader, so a shared pointer to it here would form a
    // cycle and its destructor would not run.
    assetRefMap[handle.get()] = aHeld;
    return handle;
}

std::shared_ptr<AssetReference> AssetLoaderForTerrain::LoadAssetAtPath(const std::string& aAssetKey) {
    std::string key = WithoutAssetsFolder(aAssetKey);
    auto manager = AssetManager::AssetMgr::Instance();
    if (!manager) return nullptr;
    auto held = manager->LoadAssetSync(key, 2);
    if (!Usable(held)) return nullptr;
    return Pair(key, held);
}

AssetManager::ActionAssetReference AssetLoaderForTerrain::Completion(const std::string& aKey,
                                                                     ActionAssetReference aCallback,
                                                                     bool aCallOnFailure) {
    // Held weakly so that a pending load does not keep the loader alive; if the loader is gone by
    // completion, the result counts as a failure.
    std::weak_ptr<Engine::Object> self = weak_from_this();
    return [self, aKey, aCallback = std::move(aCallback),
            aCallOnFailure](const std::shared_ptr<AssetManager::AssetReference>& aHeld) {
        auto loader = std::static_pointer_cast<AssetLoaderForTerrain>(self.lock());
        std::shared_ptr<AssetReference> handle;
        if (loader && Usable(aHeld)) handle = loader->Pair(aKey, aHeld);
        if (!handle) Log::Warn("Slg Terrain LoadAsync $" + aKey + " Fail");
        if (aCallback && (handle || aCallOnFailure)) aCallback(handle);
    };
}

void AssetLoaderForTerrain::LoadAssetAtPathAsync(const std::string& aAssetKey, ActionAssetReference aCallback) {
    const std::string key = WithoutAssetsFolder(aAssetKey);
    auto done = Completion(key, std::move(aCallback), true);
    // Without a manager the same completion runs at once with null, so the failure is still logged
    // and the callback is called before this method returns.
    if (auto manager = AssetManager::AssetMgr::Instance())
        manager->LoadAssetAsync(key, std::move(done), 2);
    else
        done(nullptr);
}

void AssetLoaderForTerrain::LoadSceneAtPathAsync(const std::string& aAssetKey, ActionAssetReference aCallback) {
    const std::string key = WithoutAssetsFolder(aAssetKey);
    auto done = Completion(key, std::move(aCallback), false);
    if (auto manager = AssetManager::AssetMgr::Instance())
        manager->LoadSceneAssetAsync(key, std::move(done), 2);
    else
        done(nullptr);
}

void AssetLoaderForTerrain::ReturnAsset(AssetReference& assetRef) {
    auto it = assetRefMap.find(&assetRef);
    if (it == assetRefMap.end()) {
        Log::Warn("not found assetReference when return asset " + assetRef.AssetKey);
        return;
    }
    // A texture made from a bundled picture belongs to its handle alone.
    if (auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(assetRef.Asset);
        texture &&
        static_cast<Engine::Object*>(texture.get()) != static_cast<Engine::Object*>(it->second->Asset().get()))
        texture->Destroy();
    // Must follow the texture check, which still reads the held asset to tell a decoded picture
    // from the bundle's own texture.
    it->second->Dispose();
    assetRefMap.erase(it);
}

// Handles still alive keep their key, so disposing one later finds no entry and ends in the
// warning of ReturnAsset.
void AssetLoaderForTerrain::ReturnAllAsset() {
    for (auto& [handle, held] : assetRefMap) held->Dispose();
    assetRefMap.clear();
}

// "terrain/a/b.bytes" becomes "a/b.bytes", while a path without a slash is kept whole. With no
// facade the shortened name itself is returned and counts as not hot-fix.
std::string AssetLoaderForTerrain::GetRealFilePath(const std::string& path, bool fullPathInApk, bool& isHotFix) {
    size_t slash = path.find('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    isHotFix = false;
    auto facade = Framework::AssetMgr::Instance();
    if (!facade) return name;
    return facade->GetResFilePath(Framework::AssetMgr::ResTypeSlgTerrain, name, fullPathInApk, isHotFix);
}

std::optional<std::string> AssetLoaderForTerrain::LoadFileContent(const std::string& path) {
    bool hotfix = false;
    std::string real = GetRealFilePath(path, true, hotfix);
    return Framework::FileUtils::LoadFile(real, !hotfix);
}

std::vector<uint8_t> AssetLoaderForTerrain::LoadFileContentBytes(const std::string& path) {
    bool hotfix = false;
    std::string real = GetRealFilePath(path, true, hotfix);
    auto bytes = Framework::FileUtils::LoadBytes(real, !hotfix);
    // An unreadable file and an empty one look the same to the caller.
    return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

std::vector<uint8_t> AssetLoaderForTerrain::LoadFileContentNativeBytes(const std::string& path, int fileSize) {
    if (fileSize <= 0) return {};
    bool hotfix = false;
    std::string real = GetRealFilePath(path, false, hotfix);
    std::vector<uint8_t> buffer(static_cast<size_t>(fileSize), 0);
    using ReadFn = int32_t(const char*, int32_t, int32_t, int32_t, uint8_t*, int32_t, int32_t);
    // Stays -1 when the binding throws, which the check after the catch turns into an empty
    // result.
    int32_t read = -1;
    try {
        // Bound on first use; if Bind throws, the static stays uninitialised and the next call
        // tries again.
        static auto* const readFile = Framework::NativeLibrary::Bind<ReadFn>("ReadFileContent");
        read = readFile(real.c_str(), 0, hotfix ? 0 : 1, 0, buffer.data(), 0, fileSize);
    } catch (const std::exception& e) {
        Log::Warn(std::string("ReadFileContent unavailable: ") + e.what());
    }
    if (read < 0) return {};
    // A short read still returns the full size: 100 bytes read of 256 give a 256-byte buffer whose
    // last 156 bytes keep their initial zeros.
    if (read < fileSize)
        Log::Warn("short file " + real + ": " + std::to_string(read) + " of " + std::to_string(fileSize) + " bytes");
    return buffer;
}

}  // namespace Quorvalin::SlgTerrain
