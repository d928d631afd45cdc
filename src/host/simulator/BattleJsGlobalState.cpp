#include "host/simulator/BattleJsGlobalState.h"

#include "host/simulator/BattleApp.h"

namespace Quorvalin::Battle {

BattleJsGlobalState& BattleJsGlobalState::Instance() {
    static const std::shared_ptr<BattleJsGlobalState> instance = std::make_shared<BattleJsGlobalState>();
    return *instance;
}

std::string BattleJsGlobalState::StartScript(const std::string& aArgs) {
    // A template literal that gives back the text unchanged: backslashes, backquotes and "${" escaped.
    std::string literal = "`";
    for (size_t i = 0; i < aArgs.size(); ++i) {
        const char c = aArgs[i];
        if (c == '\r') {  // a literal carriage return would read back as a line feed
            literal += "\\r";
            continue;
        }
        if (c == '\\' || c == '`' || (c == '$' && i + 1 < aArgs.size() && aArgs[i + 1] == '{')) literal += '\\';
        literal += c;
    }
    literal += "`";
    return "var Game = require('Game/Game').default;\n"
           "Game.Init();\n"
           "Promise.all(Game.SDK.init()).then(() => {\n"
           "    const { BattleEngine } = require('Game/Module/Battle/BattleEngine/BattleEngine');\n"
           "    BattleEngine.StartSimulateBattle(" +
           literal + ");\n});\n";
}

void BattleJsGlobalState::RunInitCode() { Eval(StartScript(BattleApp::battleArgs.value_or("")), "chunk"); }

}  // namespace Quorvalin::Battle
