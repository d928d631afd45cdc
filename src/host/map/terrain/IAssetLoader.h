#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "host/map/terrain/AssetReference.h"

namespace Quorvalin::SlgTerrain {

/// Where the terrain package reads everything it needs: texts, raw bytes and assets by key. Main thread.
class IAssetLoader : public Engine::Object {
public:
    /// The whole text of a loose file; null when it cannot be read.
    virtual std::optional<std::string> LoadFileContent(const std::string& aAssetKey) = 0;
    /// Exactly `aFileSize` bytes, zero where the file is shorter; empty on failure.
    virtual std::vector<uint8_t> LoadFileContentNativeBytes(const std::string& aAssetKey, int aFileSize) = 0;
    /// The bytes of a loose file; empty when it cannot be read.
    virtual std::vector<uint8_t> LoadFileContentBytes(const std::string& aAssetKey) = 0;
    /// Releases what the loader holds for the handle.
    virtual void ReturnAsset(AssetReference& aAssetRef) = 0;
    /// Loads at once; null on failure.
    virtual std::shared_ptr<AssetReference> LoadAssetAtPath(const std::string& aAssetKey) = 0;
    /// Loads in the background; the callback gets the handle or null, on the main thread.
    virtual void LoadAssetAtPathAsync(const std::string& aLoadAssetKey, ActionAssetReference aCallback) = 0;
};

}  // namespace Quorvalin::SlgTerrain
