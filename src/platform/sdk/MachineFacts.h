#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace DesktopSdk {

/// What this machine says about itself, in the shapes the SDK answers with. Any thread.
class MachineFacts {
public:
    /// The device object: "Network", "CarrierName", "SystemVersion", "AppVersion", "PackageName",
    /// "Model", "DeviceType", "LibraryArch", "Manufacturer", "Memory" (megabytes), "CpuCount".
    static nlohmann::json DeviceInfo();
    /// {"totalMemory", "availMemory", "appMemory"} in megabytes; -1 where the system does not say.
    static nlohmann::json MemoryInfo();
    /// 32 hexadecimal digits, stable for this machine, derived from (never equal to) its machine id.
    static std::string DeviceId();
    /// The locale of the environment, e.g. {"language": "en", "country": "GB", "locale": "en_GB"}.
    static nlohmann::json LocaleInfo();
};

}  // namespace DesktopSdk
