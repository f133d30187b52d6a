#!/usr/bin/env bash
# Sets up, builds (optimised) and starts the client with the generated assets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANDEL_TESTS=OFF -DVANDEL_BENCH=OFF >/dev/null
# The client and the assets directory the generator writes beside it.
cmake --build "$build" -j "$(nproc)" --target vandel assets
assets="$root/$build/assets"
if [ -d "$assets" ]; then
  export KEMU_ASSETS_DIR="${KEMU_ASSETS_DIR:-$assets}"
fi
exec "$build/src/client/vandel" "$@"
