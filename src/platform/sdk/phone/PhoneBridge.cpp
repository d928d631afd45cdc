#include "platform/sdk/phone/PhoneBridge.h"

#include <atomic>
#include <filesystem>

#include "base/Error.h"
#include "platform/sdk/PlatformConfig.h"
#include "platform/sdk/RecordFile.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

std::atomic<std::shared_ptr<PhoneBridge>>& Installed() {
    static std::atomic<std::shared_ptr<PhoneBridge>> installed;
    return installed;
}

}  // namespace

std::shared_ptr<PhoneBridge> PhoneBridge::Current() {
    if (auto bridge = Installed().load()) return bridge;
    static const auto desktop = std::make_shared<DesktopPhoneBridge>();
    return desktop;
}

void PhoneBridge::Install(std::shared_ptr<PhoneBridge> aBridge) { Installed().store(std::move(aBridge)); }

namespace {

/// The packs that the configuration names, as it stood when the service was made.
class DesktopAssetPacks : public PhoneBridge::AssetPackService {
public:
    DesktopAssetPacks(nlohmann::json aPacks, fs::path aFolder)
        : mPacks(std::move(aPacks)), mFolder(std::move(aFolder)) {}

    std::optional<std::string> GetAssetLocation(const std::string& aPack, const std::string&) override {
        auto it = mPacks.find(aPack);
        if (it == mPacks.end() || !it->is_string()) return std::nullopt;
        fs::path archive = it->get<std::string>();
        if (archive.is_relative()) archive = mFolder / archive;
        std::error_code error;
        if (!fs::is_regular_file(archive, error)) return std::nullopt;
        return archive.lexically_normal().string();
    }

private:
    nlohmann::json mPacks;
    fs::path mFolder;
};

}  // namespace

std::shared_ptr<PhoneBridge::AssetPackService> DesktopPhoneBridge::AssetPacks() {
    const auto config = DesktopSdk::PlatformConfig::Load();
    auto packs = config.document.find("assetPacks");
    if (packs == config.document.end() || !packs->is_object()) return nullptr;
    return std::make_shared<DesktopAssetPacks>(*packs, fs::path(config.path).parent_path());
}

void DesktopPhoneBridge::RecordAnalytics(const std::string& aEventName, const std::string& aExtend) {
    const auto config = DesktopSdk::PlatformConfig::Load();
    if (config.recordFile.empty())
        throw Error("no analytics recorder: QUORVALIN_SDK_CONFIG names no platform configuration");
    const DesktopSdk::RecordFile file(config.recordFile);
    if (!file.Append(
            {{"kind", "analytics"}, {"entry", "record"}, {"args", {{"eventName", aEventName}, {"extend", aExtend}}}}))
        throw Error("cannot write the analytics record to " + config.recordFile);
}

}  // namespace Engine
