/*
 * Fills the developer console with the game's buttons and holds the handlers behind them.
 * AddCommonShortcuts first adds the buttons that each build gets, stops there for a release build,
 * and otherwise adds the rest and the ping line of the profiler view. The handlers run later, on a
 * press, so they look up the console, the application and the asset facade again at that time and
 * do nothing when these are gone.
 */
#include "host/app/Shortcuts.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "host/app/App.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/core/log/Log.h"
#include "host/devtools/console/ShortcutsPreset.h"
#include "host/devtools/console/UtilsConsole.h"
#include "host/devtools/profiler/ProfilerViewer.h"
#include "host/net/NetConnection.h"
#include "host/net/NetworkMgr.h"
#include "host/settings/AppConfig.h"
#include "host/settings/VersionInfo.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/canvas/controls/Button.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Time.h"
#include "platform/script/ScriptEnvironment.h"

namespace Quorvalin::Tools {

using Engine::Button;
using Framework::Log;

namespace {

using Action = UtilsConsole::ActionStringButton;

// Calls a member of the running application, or does nothing when there is none or it is already
// destroyed. The local copy of the pointer keeps the object alive during the call, even if the
// member replaces App::Instance.
void WithApp(void (Game::App::*aMember)()) {
    if (auto app = Game::App::Instance; app && !app->IsDestroyed()) (app.get()->*aMember)();
}

/// "Ping:<ms>ms" for the default connection, pinging it at most once every 5 seconds of unscaled
/// time; the empty text without a connection.
ProfilerViewer::FuncCustomProfilerData PingLine() {
    // Shared, so that copies of the returned function keep one common ping time. The start value
    // lies far in the past: at time 0 the difference is 10000, more than 5, so the first call with
    // a connection pings at once.
    auto lastPing = std::make_shared<double>(-10000);
    return [lastPing]() -> std::string {
        auto connection = Framework::Net::NetworkMgr::Instance().GetDefaultConnection();
        if (!connection) return {};
        const double now = Engine::Time::UnscaledTime();
        // The comparison is strict: after a ping at 12.0 the next one goes out at the first call
        // later than 17.0. Calls in between just show the connection's present value.
        if (now - *lastPing > 5) {
            connection->Ping();
            *lastPing = now;
        }
        // Rounds down to whole milliseconds, so 41.9 is shown as "Ping:41ms".
        return fmt::format("Ping:{}ms", static_cast<int64_t>(std::floor(connection->PingValue())));
    };
}

}  // namespace

void Shortcuts::AddCommonShortcuts() {
    auto console = UtilsConsole::Instance;
    if (!console || console->IsDestroyed()) return;
    const Engine::Color system = UtilsConsole::SystemColor();

    // The time scale goes back to 1 before the reset is asked for, so a game that was paused or
    // slowed does not carry that scale into the new start.
    UtilsConsole::AddShortcut("RESET", Action([](std::string, std::shared_ptr<Button>) {
                                  Engine::Time::TimeScale(1);
                                  WithApp(&Game::App::ResetToLaunchDelayed);
                              }),
                              system, true, false);
    ShortcutsPreset::AddShortcutLogEnable("LogEnable");
    UtilsConsole::AddShortcut("LogLevel", Action(&Shortcuts::ChangeLogLevel), system, false, true);
    UtilsConsole::AddShortcut("UploadLog", Action(&Shortcuts::UploadLogFile), UtilsConsole::ToggleEnableColor(), false,
                              false);

    // Buttons above this line exist in release builds too; those below do not. Missing version
    // information counts as not a release, so the full set is added then.
    if (const auto version = Game::AppConfig::Instance().VersionInfo(); version && version->IsRelease()) return;

    UtilsConsole::AddShortcut("忽略错误\n继续执行", Action(&Shortcuts::ResumeExecution), system, true, false);
    // The collection runs after the application has handled the warning, so script objects that it
    // let go of there can be reclaimed in the same press.
    UtilsConsole::AddShortcut("MemoryWarning", Action([](std::string, std::shared_ptr<Button>) {
                                  WithApp(&Game::App::MemoryWarningReceived);
                                  Engine::ScriptEnvironment::CollectGarbage();
                              }),
                              Engine::Color(1, 0.92156863f, 0.015686275f, 1), false, false);
    UtilsConsole::AddShortcut("关闭控制台", Action([](std::string, std::shared_ptr<Button>) {
                                  // Reads the instance at the press instead of capturing
                                  // `console`, which would keep an old console alive through its
                                  // own button.
                                  if (auto live = UtilsConsole::Instance) live->Toggle(false);
                              }),
                              system, true, false);
    UtilsConsole::AddShortcut("Clear Log", Action([](std::string, std::shared_ptr<Button>) {
                                  if (auto live = UtilsConsole::Instance) live->ClearLog();
                              }),
                              false, false);
    UtilsConsole::AddShortcut("资源使用统计", Action([](std::string, std::shared_ptr<Button>) {
                                  if (auto assets = Framework::AssetMgr::Instance()) assets->ReportAssetsUsage();
                              }),
                              false, false);
    ShortcutsPreset::AddShortcutLogSystemInfo("SystemInfo");
    ShortcutsPreset::AddShortcutProfileView("ProfileView");
    ShortcutsPreset::AddShortcutProfileRecordToFile("RecordProfile", Log::LogPath() + "/profiler.txt");
    ShortcutsPreset::AddShortcutHeapDump(Log::LogPath(), true);
    UtilsConsole::AddShortcut("EMPTY", Action([](std::string, std::shared_ptr<Button>) {
                                  Engine::Time::TimeScale(1);
                                  WithApp(&Game::App::ResetToEmpty);
                              }),
                              system, true, false);

    // The profiler view is optional; without it there is nowhere to show the ping line, and the
    // shortcuts work all the same.
    if (auto live = UtilsConsole::Instance; live && live->profilerViewer)
        live->profilerViewer->CustomProfilerData = PingLine();
}

// Reads the text as a number first and as a name second, and leaves before touching the log when
// neither fits. The log is changed before the button is looked at, so a call without a button
// still sets the level.
void Shortcuts::ChangeLogLevel(const std::string& aPara, const std::shared_ptr<Button>& aButton) {
    static const char* const kNames[] = {"Debug", "Info", "Warn", "Fatal"};
    int level = -1;
    int number = 0;
    const char* end = aPara.data() + aPara.size();
    // The number must take up the whole text. "2" gives level 2, "Warn"; "2x" stops before the
    // end, is then tried as a name, matches none and changes nothing.
    if (auto [ptr, error] = std::from_chars(aPara.data(), end, number);
        error == std::errc() && ptr == end && !aPara.empty()) {
        // A proper number outside the range ends here and is not tried as a name. This also keeps
        // `level` a valid index into kNames below.
        if (number < 0 || number > 3) return;
        level = number;
    } else {
        // Names must match exactly, including case: "Warn" gives 2, while "warn" leaves `level` at
        // -1.
        for (int i = 0; i < 4; ++i)
            if (aPara == kNames[i]) level = i;
        if (level < 0) return;
    }
    Log::OutputLevel(static_cast<Log::LogLevel>(level));
    Log::OutputToConsole(true);
    if (!aButton) return;
    auto texts = aButton->Owner()->GetAllInChildren<Engine::Text>(true);
    if (!texts.empty()) texts.front()->Value(fmt::format("LogLevel:{}", kNames[level]));
}

void Shortcuts::UploadLogFile(const std::string&, const std::shared_ptr<Button>& aButton) {
    if (aButton) UtilsConsole::ColorByState(*aButton, false);
    // The upload may outlast the button, so the callback holds it weakly. It then checks both that
    // the object still exists and that it was not destroyed in the scene. The colour comes back
    // whatever result the upload reports.
    std::weak_ptr<Button> button = aButton;
    Log::UploadLogFile(
        [button](bool) {
            if (auto live = button.lock(); live && !live->IsDestroyed()) UtilsConsole::ColorByState(*live, true);
        },
        false);
}

// Undoes a stopped or changed time scale. The parameters are unused and serve to match the
// console's action type.
void Shortcuts::ResumeExecution(const std::string&, const std::shared_ptr<Button>&) { Engine::Time::TimeScale(1); }

}  // namespace Quorvalin::Tools
