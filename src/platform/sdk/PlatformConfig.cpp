#include "platform/sdk/PlatformConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace DesktopSdk {

namespace fs = std::filesystem;

std::string AsText(const nlohmann::json& aValue) {
    if (aValue.is_string()) return aValue.get<std::string>();
    return aValue.dump();
}

PlatformConfig PlatformConfig::Load() {
    PlatformConfig config;
    const char* named = std::getenv("QUORVALIN_SDK_CONFIG");
    if (!named || !*named) return config;
    const fs::path path(named);
    config.path = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        config.problem = "cannot read " + path.string();
        return config;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        config.problem = path.string() + " is not a JSON object";
    } else {
        config.document = std::move(document);
    }
    fs::path records = "sdk-records.jsonl";
    if (auto it = config.document.find("recordFile"); it != config.document.end() && it->is_string())
        records = it->get<std::string>();
    config.recordFile = records.is_absolute() ? records.string() : (path.parent_path() / records).string();
    return config;
}

std::string PlatformConfig::Text(const std::string& aKey, const std::string& aFallback) const {
    auto it = document.find(aKey);
    if (it == document.end() || it->is_null()) return aFallback;
    return AsText(*it);
}

std::string PlatformConfig::Text(const std::string& aGroup, const std::string& aKey,
                                 const std::string& aFallback) const {
    auto group = document.find(aGroup);
    if (group == document.end() || !group->is_object()) return aFallback;
    auto it = group->find(aKey);
    if (it == group->end() || it->is_null()) return aFallback;
    return AsText(*it);
}

}  // namespace DesktopSdk
