/*
 * Forwards pack path lookups to the phone bridge's asset-pack service, which is taken once at
 * construction and kept until Dispose.
 */
#include "host/assets/facade/AssetPackManager.h"

#include "base/Error.h"

namespace Quorvalin::Game {

AssetPackManager::AssetPackManager() {
    _javaAssetPackManager = Engine::PhoneBridge::Current()->AssetPacks();
    // After this check an empty pointer can only mean that Dispose has run, which GetAssetLocation
    // answers with null.
    if (!_javaAssetPackManager) throw Engine::Error("Play Core returned null AssetPackManager");
}

AssetPackManager::~AssetPackManager() { Dispose(); }

std::optional<std::string> AssetPackManager::GetAssetLocation(const std::string& assetPackName,
                                                              const std::string& assetPath) {
    if (!_javaAssetPackManager) return std::nullopt;
    return _javaAssetPackManager->GetAssetLocation(assetPackName, assetPath);
}

void AssetPackManager::Dispose() { _javaAssetPackManager.reset(); }

}  // namespace Quorvalin::Game
