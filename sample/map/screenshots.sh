#!/usr/bin/env bash
# Takes the world map's pictures at the three zooms, headless: near by a village at a forest's edge,
# middle and far over the first realm's seat. With --docs they are halved into docs/images.
# Usage: sample/map/screenshots.sh QUORVALIN PACKAGE OUT_DIR [WxH] [--docs]
set -euo pipefail
quorvalin=$1
package=$2
out=$(realpath -m "$3")
size=${4:-1280x720}
docs=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
near='{"key":"WorldMap.X","type":"float","value":1881},{"key":"WorldMap.Z","type":"float","value":1547},'
for view in near middle far; do
    data=$(mktemp -d)
    where=
    [ "$view" = near ] && where=$near
    printf '{"version":1,"entries":[%s{"key":"WorldMap.Zoom","type":"string","value":"%s"}]}' "$where" "$view" \
        > "$data/preferences.json"
    "$quorvalin" --package "$package" --data "$data" --headless --size "$size" --frames 150 \
        --fixed-delta 0.0166667 --screenshot "$out/map-$view.png" > "$data/run.log" 2>&1 ||
        { cat "$data/run.log"; rm -rf "$data"; exit 1; }
    rm -rf "$data"
    if [ "$docs" = --docs ]; then
        /usr/bin/python3 "$here/shrink.py" "$out/map-$view.png" "$here/../../docs/images/map-$view.png"
    fi
    echo "$out/map-$view.png"
done
