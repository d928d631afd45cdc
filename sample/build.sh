#!/usr/bin/env bash
# Builds the sample's package folder: type-checks the scripts against the host's declarations, then
# bundles them, and builds its configuration tables. Usage: sample/build.sh HOST_D_TS OUT_DIR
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
# The configuration tables, one database per CSV table file, as loose "sqlite" resources.
rm -rf "$out/res/sqlite"
mkdir -p "$out/res/sqlite"
for table in "$here"/tables/*.csv; do
    "$here/tables/build-table.sh" "$table" "$out/res/sqlite/$(basename "$table" .csv).db"
done
# The pictures and the skeleton of the sample, drawn here.
python3 "$here/art/make_art.py" "$out/bundles"
python3 "$here/art/make_troops.py" "$out/bundles"
# The settings file, as the loose "app_config" resource.
rm -rf "$out/res/app_config"
mkdir -p "$out/res/app_config"
cp "$here/settings/AppSetting.ini" "$out/res/app_config/AppSetting.ini"
# The UI package and its pictures, as loose "misc" resources.
rm -rf "$out/res/misc"
mkdir -p "$out/res/misc"
cp "$here/ui/Hud.json" "$out/res/misc/Hud.json"
mkdir -p "$out/bundles/ui" && cp "$here/ui/Hero.template" "$out/bundles/ui/Hero.template"
python3 "$here/ui/make_images.py" "$out/res/misc"
# The battle's timeline, animator controller and clips, as the bundle "battle".
rm -rf "$out/bundles/battle"
mkdir -p "$out/bundles/battle"
cp "$here"/battle/* "$out/bundles/battle/"
# The world map: the terrain first, then every other make_*.py step of sample/map, which may build
# on what the terrain wrote (and on sample/map/world.py).
rm -rf "$out/res/SlgTerrain" "$out/bundles/map"
/usr/bin/python3 "$here/map/make_terrain.py" "$out"
for step in "$here"/map/make_*.py; do
    [ "$step" = "$here/map/make_terrain.py" ] || /usr/bin/python3 "$step" "$out"
done
esbuild "$here/scripts/Game/Game.ts" --bundle --format=cjs --platform=neutral --target=es2020 \
    --external:host --log-level=warning --outfile="$out/bundles/scripts/Game/Game.js"
