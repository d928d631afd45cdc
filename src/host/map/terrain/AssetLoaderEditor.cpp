/*
 * Stands in where no real loader exists: each load logs a warning with the key and gives back an
 * empty result, which callers must treat as failure. It keeps no state, so one shared instance is
 * enough, and a returned handle is merely logged.
 */
#include "host/map/terrain/AssetLoaderEditor.h"

#include "host/map/terrain/Log.h"

namespace Quorvalin::SlgTerrain {

std::shared_ptr<AssetLoaderEditor> AssetLoaderEditor::instance() {
    static auto loader = std::make_shared<AssetLoaderEditor>();
    return loader;
}

std::optional<std::string> AssetLoaderEditor::LoadFileContent(const std::string& aAssetKey) {
    Log::Warn("load " + aAssetKey + " failed. only support load file on editor ");
    return std::nullopt;
}

std::vector<uint8_t> AssetLoaderEditor::LoadFileContentNativeBytes(const std::string& aAssetKey, int) {
    // Called for its warning alone; the requested size plays no part, so the result is empty
    // rather than zero-filled.
    LoadFileContentBytes(aAssetKey);
    return {};
}

std::vector<uint8_t> AssetLoaderEditor::LoadFileContentBytes(const std::string& aAssetKey) {
    Log::Warn("load " + aAssetKey + " failed. only support load file on editor ");
    return {};
}

void AssetLoaderEditor::ReturnAsset(AssetReference& aAssetRef) { Log::Debug("Return Asset:" + aAssetRef.AssetKey); }

std::shared_ptr<AssetReference> AssetLoaderEditor::LoadAssetAtPath(const std::string& aAssetKey) {
    Log::Warn("load " + aAssetKey + " failed. only support load asset on editor ");
    return nullptr;
}

void AssetLoaderEditor::LoadAssetAtPathAsync(const std::string& aLoadAssetKey, ActionAssetReference aCallback) {
    Log::Warn("load " + aLoadAssetKey + " failed. only support load asset on editor ");
    // Runs before this method returns, so the caller must be ready for it by then.
    if (aCallback) aCallback(nullptr);
}

}  // namespace Quorvalin::SlgTerrain
