#!/usr/bin/env bash
# A packed game whose entry starts one simulated battle and stops it when the battle ends:
#   - the battle's scripts receive the argument text exactly as set (backquotes, backslashes, "${");
#   - a second start while the battle runs leaves one script environment;
#   - the battle adds the console's common shortcuts; StopBattle(true) hides the console's panel,
#     removes every shortcut, disposes the environment and loads the scene "Reset";
#   - luaopen_battle reaches the library "Battle" by name, and says which library is missing.
# Usage: battle_simulator.sh QUORVALIN QUORVALIN_PACK BATTLE_LIBRARY_DIR
set -u
quorvalin=$1
pack=$2
library_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

content="$work/content"
mkdir -p "$content/bundles/scripts/Game/Module/Battle/BattleEngine"
cat > "$content/bundles/scripts/Game/Game.js" <<'JS'
const host = require('host');
const Battle = host.Quorvalin.Battle;
const Engine = host.Engine;
const expected = 'a`b\\c${d}e\r\n"\'';
const UtilsConsole = host.Quorvalin.Tools.UtilsConsole;
let inits = 0;
// Shortcut buttons shown in the console's panel.
function shortcuts() {
    const area = UtilsConsole.Instance.Owner().GetTransform().Find('content/shortcuts/content');
    let shown = 0;
    for (let i = 0; i < area.ChildCount(); i++) if (area.GetChild(i).Owner().ActiveSelf) shown++;
    return shown;
}
exports.default = {
    SDK: { init() { return [Promise.resolve(1), new Promise((resolve) => resolve(2))]; } },
    Init() { inits++; console.log('game init ' + inits); },
    Start() {
        // The game's own environment: start a battle and check what the battle's scripts received.
        host.Quorvalin.Game.App.Instance.InitUtilsConsole(true);
        Battle.BattleApp.battleArgs = expected;
        let logs = [];
        Battle.BattleApp.TsAddLog('before any battle');  // nothing listens yet
        const onLog = (line) => {
            logs.push(line);
            // A second start while the first battle runs: its scripts start again in a new environment.
            if (logs.length === 1) Battle.BattleApp.NotifyBattleStart(onEnd, onLog);
        };
        const onEnd = () => {
            const got = logs[logs.length - 1];
            console.log('battle ended after ' + logs.length + ' starts');
            if (got !== expected) { console.log('argument changed: ' + JSON.stringify(got)); Engine.Application.Quit(3); return; }
            const during = shortcuts();
            UtilsConsole.Instance.Toggle(true);
            Battle.BattleApp.StopBattle(true);
            console.log('stopped; scene reset loaded; shortcuts ' + during + ' then ' + shortcuts() +
                        ', panel ' + (UtilsConsole.Instance.IsOpen ? 'open' : 'hidden'));
            if (during !== 14 || shortcuts() !== 0 || UtilsConsole.Instance.IsOpen) { Engine.Application.Quit(5); return; }
            Engine.Application.Quit(logs.length === 2 ? 0 : 4);
        };
        Battle.BattleApp.NotifyBattleStart(onEnd, onLog);
    },
};
JS
cat > "$content/bundles/scripts/Game/Module/Battle/BattleEngine/BattleEngine.js" <<'JS'
const Battle = require('host').Quorvalin.Battle;
exports.BattleEngine = {
    StartSimulateBattle(aArgs) {
        Battle.BattleApp.TsAddLog(aArgs);
        let library = '';
        try { Battle.BattleApp.luaopen_battle(1n, 'csv', 'db', true); } catch (e) { library = String(e); }
        console.log('luaopen_battle: ' + (library || Battle.BattleApp.luaopen_battle(7n, 'abc', 'de', true)));
        Battle.BattleApp.TsStop();
    },
};
JS
"$pack" "$content" "$work/pkg" --version 1.0.0 >/dev/null || fail "packing failed"
run() {  # run [LD_LIBRARY_PATH]
    LD_LIBRARY_PATH="${1:-}" "$quorvalin" --package "$work/pkg" --data "$work/data" --headless --frames 200 \
        --fixed-delta 0.02 >"$work/out" 2>&1
}
run "$library_dir"
status=$?
[ $status -eq 0 ] || fail "the simulator run ended with $status: $(cat "$work/out")"
grep -q "luaopen_battle: 20308" "$work/out" || fail "the library's answer did not come back: $(cat "$work/out")"
run ""
grep -q 'luaopen_battle: .*native library "Battle"' "$work/out" || fail "a missing library is not named: $(cat "$work/out")"
echo ok
