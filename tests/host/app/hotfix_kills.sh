#!/usr/bin/env bash
# A hot-fix install killed at every stage: before the first file, after each file, in the middle of
# the largest one, before and after the record of the package version is set and saved, and as the
# restarted game begins. The installer is the game's script, as a game would write it: it skips
# files already installed, so that it can begin again. After each kill -9 the game is launched
# twice: once with installs held back, which must run the old or the new game whole (each part of
# the game tells its version, and a mix quits with 90), then once more, which must install what is
# left and run the new game. Two installs are killed so: a first hot-fix over the package, and a
# second over the first.
# Usage: hotfix_kills.sh QUORVALIN QUORVALIN_PACK
set -u
quorvalin=$1
pack=$2
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# The entry module of every version; @VERSION@ is its own. It installs a download whose manifest is
# newer than the running list, stopping for good at the stage named in downloads/stop-at, and then
# restarts; otherwise it checks that every part of the game is of its version and quits with
# 10 + the patch number, or with 90 for a mix.
entry=$(
    cat <<'EOF'
const host = require('host');
const { FileUtils, AssetMgr } = host.Quorvalin.Framework;
const Preferences = host.Engine.Preferences;
const VERSION = '@VERSION@';
const downloads = host.Quorvalin.Framework.Enviornment.EnvPath.PersistData.ToString() + '/downloads/';

function stage(name) {
  if (FileUtils.LoadFile(downloads + 'stop-at', false) !== name) return;
  FileUtils.Write(downloads + 'reached', name);
  for (;;) {}
}

function install(manifest) {
  const facade = AssetMgr.Instance;
  for (const file of manifest.files) {
    const target = facade.ResHotfixRoot + file.path;
    if (FileUtils.CheckFileIntegrity(target, file.size, file.md5) === null) continue;
    FileUtils.EnsureDir(target);
    const error = FileUtils.DecompressFile(downloads + file.path + '.lzma', target, file.md5, false)
      ?? FileUtils.CheckFileIntegrity(target, file.size, file.md5);
    if (error !== null) return error;
    stage('after ' + file.path);
  }
  stage('before the record');
  Preferences.SetString(AssetMgr.VERSION_AFTER_HOTFIX_KEY, facade.PackageVersion);
  stage('record set');
  if (!Preferences.Save()) return 'the record was not saved';
  stage('record saved');
  return null;
}

function parts() {
  const hotfix = { value: false };
  const level = AssetMgr.Instance.GetMiscResPath('Level.txt', hotfix);
  return [VERSION, require('./Part').version, FileUtils.LoadFile(level, !hotfix.value), require('./Base').base];
}

exports.default = { Init() {}, Start() {
  const App = host.Quorvalin.Game.App.Instance;
  stage('start ' + VERSION);
  const listed = FileUtils.LoadFile(downloads + 'manifest.json', false);
  const manifest = listed === null ? null : JSON.parse(listed);
  if (manifest !== null && FileUtils.LoadFile(downloads + 'hold', false) === null &&
      AssetMgr.CompareVersion(manifest.version, AssetMgr.Instance.HotfixVersion) > 0) {
    const error = install(manifest);
    if (error !== null) { console.error('install failed: ' + error); host.Engine.Application.Quit(3); return; }
    App.ResetToLaunchDelayed();
    return;
  }
  let found;
  try { found = parts(); } catch (e) { found = [VERSION, String(e)]; }
  console.log('parts: ' + found.join(' '));
  const whole = found[1] === VERSION && found[2] === VERSION && found[3] === 10;
  host.Engine.Application.Quit(whole ? 10 + Number(VERSION.split('.')[2]) : 90);
} };
EOF
)

content="$work/content"
mkdir -p "$content/bundles/scripts/Game" "$content/bundles/parts/Game" "$content/bundles/common/Game" \
    "$content/res/misc"
printf 'exports.base = 10;\n' >"$content/bundles/common/Game/Base.js"
version() { # version X.Y.Z: the content of that version
    printf '%s\n' "${entry//@VERSION@/$1}" >"$content/bundles/scripts/Game/Game.js"
    printf "exports.version = '%s';\n" "$1" >"$content/bundles/parts/Game/Part.js"
    printf '%s' "$1" >"$content/res/misc/Level.txt"
    # A file large enough to be caught in the middle of its unpacking.
    head -c 1200000 /dev/urandom >"$content/res/misc/Filler.bin"
}
version 1.0.0
"$pack" "$content" "$work/pkg" --version 1.0.0 >/dev/null || fail "packing 1.0.0 failed"
version 1.0.1
"$pack" "$content" "$work/fix-1.0.1" --version 1.0.1 --base "$work/pkg" >/dev/null || fail "packing 1.0.1 failed"
version 1.0.2
"$pack" "$content" "$work/fix-1.0.2" --version 1.0.2 --base "$work/pkg" >/dev/null || fail "packing 1.0.2 failed"

