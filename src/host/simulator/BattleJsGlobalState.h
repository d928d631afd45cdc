#pragma once

#include <memory>
#include <string>

#include "base/Markers.h"
#include "host/app/JsGlobalState.h"

namespace Quorvalin::Battle {

/// The simulator's script environment: the game's modules, started for one battle instead of the
/// game. Its own single instance, apart from the game's. Main thread only.
class BattleJsGlobalState : public Framework::JsIntegration::JsGlobalState {
public:
    /// The simulator's holder, made on first use.
    QV_PROPERTY static BattleJsGlobalState& Instance();

    /// Not read by the host.
    std::string BattleArgs = "testtest";

    /// Runs Game.Init() of "Game/Game", waits for the promises of Game.SDK.init(), then hands
    /// BattleApp.battleArgs, exactly as set, to BattleEngine.StartSimulateBattle.
    void RunInitCode() override;

    /// The script text that RunInitCode evaluates for the argument text `aArgs`.
    QV_NO_SCRIPT static std::string StartScript(const std::string& aArgs);
};

}  // namespace Quorvalin::Battle
