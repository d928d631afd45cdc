#!/usr/bin/env bash
# A hot-fix from download to use: quorvalin-pack --base makes it, every file is compressed as a
# download would bring it (LZMA, with its size and MD5 in a manifest), and the running game's
# script installs it (unpack, check, move into res/), records the package version and restarts;
# the hot-fix's entry module then runs. A later, newer package drops the hot-fix.
# Usage: hotfix_install.sh QUORVALIN QUORVALIN_PACK
set -u
quorvalin=$1
pack=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

entry() {  # entry CONTENT SCRIPT: the entry module of a content folder
    mkdir -p "$1/bundles/scripts/Game"
    printf '%s\n' "$2" > "$1/bundles/scripts/Game/Game.js"
}
run() {  # run PACKAGE: quorvalin's exit status, its output in $work/out
    "$quorvalin" --package "$1" --data "$work/data" --headless --frames 200 --fixed-delta 0.01 >"$work/out" 2>&1
}

# The installer: reads the manifest of a finished download, installs each file, restarts. A file
# that does not install quits with 3 and says why.
installer=$(cat <<'EOF'
const host = require('host');
const { FileUtils, AssetMgr } = host.Quorvalin.Framework;
function install() {
  const data = host.Quorvalin.Framework.Enviornment.EnvPath.PersistData.ToString();
  const listed = FileUtils.LoadFile(data + '/downloads/manifest.json', false);
  if (listed === null) return 'no manifest';
  const facade = AssetMgr.Instance;
  for (const file of JSON.parse(listed)) {
    const target = facade.ResHotfixRoot + file.path;
    FileUtils.EnsureDir(target);
    const error = FileUtils.DecompressFile(data + '/downloads/' + file.path + '.lzma', target, file.md5, true)
      ?? FileUtils.CheckFileIntegrity(target, file.size, file.md5);
    if (error !== null) return error;
  }
  host.Engine.Preferences.SetString(AssetMgr.VERSION_AFTER_HOTFIX_KEY, facade.PackageVersion);
  host.Engine.Preferences.Save();
  return null;
}
exports.default = { Init() {}, Start() {
  const error = install();
  if (error !== null) { console.error('install failed: ' + error); host.Engine.Application.Quit(3); return; }
  host.Quorvalin.Game.App.Instance.ResetToLaunchDelayed();
} };
EOF
)

content="$work/content"
entry "$content" "$installer"
# A bundle that the hot-fix leaves alone, required by both entry modules.
mkdir -p "$content/bundles/common/Game"
printf '%s\n' "exports.base = 10;" > "$content/bundles/common/Game/Base.js"
"$pack" "$content" "$work/pkg-1.0.0" --version 1.0.0 >/dev/null || fail "packing 1.0.0 failed"

entry "$content" "exports.default = { Init() {}, Start() { require('host').Engine.Application.Quit(require('./Base').base + 1); } };"
"$pack" "$content" "$work/fix" --version 1.0.1 --base "$work/pkg-1.0.0" >/dev/null || fail "packing the hot-fix failed"
[ -z "$(ls "$work/fix/Bundle" | grep '^common\.')" ] || fail "the hot-fix should leave out the unchanged bundle"

# The download: every file of the hot-fix as LZMA, and its size and MD5.
mkdir -p "$work/data/downloads"
(
    cd "$work/fix" || exit 1
    first=1
    printf '[' > "$work/data/downloads/manifest.json"
    for file in $(find . -type f | sed 's|^\./||' | sort); do
        mkdir -p "$work/data/downloads/$(dirname "$file")"
        xz --format=lzma -c "$file" > "$work/data/downloads/$file.lzma" || exit 1
        [ $first -eq 1 ] || printf ',' >> "$work/data/downloads/manifest.json"
        first=0
        printf '{"path":"%s","size":%d,"md5":"%s"}' "$file" "$(stat -c %s "$file")" "$(md5sum "$file" | cut -d' ' -f1)" \
            >> "$work/data/downloads/manifest.json"
    done
    printf ']' >> "$work/data/downloads/manifest.json"
) || fail "compressing the hot-fix failed"

# A download whose MD5 does not match installs nothing and says so.
cp -r "$work/data" "$work/data-good"
sed -i 's/"md5":"[0-9a-f]/"md5":"g/' "$work/data/downloads/manifest.json"
run "$work/pkg-1.0.0"
status=$?
[ $status -eq 3 ] || fail "a file with the wrong MD5 should fail the install, not exit with $status: $(cat "$work/out")"
grep -q "hash mismatch" "$work/out" || fail "the failed install should name the mismatch: $(cat "$work/out")"
rm -rf "$work/data" && mv "$work/data-good" "$work/data"

run "$work/pkg-1.0.0"
status=$?
[ $status -eq 11 ] || fail "after the install and restart the hot-fix's module should quit with 11, not $status: $(cat "$work/out")"
[ -f "$work/data/res/AssetList.txt" ] || fail "the hot-fix list should be installed under res/"
[ -z "$(find "$work/data/downloads" -name '*.lzma')" ] || fail "the installed downloads should be deleted"
grep -q "HotfixVersion:1.0.1 HotfixRecord:1.0.0" "$work/data/Logs/game.log" || fail "the restart should choose the hot-fix list"

# Started again on the same package, the hot-fix runs at once.
run "$work/pkg-1.0.0"
status=$?
[ $status -eq 11 ] || fail "a later launch should run the hot-fix's module, not exit with $status: $(cat "$work/out")"

# A newer package drops the hot-fix list and runs its own module.
entry "$content" "exports.default = { Init() {}, Start() { require('host').Engine.Application.Quit(require('./Base').base + 2); } };"
"$pack" "$content" "$work/pkg-1.1.0" --version 1.1.0 >/dev/null || fail "packing 1.1.0 failed"
run "$work/pkg-1.1.0"
status=$?
[ $status -eq 12 ] || fail "the newer package's module should quit with 12, not $status: $(cat "$work/out")"
[ ! -e "$work/data/res/AssetList.txt" ] || fail "the older hot-fix list should be deleted"
grep -q "AssetList in hotfix has lower verion:1.0.1" "$work/data/Logs/game.log" || fail "the dropped hot-fix should be logged"
echo "1 passed, 0 failed"
