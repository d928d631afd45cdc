#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Engine {

/// The phone platform's bridge to its application runtime: the asset-pack service and the
/// analytics recorder. The process has one current bridge, the desktop one unless another was
/// installed. Any thread.
class PhoneBridge {
public:
    /// The platform's asset-pack service for the running application.
    class AssetPackService {
    public:
        virtual ~AssetPackService() = default;
        /// Where the file `aAssetPath` of the installed pack `aPack` lies: the path of the pack's
        /// archive, which holds the pack's files under "assets/"; nothing when the pack is not
        /// installed.
        virtual std::optional<std::string> GetAssetLocation(const std::string& aPack,
                                                            const std::string& aAssetPath) = 0;
    };

    virtual ~PhoneBridge() = default;

    /// The asset-pack service; null when the platform offers none.
    virtual std::shared_ptr<AssetPackService> AssetPacks() = 0;
    /// Sends one analytics record. Throws Engine::Error when the platform cannot take it.
    virtual void RecordAnalytics(const std::string& aEventName, const std::string& aExtend) = 0;

    /// The current bridge.
    static std::shared_ptr<PhoneBridge> Current();
    /// Makes `aBridge` current; null restores the desktop bridge.
    static void Install(std::shared_ptr<PhoneBridge> aBridge);
};

/// The desktop's bridge, described by the platform configuration (QUORVALIN_SDK_CONFIG, read at
/// each call): the member "assetPacks" maps a pack name to its archive, a zip with the pack's
/// files under "assets/" (relative to the configuration's folder), and there is no asset-pack
/// service without it; analytics records go to the configuration's record file as
/// {"kind": "analytics", "entry": "record", "args": {"eventName", "extend"}}.
class DesktopPhoneBridge : public PhoneBridge {
public:
    std::shared_ptr<AssetPackService> AssetPacks() override;
    void RecordAnalytics(const std::string& aEventName, const std::string& aExtend) override;
};

}  // namespace Engine
