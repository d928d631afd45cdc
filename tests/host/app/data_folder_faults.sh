#!/usr/bin/env bash
# A data folder that cannot be written: read-only, or full (a file-size limit, so that writes fail
# with EFBIG). The game still starts and runs what is installed, says so, and loses nothing: a save
# of the preferences reports false and leaves the stored file as it was, an install reports its
# error and the next launch with room installs it, a stale hot-fix list that cannot be deleted is
# still passed over, and logs that cannot be written do not stop the game.
# Usage: data_folder_faults.sh QUORVALIN QUORVALIN_PACK
set -u
quorvalin=$1
pack=$2
work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# The entry module of every version; @VERSION@ is its own. It installs a newer download from
# downloads/ and restarts; otherwise it stores a preference as long as downloads/probe-size asks,
# prints whether the save held, logs as much, and quits with 10 + 5 * minor + patch when every part of the game
# is of its version, or with 90 for a mix.
entry=$(
    cat <<'EOF'
const host = require('host');
const { FileUtils, AssetMgr } = host.Quorvalin.Framework;
const Preferences = host.Engine.Preferences;
const VERSION = '@VERSION@';
const downloads = host.Quorvalin.Framework.Enviornment.EnvPath.PersistData.ToString() + '/downloads/';

function install(manifest) {
  const facade = AssetMgr.Instance;
  for (const file of manifest.files) {
    const target = facade.ResHotfixRoot + file.path;
    if (FileUtils.CheckFileIntegrity(target, file.size, file.md5) === null) continue;
    FileUtils.EnsureDir(target);
    const error = FileUtils.DecompressFile(downloads + file.path + '.lzma', target, file.md5, false)
      ?? FileUtils.CheckFileIntegrity(target, file.size, file.md5);
    if (error !== null) return error;
  }
  Preferences.SetString(AssetMgr.VERSION_AFTER_HOTFIX_KEY, facade.PackageVersion);
  return Preferences.Save() ? null : 'the record was not saved';
}

exports.default = { Init() {}, Start() {
  const listed = FileUtils.LoadFile(downloads + 'manifest.json', false);
  const manifest = listed === null ? null : JSON.parse(listed);
  if (manifest !== null && AssetMgr.CompareVersion(manifest.version, AssetMgr.Instance.HotfixVersion) > 0) {
    const error = install(manifest);
    if (error !== null) { console.error('install failed: ' + error); host.Engine.Application.Quit(3); return; }
    host.Quorvalin.Game.App.Instance.ResetToLaunchDelayed();
    return;
  }
  const size = Number(FileUtils.LoadFile(downloads + 'probe-size', false) ?? '0');
  if (size > 0) {
    Preferences.SetString('probe', 'p'.repeat(size));
    console.log('saved: ' + Preferences.Save());
    for (let i = 0; i < size / 1000; ++i) console.log('l'.repeat(1000));
  }
  const hotfix = { value: false };
  const level = FileUtils.LoadFile(AssetMgr.Instance.GetMiscResPath('Level.txt', hotfix), !hotfix.value);
  const part = require('./Part').version;
  console.log('parts: ' + [VERSION, part, level].join(' '));
  const [, minor, patch] = VERSION.split('.').map(Number);
  host.Engine.Application.Quit(part === VERSION && level === VERSION ? 10 + 5 * minor + patch : 90);
} };
EOF
)

content="$work/content"
mkdir -p "$content/bundles/scripts/Game" "$content/bundles/parts/Game" "$content/res/misc"
version() { # version X.Y.Z: the content of that version
    printf '%s\n' "${entry//@VERSION@/$1}" >"$content/bundles/scripts/Game/Game.js"
    printf "exports.version = '%s';\n" "$1" >"$content/bundles/parts/Game/Part.js"
    printf '%s' "$1" >"$content/res/misc/Level.txt"
    head -c 300000 /dev/urandom >"$content/res/misc/Filler.bin"
}
version 1.0.0
"$pack" "$content" "$work/pkg-1.0.0" --version 1.0.0 >/dev/null || fail "packing 1.0.0 failed"
version 1.0.1
"$pack" "$content" "$work/fix" --version 1.0.1 --base "$work/pkg-1.0.0" >/dev/null || fail "packing 1.0.1 failed"
version 1.1.0
"$pack" "$content" "$work/pkg-1.1.0" --version 1.1.0 >/dev/null || fail "packing 1.1.0 failed"

# The download of the hot-fix: each file as LZMA, and a manifest with its size and MD5.
downloads="$work/downloads"
mkdir -p "$downloads"
(
    cd "$work/fix" || exit 1
    printf '{"version":"1.0.1","files":['
    first=1
    for file in $(find . -type f | sed 's|^\./||' | LC_ALL=C sort); do
        mkdir -p "$downloads/$(dirname "$file")"
        xz --format=lzma -0 -c "$file" >"$downloads/$file.lzma" || exit 1
        [ $first -eq 1 ] || printf ','
        first=0
        printf '{"path":"%s","size":%d,"md5":"%s"}' "$file" "$(stat -c %s "$file")" "$(md5sum "$file" | cut -d' ' -f1)"
    done
    printf ']}'
) >"$downloads/manifest.json" || fail "compressing the hot-fix failed"

