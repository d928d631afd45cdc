#include "platform/sdk/MachineFacts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace DesktopSdk {

namespace fs = std::filesystem;

namespace {

std::string FirstLine(const fs::path& aPath) {
    std::ifstream in(aPath);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\0' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
}

/// A "Key:   1234 kB" line of a /proc file, in megabytes; -1 when absent.
long ProcKilobytesAsMegabytes(const char* aFile, const std::string& aKey) {
    std::ifstream in(aFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, aKey.size(), aKey) != 0 || line.size() <= aKey.size() || line[aKey.size()] != ':') continue;
        return std::strtol(line.c_str() + aKey.size() + 1, nullptr, 10) / 1024;
    }
    return -1;
}

/// "wifi" when a wireless interface is up, "ethernet" for another interface that is up, else "none".
std::string NetworkKind() {
    std::string kind = "none";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/sys/class/net", error)) {
        const auto name = entry.path().filename().string();
        if (name == "lo" || FirstLine(entry.path() / "operstate") != "up") continue;
        if (fs::exists(entry.path() / "wireless", error)) return "wifi";
        kind = "ethernet";
    }
    return kind;
}

std::string Model(const utsname& aSystem) {
    for (const char* path : {"/sys/firmware/devicetree/base/model", "/sys/class/dmi/id/product_name"})
        if (auto model = FirstLine(path); !model.empty()) return model;
    return aSystem.machine;
}

uint64_t Fnv1a(const std::string& aText, uint64_t aHash) {
    for (unsigned char c : aText) aHash = (aHash ^ c) * 1099511628211ull;
    return aHash;
}

}  // namespace

nlohmann::json MachineFacts::DeviceInfo() {
    utsname system{};
    uname(&system);
    const auto vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
    return {
        {"Network", NetworkKind()},
        {"CarrierName", ""},
        {"SystemVersion", std::string(system.sysname) + " " + system.release},
        {"AppVersion", ""},
        {"PackageName", ""},
        {"Model", Model(system)},
        {"DeviceType", "desktop"},
        {"LibraryArch", system.machine},
        {"Manufacturer", vendor},
        {"Memory", ProcKilobytesAsMegabytes("/proc/meminfo", "MemTotal")},
        {"CpuCount", static_cast<int>(std::thread::hardware_concurrency())},
    };
}

nlohmann::json MachineFacts::MemoryInfo() {
    return {
        {"totalMemory", ProcKilobytesAsMegabytes("/proc/meminfo", "MemTotal")},
        {"availMemory", ProcKilobytesAsMegabytes("/proc/meminfo", "MemAvailable")},
        {"appMemory", ProcKilobytesAsMegabytes("/proc/self/status", "VmRSS")},
    };
}

std::string MachineFacts::DeviceId() {
    auto seed = FirstLine("/etc/machine-id");
    if (seed.empty()) {
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        seed = host;
    }
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx",
                  static_cast<unsigned long long>(Fnv1a("platform-sdk:" + seed, 14695981039346656037ull)),
                  static_cast<unsigned long long>(Fnv1a(seed + ":device", 1469598103934665603ull)));
    return text;
}

nlohmann::json MachineFacts::LocaleInfo() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            locale = value;
            break;
        }
    if (auto dot = locale.find_first_of(".@"); dot != std::string::npos) locale.resize(dot);
    if (locale.empty() || locale == "C" || locale == "POSIX") locale = "en_US";
    const auto cut = locale.find('_');
    return {{"locale", locale},
            {"language", locale.substr(0, cut)},
            {"country", cut == std::string::npos ? "" : locale.substr(cut + 1)}};
}

}  // namespace DesktopSdk
