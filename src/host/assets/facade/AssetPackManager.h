#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "platform/sdk/phone/PhoneBridge.h"

namespace Quorvalin::Game {

/// The phone platform's asset-pack service, asked where an asset pack lies. App Bundle packages keep
/// their files in the pack "respack"; the asset facade finds it through this at launch. Main thread.
class AssetPackManager : public Engine::Object {
public:
    /// Takes the platform's asset-pack service. Throws Engine::Error "Play Core returned null
    /// AssetPackManager" when the platform has none.
    AssetPackManager();
    ~AssetPackManager() override;

    /// The path of the archive that holds `assetPath` of the pack `assetPackName` (its files under
    /// "assets/"); null when the pack is not installed or the service was disposed.
    std::optional<std::string> GetAssetLocation(const std::string& assetPackName, const std::string& assetPath);
    /// Lets the service go; later questions answer null.
    void Dispose();

private:
    // The platform's service, held until Dispose.
    std::shared_ptr<Engine::PhoneBridge::AssetPackService> _javaAssetPackManager;
};

}  // namespace Quorvalin::Game
