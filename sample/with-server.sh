#!/usr/bin/env bash
# Runs a command beside the sample's game server, which listens on a free loopback port. The phone
# that the command's game runs on (QUORVALIN_SDK_CONFIG) names that port as its host, so two runs
# at once never meet. The server stops when the command ends; the status is the command's.
# Usage: sample/with-server.sh DATA_DIR COMMAND [ARGUMENTS...]
# DATA_DIR receives server.log and platform.json: the phone of QUORVALIN_SDK_CONFIG when it is set,
# else sample/platform.json, with the host added (the paths in it still lead where they did).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data=$(realpath -m "$1")
shift
mkdir -p "$data"
python3 -u "$here/server.py" --port 0 >"$data/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
port=
for _ in $(seq 100); do
    port=$(sed -n 's/^server: listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$data/server.log")
    [ -n "$port" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$port" ]; then
    cat "$data/server.log" >&2
    echo "the sample's game server did not start" >&2
    exit 1
fi
python3 - "${QUORVALIN_SDK_CONFIG:-$here/platform.json}" "$data/platform.json" "127.0.0.1:$port" <<'EOF'
import json
import os
import sys

with open(sys.argv[1]) as source:
    phone = json.load(source)
# Paths in the file are relative to it: they keep pointing where they did.
here = os.path.dirname(os.path.abspath(sys.argv[1]))
packs = phone.get('assetPacks')
if isinstance(packs, dict):
    phone['assetPacks'] = {k: os.path.join(here, v) if isinstance(v, str) else v for k, v in packs.items()}
if isinstance(phone.get('recordFile'), str):
    phone['recordFile'] = os.path.join(here, phone['recordFile'])
phone.setdefault('texts', {})['getHost'] = sys.argv[3]
with open(sys.argv[2], 'w') as out:
    json.dump(phone, out, indent=4)
EOF
QUORVALIN_SDK_CONFIG="$data/platform.json" "$@"