# run [read-only|full] PACKAGE DATA: quorvalin's exit status, its output in $work/out. Read-only
# takes the write bits away, and, as root, whom they do not stop, runs as nobody; full limits every
# file the game writes to 16 KiB.
run() {
    local mode=plain
    [ "$1" = read-only ] || [ "$1" = full ] && mode=$1 && shift
    local command=("$quorvalin" --package "$1" --data "$2" --headless --size 64x36 --frames 60 --fixed-delta 0.01)
    case $mode in
        read-only)
            chmod -R a-w "$2"
            if [ "$(id -u)" -eq 0 ]; then
                command=(setpriv --reuid=65534 --regid=65534 --clear-groups "${command[@]}")
            fi
            ;;
        full) command=(bash -c 'trap "" XFSZ; ulimit -f 16; exec "$@"' full "${command[@]}") ;;
    esac
    # Through a pipe: the limit would cut the output file too.
    timeout -s KILL 60 "${command[@]}" 2>&1 | cat >"$work/out"
    local status=${PIPESTATUS[0]}
    [ "$mode" = read-only ] && chmod -R u+w "$2"
    grep -qE 'AddressSanitizer|runtime error:' "$work/out" && fail "the launch crashed: $(tail -n 20 "$work/out" | cut -c1-300)"
    return $status
}
expect() { # expect STATUS WHAT...: the last launch's status was STATUS
    local status=$1 want=$2
    shift 2
    [ "$status" -eq "$want" ] || fail "$* should end with $want, not $status: $(tail -n 20 "$work/out" | cut -c1-300)"
}

# A data folder with the hot-fix installed, its record saved, and logs.
installed="$work/installed"
mkdir -p "$installed"
cp -r "$downloads" "$installed/"
run "$work/pkg-1.0.0" "$installed"
expect $? 11 "the install"
rm -rf "$installed/downloads"
run "$work/pkg-1.0.0" "$installed"
expect $? 11 "the installed hot-fix"

for mode in read-only full; do
    data="$work/$mode"

    # The installed game runs; a save of the preferences reports false and keeps the stored file.
    rm -rf "$data" && cp -r "$installed" "$data"
    mkdir -p "$data/downloads" && printf '20000' >"$data/downloads/probe-size"
    stored=$(md5sum <"$data/preferences.json")
    run $mode "$work/pkg-1.0.0" "$data"
    expect $? 11 "the installed hot-fix in a $mode data folder"
    grep -q 'saved: false' "$work/out" || fail "a save that cannot be written should report false: $(tail -n 20 "$work/out" | cut -c1-300)"
    grep -q 'preferences: cannot write' "$work/out" || fail "the failed save should be logged: $(tail -n 20 "$work/out" | cut -c1-300)"
    [ "$(md5sum <"$data/preferences.json")" = "$stored" ] || fail "a failed save should leave the stored preferences"
    [ ! -e "$data/preferences.json.tmp" ] || fail "a failed save should leave no temporary file"
    grep -qE 'log file .*(cannot be opened|write failed)' "$work/out" || fail "a log that cannot be written should say so: $(tail -n 20 "$work/out" | cut -c1-300)"
    [ "$(grep -cE 'log file .*(could not become|cannot be opened|write failed)' "$work/out")" -le 2 ] ||
        fail "a log that cannot be written should say so once: $(grep 'log file' "$work/out")"
    rm "$data/downloads/probe-size"
    run "$work/pkg-1.0.0" "$data"
    expect $? 11 "the installed hot-fix, once the $mode data folder has room again,"

    # A newer package passes over the hot-fix list even where it cannot delete it.
    rm -rf "$data" && cp -r "$installed" "$data"
    run $mode "$work/pkg-1.1.0" "$data"
    expect $? 15 "the newer package over a $mode data folder"

    # An install reports its error, and succeeds at the next launch with room.
    rm -rf "$data" && cp -r "$installed" "$data"
    rm -rf "$data/res" "$data/preferences.json"
    cp -r "$downloads" "$data/"
    run $mode "$work/pkg-1.0.0" "$data"
    expect $? 3 "an install into a $mode data folder"
    grep -qE 'install failed: LzmaUncompressFile' "$work/out" || fail "the failed install should say why: $(tail -n 20 "$work/out" | cut -c1-300)"
    run "$work/pkg-1.0.0" "$data"
    expect $? 11 "the install, once the $mode data folder has room again,"
done

# A data folder that cannot be made: nothing to start, in one line.
mkdir -p "$work/locked"
chmod a-w "$work/locked"
if [ "$(id -u)" -eq 0 ]; then
    err=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$quorvalin" --package "$work/pkg-1.0.0" \
        --data "$work/locked/data" --headless 2>&1 >/dev/null)
else
    err=$("$quorvalin" --package "$work/pkg-1.0.0" --data "$work/locked/data" --headless 2>&1 >/dev/null)
fi
expect $? 2 "a data folder that cannot be made"
case "$err" in *"cannot make the data folder"*) ;; *) fail "the data folder should be named: $err" ;; esac
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "a data folder that cannot be made should say one line: $err"

echo "1 passed, 0 failed"
