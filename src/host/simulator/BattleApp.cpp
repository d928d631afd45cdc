/*
 * Runs the battle simulator from start to teardown. NotifyBattleStart stores the tool's callbacks,
 * then either starts the scripts again on the live component or loads the starter scene, whose
 * component starts them shortly after its first frame. StopBattle and OnQuit both go through
 * Reset, which lets the scripts say goodbye before their environment is destroyed. The static
 * fields are shared by all of this and outlive a single component.
 */
#include "host/simulator/BattleApp.h"

#include <dlfcn.h>

#include "base/Error.h"
#include "host/app/Shortcuts.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/core/log/Log.h"
#include "host/devtools/console/UtilsConsole.h"
#include "host/presentation/AudioMgr.h"
#include "host/simulator/BattleJsGlobalState.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Battle {

extern const char* const kBattleStarterScene;
extern const char* const kResetScene;

using Framework::JsIntegration::ActionString;
using Framework::JsIntegration::ActionVoid;

std::optional<std::string> BattleApp::battleArgs;
std::shared_ptr<BattleApp> BattleApp::sInstance;
ActionVoid BattleApp::sEndCallback;
ActionString BattleApp::sAddLogToSimulator;

namespace {

/// The simulator component that is still alive, or null.
BattleApp* Running() {
    // The shared pointer can outlast the component it points to, so a non-null sInstance alone
    // does not prove that it still runs.
    return BattleApp::sInstance && !BattleApp::sInstance->IsDestroyed() ? BattleApp::sInstance.get() : nullptr;
}

/// A copy is called: the callback may replace the field it came from.
template <class D, class... A>
void RunCallback(const D& aCallback, A&&... aArgs) {
    if (const D callback = aCallback) callback(std::forward<A>(aArgs)...);
}

}  // namespace

void BattleApp::RegisterScenes() {
    // The check keeps a scene the game registered under the same name, and makes repeated calls
    // harmless.
    if (!Engine::SceneManager::HasScene("BattleStarter"))
        Engine::SceneManager::RegisterScene("BattleStarter", kBattleStarterScene);
    if (!Engine::SceneManager::HasScene("Reset")) Engine::SceneManager::RegisterScene("Reset", kResetScene);
}

void BattleApp::OnFirstFrame() {
    Engine::Application::TargetFrameRate(60);
    sInstance = std::static_pointer_cast<BattleApp>(shared_from_this());
    // The delayed call holds only a weak pointer, so it neither keeps the component alive nor runs
    // on one destroyed within the 0.1 seconds.
    std::weak_ptr<BattleApp> self = sInstance;
    CallAfter(
        [self] {
            if (auto app = self.lock(); app && !app->IsDestroyed()) app->StartBattleByType();
        },
        0.1f);
}

void BattleApp::StartBattleByType() {
    ClearConsole();
    Initialize();
    AddShotcuts();
}

void BattleApp::doStartNewBatchBattle() { StartBattleByType(); }

void BattleApp::Initialize() {
    // Init replaces an environment of an earlier battle: it is disposed and its tick unsubscribed first.
    BattleJsGlobalState::Instance().Init();
}

void BattleApp::NotifyBattleStart(const ActionVoid& aEndCallback, const ActionString& aAddLogToSimulator) {
    // Undoes a speed-up or pause that an earlier battle may have left behind.
    Engine::Time::TimeScale(1);
    // Stored before the branch, so both ways of starting find the new callbacks in place.
    sEndCallback = aEndCallback;
    sAddLogToSimulator = aAddLogToSimulator;
    if (BattleApp* app = Running()) {
        ClearConsole();
        app->Initialize();
        app->AddShotcuts();
        return;
    }
    RegisterScenes();
    Engine::SceneManager::LoadScene("BattleStarter");
}

void BattleApp::StopBattle(bool aLoadResetScene) {
    if (!sInstance) return;
    // This copy keeps the component alive through Reset, even if sInstance is cleared on the way.
    const auto app = sInstance;
    app->Reset(aLoadResetScene);
    sInstance.reset();
}

void BattleApp::Reset(bool aLoadResetScene) {
    if (auto console = Tools::UtilsConsole::Instance; console && !console->IsDestroyed()) console->Toggle(false);
    Tools::UtilsConsole::RemoveAllShortcut();
    Game::Shared::AudioMgr::Instance().OnDestory();
    // A script error is logged and swallowed here so that the remaining teardown still runs.
    try {
        RunCallback(TsAppDestroy);
    } catch (const std::exception& e) {
        Framework::Log::Fatal("TsAppDestroy failed: {0}", e.what());
    }
    ClearTsDelegate();
    // Comes after TsAppDestroy, which needs the script environment to be there.
    BattleJsGlobalState::Instance().Destroy();
    if (const auto assets = Framework::AssetMgr::Instance()) assets->ResetSync();
    if (aLoadResetScene) {
        // Registration is repeated here because Reset can run without NotifyBattleStart having
        // registered the scenes.
        RegisterScenes();
        Engine::SceneManager::LoadScene("Reset");
    }
}

void BattleApp::OnQuit() { Reset(false); }

void BattleApp::OnDestroyed() {
    // The application's teardown belongs to the component that is the application; a simulator
    // started beside the game's leaves the game's environment alone.
    if (Instance.get() == this) {
        App::OnDestroyed();
        return;
    }
    BattleJsGlobalState::Instance().Destroy();
    // Clears the field only if it still names this component; a newer simulator keeps its entry.
    if (sInstance.get() == this) sInstance.reset();
}

void BattleApp::TsAddLog(const std::string& log) { RunCallback(sAddLogToSimulator, log); }

void BattleApp::TsStop() { RunCallback(sEndCallback); }

void BattleApp::ClearConsole() {}

void BattleApp::AddShotcuts() { Tools::Shortcuts::AddCommonShortcuts(); }

void BattleApp::quitBattle() {}

int BattleApp::luaopen_battle(int64_t aIntPtr, const std::string& aCsvPath, const std::string& aDbPath,
                              bool aPrintLog) {
    // Found by name on the library search path, once; it stays loaded for the process.
    static void* library = nullptr;
    // A failed load leaves the pointer null, so the next call tries again.
    if (!library) library = dlopen("libBattle.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        // dlerror may return null, and building a string from null is undefined, hence the
        // fallback text.
        throw Engine::Error(std::string("the native library \"Battle\" (libBattle.so) cannot be loaded: ") +
                            (why ? why : "not found"));
    }
    using Entry = int (*)(intptr_t, const char*, const char*, bool);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "luaopen_battle"));
    if (!entry) throw Engine::Error("the native library \"Battle\" has no entry luaopen_battle");
    // The native side gets pointers into the caller's strings, valid only as long as those strings
    // live.
    return entry(static_cast<intptr_t>(aIntPtr), aCsvPath.c_str(), aDbPath.c_str(), aPrintLog);
}

}  // namespace Quorvalin::Battle
