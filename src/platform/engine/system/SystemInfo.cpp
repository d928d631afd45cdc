/*
 * Gathers machine facts from uname, /proc, /sys and the machine id files into one Info, filled at
 * the first call of Read and then kept until the process ends. The graphics values are separate:
 * setters store them and getters copy them out under one shared lock. The processor frequency has
 * a cache of its own, while the language is worked out from the environment at each call.
 */
#include "platform/engine/system/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace Engine {
namespace {

// An unreadable or empty file gives an empty string, which callers take as the sign to try their
// next source.
std::string ReadFirstLine(const char* aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    // Device-tree strings end with a NUL.
    while (!line.empty() && (line.back() == '\0' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
}

// The value of the first "key : value" line of /proc/cpuinfo or /proc/meminfo whose key matches.
std::string ProcValue(const char* aPath, const std::string& aKey) {
    std::ifstream in(aPath);
    std::string line;
    while (std::getline(in, line)) {
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // The key is padded in /proc/cpuinfo ("model name\t: ..."), so its tail is trimmed before
        // the comparison. Only the first colon splits the line, so a value may hold colons itself.
        std::string key = line.substr(0, colon);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        if (key != aKey) continue;
        auto start = line.find_first_not_of(" \t", colon + 1);
        // The first match ends the search even when its value is blank, so with several processors
        // the first one's entry is returned.
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

// Relies on unsigned 64-bit wrap-around in the multiplication. Reading bytes as unsigned char
// keeps those above 127 from being sign-extended into the high bits; an empty text returns the
// seed.
uint64_t Fnv1a(const std::string& aText, uint64_t aSeed) {
    uint64_t hash = aSeed;
    for (unsigned char c : aText) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

struct Info {
    std::string model, name, os, processor, uniqueId;
    int processors = 1;
    int memoryMb = 0;
};

const Info& Read() {
    // A function-local static is initialised once even when several threads arrive together. A
    // host name changed later is not seen until the process restarts.
    static const Info info = [] {
        Info i;
        utsname u{};
        const bool haveUname = ::uname(&u) == 0;
        const std::string machine = haveUname ? u.machine : "unknown";
        i.model = ReadFirstLine("/proc/device-tree/model");
        if (i.model.empty()) i.model = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
        if (i.model.empty()) i.model = machine;
        i.name = haveUname ? u.nodename : "";
        i.os = haveUname ? std::string(u.sysname) + " " + u.release + " " + u.version : "unknown";
        // hardware_concurrency may return 0 when the count is unknown; callers get at least 1.
        i.processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        i.processor = ProcValue("/proc/cpuinfo", "model name");
        if (i.processor.empty()) i.processor = ProcValue("/proc/cpuinfo", "Hardware");
        if (i.processor.empty()) i.processor = machine;
        const std::string total = ProcValue("/proc/meminfo", "MemTotal");  // "16318412 kB"
        // strtoll stops at the space before "kB": 16318412 / 1024 gives 15935, rounded down. A
        // missing entry gives 0.
        i.memoryMb = static_cast<int>(std::strtoll(total.c_str(), nullptr, 10) / 1024);
        std::string machineId = ReadFirstLine("/etc/machine-id");
        if (machineId.empty()) machineId = ReadFirstLine("/var/lib/dbus/machine-id");
        // Without a machine id file the identifier rests on these three texts, so renaming the
        // host changes it.
        if (machineId.empty()) machineId = i.name + "|" + i.model + "|" + i.processor;
        // Two 64-bit hashes, each padded to 16 digits, plus the closing NUL make 33 characters.
        char id[33];
        std::snprintf(id, sizeof id, "%016llx%016llx",
                      static_cast<unsigned long long>(Fnv1a(machineId, 14695981039346656037ull)),
                      static_cast<unsigned long long>(Fnv1a("quorvalin:" + machineId, 1469598103934665603ull)));
        i.uniqueId = id;
        return i;
    }();
    return info;
}

// Also guards the vendor, version and texture size defined further down.
std::mutex gGraphicsLock;
std::string gGraphicsName = "none";

}  // namespace

std::string SystemInfo::DeviceModel() { return Read().model; }
std::string SystemInfo::DeviceName() { return Read().name; }
std::string SystemInfo::OperatingSystem() { return Read().os; }
int SystemInfo::ProcessorCount() { return Read().processors; }
std::string SystemInfo::ProcessorType() { return Read().processor; }
int SystemInfo::SystemMemorySize() { return Read().memoryMb; }
std::string SystemInfo::DeviceUniqueIdentifier() { return Read().uniqueId; }

std::string SystemInfo::GraphicsDeviceName() {
    std::lock_guard guard(gGraphicsLock);
    return gGraphicsName;
}

void SystemInfo::GraphicsDeviceName(const std::string& aName) {
    std::lock_guard guard(gGraphicsLock);
    gGraphicsName = aName.empty() ? "none" : aName;
}

namespace {

std::string gGraphicsVendor = "none";
std::string gGraphicsVersion = "none";
int gMaxTextureSize = 0;

}  // namespace

std::string SystemInfo::DeviceType() { return "Desktop"; }

std::string SystemInfo::SystemLanguage() {
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            // The first variable that is set and not empty decides, even if its language is
            // unknown: LC_ALL=C with LANG=de_DE gives "Unknown", not "German".
            locale = value;
            break;
        }
    if (!locale) return "Unknown";
    static const std::pair<const char*, const char*> kLanguages[] = {
        {"zh", "Chinese"}, {"en", "English"},    {"ja", "Japanese"},   {"ko", "Korean"},  {"fr", "French"},
        {"de", "German"},  {"es", "Spanish"},    {"pt", "Portuguese"}, {"ru", "Russian"}, {"it", "Italian"},
        {"th", "Thai"},    {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"ar", "Arabic"},  {"tr", "Turkish"},
    };
    // Cuts off region and encoding: "pt_BR.UTF-8" becomes "pt", hence "Portuguese". The comparison
    // is case-sensitive.
    const std::string code = std::string(locale).substr(0, 2);
    for (const auto& [prefix, name] : kLanguages)
        if (code == prefix) return name;
    return "Unknown";
}

int SystemInfo::ProcessorFrequency() {
    static const int mhz = [] {
        const std::string khz = ReadFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
        // The kernel gives kHz here, so 3600000 becomes 3600. The fallback below is already in MHz
        // and loses its fraction: "2893.202" becomes 2893.
        if (!khz.empty()) return static_cast<int>(std::strtoll(khz.c_str(), nullptr, 10) / 1000);
        const std::string value = ProcValue("/proc/cpuinfo", "cpu MHz");
        return value.empty() ? 0 : static_cast<int>(std::strtod(value.c_str(), nullptr));
    }();
    return mhz;
}

std::string SystemInfo::GraphicsDeviceVendor() {
    std::lock_guard guard(gGraphicsLock);
    return gGraphicsVendor;
}

std::string SystemInfo::GraphicsDeviceVersion() {
    std::lock_guard guard(gGraphicsLock);
    return gGraphicsVersion;
}

int SystemInfo::MaxTextureSize() {
    std::lock_guard guard(gGraphicsLock);
    return gMaxTextureSize;
}

void SystemInfo::GraphicsDeviceDetails(const std::string& aVendor, const std::string& aVersion, int aMaxTextureSize) {
    // One lock hold covers the three writes, so no getter can run between them.
    std::lock_guard guard(gGraphicsLock);
    gGraphicsVendor = aVendor.empty() ? "none" : aVendor;
    gGraphicsVersion = aVersion.empty() ? "none" : aVersion;
    gMaxTextureSize = aMaxTextureSize;
}

}  // namespace Engine
