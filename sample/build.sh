#!/usr/bin/env bash
# Builds the sample's package folder: type-checks the scripts against the host's declarations, then
# bundles them. Usage: sample/build.sh HOST_D_TS OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dts=$(realpath "$1")
out=$(realpath -m "$2")
work="$out/.check"
mkdir -p "$work" "$out/bundles/scripts/Game"
cp "$dts" "$work/host.d.ts"
cp "$here/tsconfig.json" "$work/tsconfig.json"
rm -rf "$work/scripts"
cp -r "$here/scripts" "$work/scripts"
tsc -p "$work/tsconfig.json"
esbuild "$here/scripts/Game/Game.ts" --bundle --format=cjs --platform=neutral --target=es2020 \
    --external:host --log-level=warning --outfile="$out/bundles/scripts/Game/Game.js"
