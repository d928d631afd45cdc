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

std::optional<std::string> DesktopPhoneBridge::AssetPackPath(const std::string& aPack) {
    const auto config = DesktopSdk::PlatformConfig::Load();
    auto packs = config.document.find("assetPacks");
    if (packs == config.document.end() || !packs->is_object()) return std::nullopt;
    auto it = packs->find(aPack);
    if (it == packs->end() || !it->is_string()) return std::nullopt;
    fs::path folder = it->get<std::string>();
    if (folder.is_relative()) folder = fs::path(config.path).parent_path() / folder;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return std::nullopt;
    return folder.lexically_normal().string();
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
