#!/usr/bin/env bash
# Packed games that start, each writing the start-up order to DATA/Logs/game.log:
#   folder            a game of one file and no settings file, from the package folder
#   zip               two modules, from a zip with the package under assets/
#   enciphered        enciphered scripts that the settings file says to decipher, from the folder
#   zip-enciphered    the same from a zip
#   bundle            an App Bundle package whose files lie in the platform's asset pack
# Usage: packed_games.sh QUORVALIN QUORVALIN_PACK MODE
set -u
quorvalin=$1
pack=$2
mode=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

content="$work/content"
mkdir -p "$content/bundles/scripts/Game"
if [ "$mode" = folder ]; then
    printf '%s\n' "exports.default = { Init() { console.log('entry init'); }," \
        "  Start() { console.log('entry start'); require('host').Engine.Application.Quit(7); } };" \
        > "$content/bundles/scripts/Game/Game.js"
else
    # A module beside the entry: require goes through the asset list for it too.
    printf '%s\n' "exports.code = 7;" > "$content/bundles/scripts/Game/Code.js"
    printf '%s\n' "exports.default = { Init() { console.log('entry init'); }," \
        "  Start() { console.log('entry start'); require('host').Engine.Application.Quit(require('./Code').code); } };" \
        > "$content/bundles/scripts/Game/Game.js"
fi

run() {  # run PACKAGE DATA: quorvalin's exit status
    "$quorvalin" --package "$1" --data "$2" --headless --frames 50 --fixed-delta 0.01 >"$work/out" 2>&1
}
zipped() {  # zipped FOLDER ZIP: the package folder under assets/ of a new zip
    mkdir -p "$work/zipping" && cp -r "$1" "$work/zipping/assets" || fail "copying $1 failed"
    (cd "$work/zipping" && zip -qr "$2" assets) || fail "zipping failed"
    rm -rf "$work/zipping"
}
# The start-up order in DATA/Logs/game.log: asset lists, settings, the start line, Initialize, the entry.
started_in_order() {  # started_in_order DATA
    local log="$1/Logs/game.log" at=0 line
    [ -f "$log" ] || fail "no $log: $(cat "$work/out")"
    for marker in "PackageVersion:1.0.0" "AssetMgr init. Generation:1" "Load AppConfig Finish." \
        "App Start. AppVersion:" "App.Initialize" "[JS]entry init" "[JS]entry start"; do
        line=$(grep -nF -- "$marker" "$log" | head -1 | cut -d: -f1)
        [ -n "$line" ] || fail "game.log lacks \"$marker\": $(cat "$log")"
        [ "$line" -gt "$at" ] || fail "\"$marker\" is out of the start-up order in game.log: $(cat "$log")"
        at=$line
    done
}
expect_quit() {  # expect_quit PACKAGE DATA
    run "$1" "$2"
    local status=$?
    [ $status -eq 7 ] || fail "$mode: the game should quit with 7, not $status: $(cat "$work/out")"
    started_in_order "$2"
}

case "$mode" in
folder)
    "$pack" "$content" "$work/pkg" --version 1.0.0 >/dev/null || fail "packing failed"
    [ ! -e "$work/pkg/app_config" ] || fail "a game without settings should pack no settings file"
    expect_quit "$work/pkg" "$work/data"
    ;;
zip)
    "$pack" "$content" "$work/pkg" --version 1.0.0 >/dev/null || fail "packing failed"
    zipped "$work/pkg" "$work/game.zip"
    expect_quit "$work/game.zip" "$work/data"
    # A zip without the package under assets/ has nothing to start.
    (cd "$work" && zip -q "$work/other.zip" content/bundles/scripts/Game/Game.js)
    run "$work/other.zip" "$work/data2"
    [ $? -eq 2 ] || fail "a zip without assets/AssetList.txt should exit with 2"
    ;;
enciphered | zip-enciphered)
    "$pack" "$content" "$work/plain-settings" --version 1.0.0 --encipher-scripts >/dev/null || fail "packing failed"
    # Without the setting the stored bytes reach the script engine as they are and the entry fails.
    run "$work/plain-settings" "$work/data1"
    status=$?
    [ $status -eq 1 ] || fail "enciphered scripts read as plain should fail the entry, not exit with $status"
    mkdir -p "$content/res/app_config"
    printf '[ScriptConfig]\nUseEncryptFile = 1\n' > "$content/res/app_config/AppSetting.ini"
    "$pack" "$content" "$work/pkg" --version 1.0.0 --encipher-scripts >/dev/null || fail "packing failed"
    if [ "$mode" = enciphered ]; then
        expect_quit "$work/pkg" "$work/data2"
    else
        zipped "$work/pkg" "$work/game.zip"
        expect_quit "$work/game.zip" "$work/data2"
    fi
    ;;
bundle)
    # The settings file is read from the pack too: the entry checks what it set.
    mkdir -p "$content/res/app_config"
    printf '[StartConf]\nTargetFramerate = 45\n[static AssetMgr]\nUseMergeSqlite = 0\n' > "$content/res/app_config/AppSetting.ini"
    printf '%s\n' "const host = require('host'); const facade = host.Quorvalin.Framework.AssetMgr;" \
        "exports.default = { Init() {}, Start() {" \
        "  const fromPack = facade.AAB_PKG && facade.Instance.ResShippedRoot.startsWith('jar:file://');" \
        "  host.Engine.Application.Quit(fromPack && host.Engine.Application.TargetFrameRate === 45 && !facade.UseMergeSqlite ? require('./Code').code : 4);" \
        "} };" > "$content/bundles/scripts/Game/Game.js"
    "$pack" "$content" "$work/packroot/assets" --version 1.0.0 >/dev/null || fail "packing failed"
    (cd "$work/packroot" && zip -qr0 "$work/respack.zip" assets) || fail "zipping the pack failed"
    mkdir -p "$work/pkg" && printf '1' > "$work/pkg/AndroidAppBundle"
    printf '{"assetPacks": {"respack": "respack.zip"}}' > "$work/sdk.json"
    QUORVALIN_SDK_CONFIG="$work/sdk.json" run "$work/pkg" "$work/data"
    status=$?
    [ $status -eq 7 ] || fail "the App Bundle game should quit with 7, not $status: $(cat "$work/out")"
    # Without the platform's asset packs there is nothing to start.
    printf '{}' > "$work/sdk.json"
    QUORVALIN_SDK_CONFIG="$work/sdk.json" run "$work/pkg" "$work/data2"
    status=$?
    [ $status -eq 2 ] || fail "an App Bundle package without its pack should exit with 2, not $status: $(cat "$work/out")"
    ;;
*) fail "unknown mode $mode" ;;
esac
echo "1 passed, 0 failed"
