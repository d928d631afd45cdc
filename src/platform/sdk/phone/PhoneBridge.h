#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Engine {

/// The phone platform's bridge to its application runtime: installed asset packs and the
/// analytics recorder. The process has one current bridge, the desktop one unless another was
/// installed. Any thread.
class PhoneBridge {
public:
    virtual ~PhoneBridge() = default;

    /// The folder holding the files of the installed asset pack `aPack` ("respack"), or nothing
    /// when the platform has no such pack.
    virtual std::optional<std::string> AssetPackPath(const std::string& aPack) = 0;
    /// Sends one analytics record. Throws Engine::Error when the platform cannot take it.
    virtual void RecordAnalytics(const std::string& aEventName, const std::string& aExtend) = 0;

    /// The current bridge.
    static std::shared_ptr<PhoneBridge> Current();
    /// Makes `aBridge` current; null restores the desktop bridge.
    static void Install(std::shared_ptr<PhoneBridge> aBridge);
};

/// The desktop's bridge, described by the platform configuration (QUORVALIN_SDK_CONFIG, read at
/// each call): the member "assetPacks" maps a pack name to its folder (relative to the
/// configuration's folder), and analytics records go to the configuration's record file as
/// {"kind": "analytics", "entry": "record", "args": {"eventName", "extend"}}.
class DesktopPhoneBridge : public PhoneBridge {
public:
    std::optional<std::string> AssetPackPath(const std::string& aPack) override;
    void RecordAnalytics(const std::string& aEventName, const std::string& aExtend) override;
};

}  // namespace Engine