download() { # download FIX DIR: every file of the hot-fix FIX as LZMA in DIR, with the manifest
    mkdir -p "$2"
    (
        cd "$1" || exit 1
        files=$(find . -type f | sed 's|^\./||' | LC_ALL=C sort)
        printf '{"version":"%s","files":[' "$(head -n 1 AssetList.txt)"
        first=1
        for file in $files; do
            mkdir -p "$2/$(dirname "$file")"
            xz --format=lzma -0 -c "$file" >"$2/$file.lzma" || exit 1
            [ $first -eq 1 ] || printf ','
            first=0
            printf '{"path":"%s","size":%d,"md5":"%s"}' "$file" "$(stat -c %s "$file")" \
                "$(md5sum "$file" | cut -d' ' -f1)"
        done
        printf ']}'
    ) >"$2/manifest.json" || fail "compressing $1 failed"
}

run() { # run DATA: quorvalin's exit status, its output in $work/out
    timeout -s KILL 60 "$quorvalin" --package "$work/pkg" --data "$1" --headless --size 64x36 --frames 60 \
        --fixed-delta 0.01 >"$work/out" 2>&1
}

# kill_at DATA STAGE: a launch that stops at STAGE, killed there. "mid FILE" stops in the middle of
# unpacking FILE: its download is a pipe that gives half its bytes and then waits.
kill_at() {
    local data=$1 stage=$2 pipe= feeder=
    rm -f "$data/downloads/reached" "$data/downloads/stop-at"
    if [[ $stage == mid\ * ]]; then
        local lzma="$data/downloads/${stage#mid }.lzma"
        mv "$lzma" "$work/whole.lzma"
        mkfifo "$lzma"
        pipe=$lzma
        (
            head -c $(($(stat -c %s "$work/whole.lzma") / 2)) "$work/whole.lzma"
            exec sleep 60
        ) >"$pipe" 2>/dev/null &
        feeder=$!
    else
        printf '%s' "$stage" >"$data/downloads/stop-at"
    fi
    "$quorvalin" --package "$work/pkg" --data "$data" --headless --size 64x36 --frames 100000 --fixed-delta 0.01 \
        >"$work/out" 2>&1 &
    local game=$! waited=0
    local partial="$data/res/${stage#mid }.uncompress"
    while :; do
        if [ -n "$pipe" ]; then
            [ -s "$partial" ] && break
        else
            [ -f "$data/downloads/reached" ] && break
        fi
        kill -0 $game 2>/dev/null || fail "the launch ended before '$stage': $(cat "$work/out")"
        waited=$((waited + 1))
        [ $waited -lt 3000 ] || fail "'$stage' was not reached"
        sleep 0.01
    done
    kill -9 $game
    wait $game 2>/dev/null
    if [ -n "$pipe" ]; then
        kill $feeder 2>/dev/null
        wait $feeder 2>/dev/null
        rm -f "$pipe"
        mv "$work/whole.lzma" "$pipe"
    fi
    rm -f "$data/downloads/stop-at" "$data/downloads/reached"
}

# scenario NAME BEFORE RUNNING FIX NEW OLD...: kills the install of FIX at each stage, over the
# installed state BEFORE (a data folder) where version RUNNING runs. NEW is the exit code of the game
# after it, OLD those of the games before it (the package's, and the first hot-fix's).
scenario() {
    local name=$1 before=$2 running=$3 fix=$4 new=$5
    shift 5
    local old=" $* "
    local fresh="$work/$name-download"
    download "$fix" "$fresh/downloads"
    local files
    files=$(cd "$fix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
    local stages=("start $running")
    local file
    for file in $files; do
        [[ $file == misc/Filler.* ]] && stages+=("mid $file")
        stages+=("after $file")
    done
    stages+=("before the record" "record set" "record saved" "start 1.0.$((new - 10))")
    local stage
    for stage in "${stages[@]}"; do
        local data="$work/$name-data"
        rm -rf "$data"
        cp -r "$before" "$data"
        cp -r "$fresh/downloads" "$data/"
        kill_at "$data" "$stage"
        touch "$data/downloads/hold"
        run "$data"
        local status=$?
        [[ $old == *" $status "* ]] || [ $status -eq "$new" ] ||
            fail "$name, killed at '$stage': the next launch should run an old or the new game, not end with $status: $(cat "$work/out")"
        echo "$name, killed at '$stage': the next launch runs $(grep -m 1 -o 'parts: 1.0.[0-9]' "$work/out" | cut -c8-)"
        rm "$data/downloads/hold"
        run "$data"
        status=$?
        [ $status -eq "$new" ] ||
            fail "$name, killed at '$stage': the launch after should install and run the new game, not end with $status: $(cat "$work/out")"
    done
}

# The first hot-fix, over the package alone.
mkdir -p "$work/package-only"
scenario first "$work/package-only" 1.0.0 "$work/fix-1.0.1" 11 10

# The second, over the first as a whole install leaves it.
download "$work/fix-1.0.1" "$work/first/downloads"
run "$work/first"
[ $? -eq 11 ] || fail "the first hot-fix should install: $(cat "$work/out")"
rm -rf "$work/first/downloads" "$work/first/Logs"
scenario second "$work/first" 1.0.1 "$work/fix-1.0.2" 12 10 11

echo "1 passed, 0 failed"
