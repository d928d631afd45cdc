#include "host/app/App.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <mutex>
#include <sstream>
#include <typeinfo>

#include "base/Error.h"
#include "host/app/JsGlobalState.h"
#include "host/app/Shortcuts.h"
#include "host/app/Velkor.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/core/Native.h"
#include "host/core/files/FileUtils.h"
#include "host/core/frame/Timer.h"
#include "host/core/log/Log.h"
#include "host/devtools/console/UtilsConsole.h"
#include "host/map/control/InputControl.h"
#include "host/net/NetworkMgr.h"
#include "host/net/NetworkUtil.h"
#include "host/presentation/AudioMgr.h"
#include "host/presentation/timeline/CustomTimelineEvent.h"
#include "host/services/Platform.h"
#include "host/services/PlatformWrap.h"
#include "host/services/SDKLoom.h"
#include "host/settings/AppConfig.h"
#include "host/ui/GuiMgr.h"
#include "platform/engine/bundle/AssetBundle.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/system/MemoryStats.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/Time.h"
#include "platform/script/ScriptEnvironment.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/package/FontManager.h"
#include "platform/toolkit/package/UIPackage.h"

namespace Quorvalin::Game {

using Framework::Log;
using Framework::JsIntegration::ActionVoid;
using Framework::JsIntegration::JsGlobalState;
using SDK::LaunchTag;
using SDK::PlatformWrap;

const std::string App::MainSceneName = "Main";
const std::string App::LoginSceneName = "Launch";
std::shared_ptr<App> App::Instance;

namespace {

std::terminate_handler gPreviousTerminate = nullptr;

void OnTerminate() {
    App::OnUnhandledException("terminate", std::current_exception());
    Log::FlushToFile();
    if (gPreviousTerminate) gPreviousTerminate();
    std::abort();
}

std::string TypeName(const std::type_info& aType) {
    int status = 0;
    char* name = abi::__cxa_demangle(aType.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : aType.name();
    std::free(name);
    return text;
}

std::string LocalNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream text;
    text << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return text.str();
}

using Assets = Framework::AssetMgr;

/// Calls a script callback through a copy: a reset from inside it clears the field it came from.
template <class D, class... A>
void RunCallback(const D& aCallback, A... aArgs) {
    if (const D callback = aCallback) callback(aArgs...);
}

}  // namespace

// ---- Start-up ----

void App::OnCreated() {
    PlatformWrap::SendLaunchTag(LaunchTag::EngineAwake);
    LaunchStartTime = Engine::Time::RealTimeSinceStartup();
    if (!Instance || Instance->IsDestroyed()) {
        Engine::Application::TargetFrameRate(3000);
        Owner()->KeepOnSceneLoad(true);
        Instance = std::static_pointer_cast<App>(shared_from_this());
    }
    static std::once_flag processHooks;
    std::call_once(processHooks, [] {
        gPreviousTerminate = std::set_terminate(OnTerminate);
        // Error reports go to the platform SDK's log call, stamped with the hot-fix version in use.
        Log::SetReportSink([](const std::string& aJson) { Platform::sendLog(aJson); });
        Log::SetScriptVersionSource(&Assets::CurrentHotfixVersion);
        // Uploads and reports to the log server go out as engine web requests.
        Log::SetHttpPost(&Framework::Net::NetworkUtil::PostForLog);
        // The native library's own messages join the host log once InitNativeLog runs.
        Log::SetNativeLogEntry(
            [](Log::NativeLogFunc aFunc, int32_t aLevel) { Framework::Native::InitCLog(aFunc, aLevel); });
        // The sound manager finds the sound initializer on the application's object.
        Shared::AudioMgr::SetAppObjectSource([] { return Instance ? Instance->Owner() : nullptr; });
        // A timeline's completion signal reaches the scripts through the live application.
        CustomTimelineEvent::SetNotifySink([] {
            if (Instance) Instance->TsNotify();
        });
    });
    Engine::Application::OnLowMemory.Add(ActionVoid::Bind(this, &App::MemoryWarningReceived));
    // The screen's sleep time-out belongs to the phone's window; the desktop has none to set.
}

void App::OnEnabled() {
    // A scene description places its objects after their creation step: keep the object again once placed.
    if (Instance.get() == this) Owner()->KeepOnSceneLoad(true);
}

void App::OnFirstFrame() {
    PlatformWrap::SendLaunchTag(LaunchTag::EngineStart);
    mStartStage = StartStage::Scheduled;
    std::weak_ptr<App> self = std::static_pointer_cast<App>(shared_from_this());
    Framework::Timer::Execute(
        [self] {
            if (auto app = self.lock(); app && !app->IsDestroyed()) app->DelayStart();
        },
        Engine::Time::FixedDeltaTime(), 1, false, 1);
}

// The map input asks this whether a touch began on the UI: the toolkit's stage knows.
void App::InstallMapTouchTest() {
    SlgTerrain::InputControl::mTouchUi = [] { return Toolkit::Stage::TouchOnUI(); };
}

void App::DelayStart() {
    mStartStage = StartStage::Begun;
    PlatformWrap::SendLaunchTag(LaunchTag::EngineDelayStart);
    Assets::InitOnLaunch();
    AppConfig::InitOnLaunch();
    Assets::Instance()->Init();
    PlatformWrap::SendLaunchTag(LaunchTag::AssetMgrInitEnd);
    AppConfig::Instance().Load();
    Log::InitNativeLog();
    const auto& version = *AppConfig::Instance().VersionInfo();
    Log::Info("App Start. AppVersion:{0} ConfVersion:{1} debugHost:{2}, debugBuild:{3}", version.AppVersion(),
              version.ConfVersion(), false, Engine::Application::IsDebugBuild());
    InitUtilsConsole(false);
    const auto& gui = *AppConfig::Instance().GuiConfig();
    Framework::GuiMgr::InitOnLaunch(gui.UIPathForEditor, gui.UseBundle);
    InstallMapTouchTest();
    PlatformWrap::SendLaunchTag(LaunchTag::GuiInitEnd);
    Log::InitSendLoop();
    SDKLoom::Initialize();
    Initialize();
}

void App::Initialize() {
    Log::Info("App.Initialize");
    Tools::Shortcuts::AddCommonShortcuts();
    Engine::Time::TimeScale(1);
    Engine::Application::TargetFrameRate(AppConfig::Instance().StartConf()->TargetFramerate());
    Framework::Net::NetworkMgr::Instance().Init();
    Log::CleanLogFile();
    PlatformWrap::SendLaunchTag(LaunchTag::JSInitStart);
    JsGlobalState::Instance().Init();
}

void App::InitDebugEnv() { Velkor::Init(AppConfig::Instance().UtilsConf()->VelkorPort()); }

// ---- Frame hand-off, pause, low memory ----

void App::OnFrame() {
    RunCallback(TsAppUpdate);
    Platform::tickLoop();
}

void App::OnPhysicsStep() { RunCallback(TsAppFixedUpdate); }

void App::OnLateFrame() { RunCallback(TsAppLateUpdate); }

void App::OnPause(bool aPause) {
    if (aPause) {
        Log::Info("Application will parse");
        PlatformWrap::OnPause();
    } else {
        Log::Info("Application resumed");
        Log::WriteInNewFile();
    }
    RunCallback(TsAppPause, aPause);
}

void App::InitUtilsConsole(bool aForceEnable) {
    if (!aForceEnable && !AppConfig::Instance().StartConf()->EnableConsole()) return;
    if (auto console = Tools::UtilsConsole::Instance; console && !console->IsDestroyed()) return;
    Tools::UtilsConsole::Init([] {}, false);
}

void App::MemoryWarningReceived() { RunCallback(TsMemoryWarning); }

void App::LockInput(bool) {}

bool App::IsLockedInput() const { return false; }

void App::RegisterTsEventNotify(const ActionVoid& notify) { TsEventNotify += notify; }

void App::UnRegisterTsEventNotify(const ActionVoid& notify) {
    if (TsEventNotify) TsEventNotify -= notify;
}

void App::TsNotify() { RunCallback(TsEventNotify); }

// ---- Quit and reset ----

void App::OnQuit() {
    Log::Info("OnAppQuit");
    ResetEnv();
    // Threads of the platform services end with the application, also when a probe or a download
    // is under way.
    Platform::StopServices();
}

void App::OnDestroyed() {
    Log::Info("OnAppDestroy");
    ResetEnv();
    Engine::Application::OnLowMemory.Remove(ActionVoid::Bind(this, &App::MemoryWarningReceived));
    if (Instance.get() == this) Instance.reset();
}

void App::ResetEnv() {
    const auto assets = Assets::Instance();
    if (assets) assets->PrepareResetSync();
    // The scripts' teardown must not stop the host's: what it throws is logged and the reset goes on.
    try {
        RunCallback(TsAppDestroy);
    } catch (const std::exception& e) {
        Log::Fatal("TsAppDestroy failed: {0}", e.what());
    }
    Tools::UtilsConsole::RemoveAllShortcut();
    Toolkit::UIPackage::RemoveAllPackages();
    Toolkit::FontManager::Clear();
    Framework::GuiMgr::Reset();
    // The screens of the scripts go with them; the loaders' callbacks are gone by now, so their
    // disposal calls no script.
    Toolkit::Stage::RemoveScreens();
    if (assets) assets->ResetSync();
    Engine::AssetBundle::UnloadAllAssetBundles(true);  // also those the scripts opened themselves
    Framework::Timer::Clear();
    PlatformWrap::Reset();
    Framework::Net::NetworkMgr::Instance().Shutdown();
    ClearTsDelegate();
    Framework::Native::Release();
    JsGlobalState::Instance().Destroy();
}

void App::ClearTsDelegate() {
    TsAppUpdate = nullptr;
    TsAppFixedUpdate = nullptr;
    TsAppLateUpdate = nullptr;
    TsAppDestroy = nullptr;
    TsAppPause = nullptr;
    TsMemoryWarning = nullptr;
    TsEventNotify = nullptr;
}

void App::ResetAndCollect() {
    ResetEnv();
    // The full collection: the scripts' heap, then the pages the old game's native memory freed.
    Engine::ScriptEnvironment::CollectGarbage();
    Engine::MemoryStats::ReleaseFreeMemory();
    mWaitForReset = false;
}

void App::ReStart() {
    LaunchStartTime = Engine::Time::RealTimeSinceStartup();
    // Asked before the start-up got as far as the asset facade: the first frame still schedules the
    // delayed stage, or, once the reset has cleared its timer (or it failed early), it runs now.
    if (mStartStage == StartStage::Created) return;
    if (!Assets::Instance()) {
        DelayStart();
        return;
    }
    Assets::Instance()->Init();
    AppConfig::Instance().Load();
    Engine::SceneManager::LoadScene(MainSceneName, true);
    Initialize();
}

void App::ResetToLaunch() {
    Log::Info("ResetToLaunch");
    ResetAndCollect();
    ReStart();
}

void App::ResetAndCleanToLaunch(const std::string& aDir) {
    Log::Info("ResetAndCleanToLaunch");
    ResetAndCollect();
    Framework::FileUtils::DeleteDir(aDir);
    ReStart();
}

void App::ResetToEmpty() {
    Log::Info("ResetToEmpty");
    ResetAndCollect();
    Engine::SceneManager::LoadScene(MainSceneName, true);
    Tools::Shortcuts::AddCommonShortcuts();
}

void App::ResetToLaunchDelayed() {
    Log::Info("ResetToLaunchDelayed");
    ScheduleDelayedReset(ActionVoid::Bind(this, &App::ResetToLaunch));
}

void App::ResetAndCleanToLaunchDelayed(const std::string& aDir) {
    Log::Info("ResetAndCleanToLaunchDelayed");
    ScheduleDelayedReset([this, aDir] { ResetAndCleanToLaunch(aDir); });
}

void App::ScheduleDelayedReset(ActionVoid aReset) {
    if (mWaitForReset) return;
    mWaitForReset = true;
    // A routine of this component: the reset runs next frame, outside any script callback.
    if (CallNextFrame(aReset) == 0) mWaitForReset = false;
}

// ---- Unhandled exceptions ----

void App::OnUnhandledException(const std::string& aSender, const std::exception_ptr& aError) {
    Log::Fatal("Unhandled exception from: " + aSender + ":\n" + GetExceptionMsg(aError));
}

std::string App::GetExceptionMsg(const std::exception_ptr& aError) {
    if (!aError) return "null exception.";
    std::string type;
    std::string message;
    std::string stack;
    try {
        std::rethrow_exception(aError);
    } catch (const Engine::Error& e) {
        type = TypeName(typeid(e));
        message = e.what();
        stack = e.StackTrace();
    } catch (const std::exception& e) {
        type = TypeName(typeid(e));
        message = e.what();
        stack = Engine::StackTraceOf(aError);
    } catch (...) {
        return "null exception.";  // not an exception object
    }
    return "Exception Begin\n[Time]:" + LocalNow() + "\n[Type]:" + type + "\n[Message]:" + message +
           "\n[StackTrace]:" + stack + "\nException End\n";
}

}  // namespace Quorvalin::Game
