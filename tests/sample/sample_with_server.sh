#!/usr/bin/env bash
# Runs the packed sample headless beside its game server (sample/with-server.sh, on a free port) and
# passes when the game quits cleanly and its log and the server's hold every pattern given.
# Usage: sample_with_server.sh QUORVALIN PACKAGE DATA FRAMES [sample:PATTERN | server:PATTERN]...
# Frames are paced (no fixed delta), so that the server's clock and the game's run together.
set -u
here=$(cd "$(dirname "$0")" && pwd)
quorvalin=$1 package=$2 data=$3 frames=$4
shift 4
rm -rf "$data"
"$here/../../sample/with-server.sh" "$data" "$quorvalin" --package "$package" --data "$data" --headless \
    --size 320x180 --frames "$frames" >"$data.log" 2>&1
status=$?
grep -E 'JS\]|server says|error' "$data.log"
cat "$data/server.log"
[ "$status" = 0 ] || { echo "FAIL: the sample quit with status $status"; exit 1; }
for expected in "$@"; do
    case $expected in
        sample:*) log="$data.log" ;;
        server:*) log="$data/server.log" ;;
        *) echo "FAIL: a pattern starts with sample: or server:, not: $expected"; exit 1 ;;
    esac
    pattern=${expected#*:}
    grep -qE -- "$pattern" "$log" || { echo "FAIL: the ${expected%%:*} never logged: $pattern"; exit 1; }
done
echo "all ${#} patterns found"
