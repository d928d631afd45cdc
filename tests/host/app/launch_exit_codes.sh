#!/usr/bin/env bash
# quorvalin's exit status: the scripts' Quit code, 0 after --frames, 2 with one line when there is
# nothing to start, 1 when the entry module throws. Every game is one script, packed.
set -u
quorvalin=$1
pack=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

game() {  # game NAME SCRIPT: the packed game $work/NAME
    mkdir -p "$work/$1-content/bundles/scripts/Game"
    printf '%s\n' "$2" > "$work/$1-content/bundles/scripts/Game/Game.js"
    "$pack" "$work/$1-content" "$work/$1" --version 1.0.0 >/dev/null || fail "packing $1 failed"
}

game quits "exports.default = { Init() {}, Start() { require('host').Engine.Application.Quit(3); } };"
"$quorvalin" --package "$work/quits" --data "$work/data" --headless --fixed-delta 0.01 >/dev/null 2>&1
[ $? -eq 3 ] || fail "a script's Quit(3) should exit with 3"

game runs "exports.default = { Init() {}, Start() {} };"
"$quorvalin" --package "$work/runs" --data "$work/data" --headless --frames 5 --fixed-delta 0.01 >/dev/null 2>&1
[ $? -eq 0 ] || fail "--frames should end with 0"

err=$("$quorvalin" --package "$work/none" --data "$work/data" 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "a missing package should exit with 2"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "a missing package should say one line, not: $err"

# Content that was never packed has no asset list: nothing to start either.
err=$("$quorvalin" --package "$work/runs-content" --data "$work/data" 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "an unpacked content folder should exit with 2"
case "$err" in *AssetList.txt*) ;; *) fail "an unpacked folder should be named as not packed: $err" ;; esac
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "an unpacked folder should say one line, not: $err"

# A packed game whose list has no entry module: nothing to start.
mkdir -p "$work/noentry-content/bundles/scripts/Other"
printf 'exports.x = 1;\n' > "$work/noentry-content/bundles/scripts/Other/Other.js"
"$pack" "$work/noentry-content" "$work/noentry" --version 1.0.0 >/dev/null || fail "packing noentry failed"
err=$("$quorvalin" --package "$work/noentry" --data "$work/data" 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "a package without Game/Game.js should exit with 2"
case "$err" in *"Game/Game.js"*) ;; *) fail "the missing entry should be named: $err" ;; esac
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "a missing entry should say one line, not: $err"

game throws "exports.default = { Init() { throw new Error('entry broke'); }, Start() {} };"
# The entry runs one fixed step of game time after the first frame.
out=$("$quorvalin" --package "$work/throws" --data "$work/data" --headless --frames 5 --fixed-delta 0.01 2>&1)
[ $? -eq 1 ] || fail "a throwing entry module should exit with 1"
case "$out" in *"entry broke"*"Game/Game.js:1"*) ;; *) fail "the entry's error should name the file and line: $out" ;; esac

# A damaged scripts bundle: cut short, or one bit flipped in the entry module's stored bytes (its zip
# entry starts the bundle; the stream cipher keeps a flipped bit in place). The entry cannot be read.
game damaged "exports.default = { Init() {}, Start() { require('host').Engine.Application.Quit(3); } };"
for damage in cut flipped; do
    rm -rf "$work/$damage" "$work/data-$damage"
    cp -r "$work/damaged" "$work/$damage"
    bundle=$(ls "$work/$damage"/Bundle/scripts.*.bundle)
    if [ $damage = cut ]; then
        truncate -s 100 "$bundle"
    else
        byte=$(od -An -tu1 -j 50 -N 1 "$bundle" | tr -d ' ')
        printf "\\$(printf %03o $((byte ^ 16)))" | dd of="$bundle" bs=1 seek=50 conv=notrunc status=none
    fi
    "$quorvalin" --package "$work/$damage" --data "$work/data-$damage" --headless --frames 5 --fixed-delta 0.01 \
        >/dev/null 2>&1
    [ $? -eq 1 ] || fail "a $damage scripts bundle should fail the entry with 1"
    grep -qF "load Game/Game.js failed. err:Unknown" "$work/data-$damage/Logs/game.log" ||
        fail "a $damage scripts bundle should log that the entry did not load: $(cat "$work/data-$damage/Logs/game.log")"
done

echo "1 passed, 0 failed"
