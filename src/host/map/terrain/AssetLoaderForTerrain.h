#pragma once

#include <map>
#include <memory>

#include "host/assets/runtime/AssetReference.h"
#include "host/map/terrain/IAssetLoader.h"

namespace Quorvalin::SlgTerrain {

/// The game's terrain loader: asset keys go to the asset manager, loose terrain files are resources
/// of type "SlgTerrain" (hot-fix copy first). A bundled PNG or JPEG comes back as a 2D texture.
/// Main thread.
class AssetLoaderForTerrain : public IAssetLoader {
public:
    static inline const std::string NATIVE_DLL = "native";

    QV_PROPERTY static std::shared_ptr<AssetLoaderForTerrain> Instance();

    std::optional<std::string> LoadFileContent(const std::string& path) override;
    std::vector<uint8_t> LoadFileContentNativeBytes(const std::string& path, int fileSize) override;
    std::vector<uint8_t> LoadFileContentBytes(const std::string& path) override;
    void ReturnAsset(AssetReference& assetRef) override;
    std::shared_ptr<AssetReference> LoadAssetAtPath(const std::string& aAssetKey) override;
    void LoadAssetAtPathAsync(const std::string& aAssetKey, ActionAssetReference aCallback) override;
    /// As LoadAssetAtPathAsync for a scene; a failure is logged and the callback is not called.
    void LoadSceneAtPathAsync(const std::string& aAssetKey, ActionAssetReference aCallback);
    /// Gives back every held asset; the terrain handles are not told.
    void ReturnAllAsset();
    /// The file of `path` without its first segment, as the asset facade resolves it.
    std::string GetRealFilePath(const std::string& path, bool fullPathInApk, bool& isHotFix);

    /// Assets held for live handles.
    QV_PROPERTY int HeldCount() const { return static_cast<int>(assetRefMap.size()); }

private:
    std::shared_ptr<AssetReference> Pair(const std::string& aKey,
                                         const std::shared_ptr<AssetManager::AssetReference>& aHeld);
    /// What an asynchronous load of `aKey` calls back: the held asset paired with a terrain handle for
    /// `aCallback`; a failure is logged, and passed on as null when `aCallOnFailure`.
    AssetManager::ActionAssetReference Completion(const std::string& aKey, ActionAssetReference aCallback,
                                                  bool aCallOnFailure);

    std::map<const AssetReference*, std::shared_ptr<AssetManager::AssetReference>> assetRefMap;
};

}  // namespace Quorvalin::SlgTerrain
