#!/usr/bin/env bash
# A damaged package: each of its files in turn is removed, then cut to half its size, and the game
# is launched from that copy. Every launch ends by itself, without a crash: it runs (status 0),
# fails the entry module (1) or has nothing to start (2). A launch that lacks a file, or does not
# run, names it in its output or log; a cut file that still serves (a sound, a text) may run on. Files are picked by kind from whatever package is given: each file on its
# own, but the terrain's many cell files all at once, so that the cells the map reads are among them.
# Usage: package_faults.sh QUORVALIN PACKAGE
set -u
quorvalin=$1
package=$(cd "$2" && pwd)
with_server="$(cd "$(dirname "$0")/../../.." && pwd)/sample/with-server.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

[ -f "$package/AssetList.txt" ] || fail "$package is not a packed game"
cell='SlgTerrain/c[0-9]+_[0-9]+_[0-9]+\.'
cases=$(cd "$package" && find . -type f | sed 's|^\./||' | grep -vE "^$cell" | sort)
(cd "$package" && find SlgTerrain -type f 2>/dev/null | grep -qE "^$cell") && cases+=$'\n'"SlgTerrain/cells"

# One launch: DAMAGE (removed or cut) done to the files of CASE in a copy that links every other file.
# It leaves a summary line, and a FAIL line when the launch went wrong.
launch() {
    local damage=$1 case=$2
    local dir
    dir="$work/$(printf '%s-%s' "$damage" "$case" | tr '/' '_')"
    mkdir -p "$dir"
    cp -as "$package/." "$dir/package"
    local files named
    if [ "$case" = SlgTerrain/cells ]; then
        files=$(cd "$dir/package" && find SlgTerrain -type l | grep -E "^$cell")
        named='c[0-9]+_[0-9]+'
    else
        files=$case
        local name
        name=$(basename "$case")
        named="${name%%.*}"  # the name as the game asks for it, without hash or extension
    fi
    (
        cd "$dir/package" || exit 1
        for file in $files; do
            rm "$file"
            [ "$damage" = cut ] && head -c $(($(stat -L -c %s "$package/$file") / 2)) "$package/$file" >"$file"
        done
    )
    # A bundle may be read late: beside the sample's game server, in paced frames, the first march
    # it orders arrives and starts the battle. Other files are read in the first frames.
    local launch=("$quorvalin" --package "$dir/package" --data "$dir/data" --headless --size 64x36)
    if [[ $case == Bundle/* ]]; then
        launch=("$with_server" "$dir/data" "${launch[@]}" --frames 200)
    else
        launch+=(--frames 60 --fixed-delta 0.0166667)
    fi
    timeout -s KILL 60 "${launch[@]}" >"$dir/out" 2>"$dir/err"
    local status=$?
    cat "$dir/data/Logs/game.log" >>"$dir/out" 2>/dev/null
    local verdict=
    case $status in
        0 | 1 | 2)
            if [ "$damage" = removed ] || [ $status -ne 0 ]; then
                grep -qE "$named" "$dir/err" "$dir/out" || verdict="does not name $case"
            fi
            ;;
        137) verdict="hangs" ;;
        *) verdict="ends with status $status" ;;
    esac
    grep -qE 'AddressSanitizer|runtime error:' "$dir/err" && verdict="crashes"
    printf '%s %s: status %s: %s\n' "$damage" "$case" "$status" \
        "$(grep -m 1 -E "$named" "$dir/err" | cut -c1-200)" >"$dir/summary"
    [ -z "$verdict" ] || printf 'FAIL: %s %s %s: %s\n' "$damage" "$case" "$verdict" "$(tail -n 5 "$dir/err")" \
        >>"$dir/summary"
    rm -rf "$dir/package" "$dir/data"
}
export -f launch
export quorvalin package work cell with_server

for damage in removed cut; do
    printf '%s\n' "$cases" | sed "s|^|$damage |"
done | xargs -P 3 -L 1 bash -c 'launch "$0" "$1"'

cat "$work"/*/summary
[ "$(ls "$work"/*/summary | wc -l)" -eq $((2 * $(printf '%s\n' "$cases" | wc -l))) ] || fail "not every launch reported"
failed=$(cat "$work"/*/summary | grep -c '^FAIL:')
[ "$failed" -eq 0 ] || fail "$failed damaged launches went wrong"
echo "1 passed, 0 failed"
