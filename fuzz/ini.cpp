// The settings file: INI text parsed into sections, then bound onto the host's settings object
// through the type registry, as start-up does with "AppSetting.ini".

#include <memory>

#include "FuzzSupport.h"
#include "HostLog.h"
#include "host/core/log/Log.h"
#include "host/core/settings/INIHelper.h"
#include "host/core/settings/IniConfig.h"
#include "host/settings/AppConfig.h"
#include "platform/engine/core/EngineLog.h"

using namespace Quorvalin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    const std::string path = Fuzz::WriteInput("AppSetting.ini", aData, aSize);
    Framework::Config::INIHelper file(path, false);
    std::string value;
    for (const auto& section : file.Sections())
        for (const auto& entry : section.ConfInfoList) file.GetValue(section.SectionName, entry.Name, value);
    // A fresh settings object each time, so that one input's values do not shape the next.
    auto config = std::make_shared<Game::AppConfig>();
    Framework::Config::IniConfig::Instance().LoadIniConfig(*config, path, false);
    // Sections named "static Log" bind onto the log itself.
    Framework::Log::ResetSettings();
    Fuzz::QuietLog();
    Fuzz::DropPendingLog();
    return 0;
}
