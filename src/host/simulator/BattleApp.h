#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/app/App.h"
#include "host/core/JsIntegration.h"

namespace Quorvalin::Battle {

/// The application component of the battle simulator, on the scene "BattleStarter" in place of the
/// game's: it starts the game's scripts for one battle, whose argument text is battleArgs, and
/// tears them down when the battle is stopped. A simulator tool drives it through NotifyBattleStart
/// and StopBattle; the scripts report through TsAddLog and TsStop. Main thread only.
class BattleApp : public Game::App {
public:
    /// The argument text of the next battle; none until set.
    static std::optional<std::string> battleArgs;
    /// The running simulator component, or null.
    static std::shared_ptr<BattleApp> sInstance;
    /// Called by TsStop.
    static Framework::JsIntegration::ActionVoid sEndCallback;
    /// Called by TsAddLog.
    static Framework::JsIntegration::ActionString sAddLogToSimulator;

    /// Starts a battle: loads "BattleStarter" when no simulator runs, else starts the scripts again
    /// on the running one.
    static void NotifyBattleStart(const Framework::JsIntegration::ActionVoid& aEndCallback,
                                  const Framework::JsIntegration::ActionString& aAddLogToSimulator);
    /// Resets the running simulator, when there is one, and forgets it.
    static void StopBattle(bool aLoadResetScene);
    /// Tears the simulator down: the console's panel and shortcuts, sound, script callbacks, the
    /// script environment and the running loads; then loads "Reset" when asked.
    void Reset(bool aLoadResetScene);
    /// Passes a line of the battle's log to the simulator tool.
    static void TsAddLog(const std::string& log);
    /// Tells the simulator tool that the battle ended.
    static void TsStop();
    /// Clears the editor's log console; there is none outside the editor, so nothing happens.
    static void ClearConsole();
    /// The common console shortcuts.
    void AddShotcuts();
    /// Does nothing.
    void quitBattle();
    /// Calls "luaopen_battle" of the native library "Battle" with the handle, both paths and the
    /// flag, and returns its result. Throws, naming the library, when it or its entry is missing.
    static int luaopen_battle(int64_t aIntPtr, const std::string& aCsvPath, const std::string& aDbPath, bool aPrintLog);

    /// Registers the stock scenes "BattleStarter" and "Reset" unless the game registered its own.
    QV_NO_SCRIPT static void RegisterScenes();

protected:
    void OnFirstFrame() override;
    void Initialize() override;
    void OnQuit() override;
    void OnDestroyed() override;

private:
    void StartBattleByType();
    void doStartNewBatchBattle();
};

}  // namespace Quorvalin::Battle
