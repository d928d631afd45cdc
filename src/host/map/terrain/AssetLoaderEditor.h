#pragma once

#include <memory>

#include "host/map/terrain/IAssetLoader.h"

namespace Quorvalin::SlgTerrain {

/// The loader used when the game installed none: outside the editor every load fails with a warning.
class AssetLoaderEditor : public IAssetLoader {
public:
    QV_PROPERTY static std::shared_ptr<AssetLoaderEditor> instance();

    std::optional<std::string> LoadFileContent(const std::string& aAssetKey) override;
    std::vector<uint8_t> LoadFileContentNativeBytes(const std::string& aAssetKey, int aFileSize) override;
    std::vector<uint8_t> LoadFileContentBytes(const std::string& aAssetKey) override;
    void ReturnAsset(AssetReference& aAssetRef) override;
    std::shared_ptr<AssetReference> LoadAssetAtPath(const std::string& aAssetKey) override;
    void LoadAssetAtPathAsync(const std::string& aLoadAssetKey, ActionAssetReference aCallback) override;
};

}  // namespace Quorvalin::SlgTerrain
