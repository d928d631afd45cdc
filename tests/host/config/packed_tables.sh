#!/usr/bin/env bash
# Tables written by other means (the sqlite3 program) read by a packed game's scripts, through the
# asset list and SQLiteForTs: from a package folder, a zipped package and a hot-fix.
# Usage: packed_tables.sh QUORVALIN QUORVALIN_PACK MODE   (MODE: folder, zip or hotfix)
set -u
quorvalin=$1
pack=$2
mode=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

content="$work/content"
mkdir -p "$content/bundles/scripts/Game" "$content/res/sqlite"
# The game quits with the sum of id times the payload's first byte over the data rows, plus 100 when
# the database came from the hot-fix folder.
cat > "$content/bundles/scripts/Game/Game.js" <<'JS'
const host = require('host');
exports.default = { Init() {}, Start() {
  const hotfix = { value: false };
  const path = host.Quorvalin.Framework.AssetMgr.Instance.GetSqliteDbPath('Conf.db', hotfix);
  let code = hotfix.value ? 100 : 0;
  for (const [id, payload] of host.Quorvalin.Framework.SQLiteForTs.getDbAllData(path, 'Conf', !hotfix.value))
    code += id * new Uint8Array(payload)[0];
  host.Engine.Application.Quit(code);
} };
JS
table() {  # table FILE ROWS...: a table Conf with a struct row and the given (id, payload) rows
    rm -f "$1"
    sqlite3 "$1" "create table Conf (id INTEGER PRIMARY KEY, quorvalin); insert into Conf values (0, 'version:1'), $2" ||
        fail "sqlite3 failed"
}
run() {  # run PACKAGE DATA: quorvalin's exit status
    "$quorvalin" --package "$1" --data "$2" --headless --frames 20 --fixed-delta 0.01 >"$work/out" 2>&1
}
table "$content/res/sqlite/Conf.db" "(2, x'05'), (3, x'07')"

case "$mode" in
folder)
    "$pack" "$content" "$work/pkg" --version 1.0.0 >/dev/null || fail "packing failed"
    run "$work/pkg" "$work/data"
    status=$?
    [ $status -eq 31 ] || fail "the packaged table should give 31, not $status: $(cat "$work/out")"
    ;;
zip)
    "$pack" "$content" "$work/pkg/assets" --version 1.0.0 >/dev/null || fail "packing failed"
    (cd "$work/pkg" && zip -qr "$work/game.zip" assets) || fail "zipping failed"
    run "$work/game.zip" "$work/data"
    status=$?
    [ $status -eq 31 ] || fail "the zipped table should give 31, not $status: $(cat "$work/out")"
    ;;
hotfix)
    "$pack" "$content" "$work/pkg" --version 1.0.0 >/dev/null || fail "packing failed"
    table "$content/res/sqlite/Conf.db" "(2, x'0a'), (4, x'01')"
    # A hot-fix of the package's own version is taken without a record of its installation.
    "$pack" "$content" "$work/fix" --version 1.0.0 --base "$work/pkg" >/dev/null || fail "packing the hot-fix failed"
    mkdir -p "$work/data"
    cp -r "$work/fix" "$work/data/res"
    run "$work/pkg" "$work/data"
    status=$?
    [ $status -eq 124 ] || fail "the hot-fix table should give 124, not $status: $(cat "$work/out")"
    ;;
*) fail "unknown mode $mode" ;;
esac
echo "1 passed, 0 failed"
