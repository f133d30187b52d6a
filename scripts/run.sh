#!/usr/bin/env bash
# Sets up, builds (optimised) and starts the client with the generated assets (scripts/lib/run-client.sh: with
# our local test server beside it when nothing answers on the configured login port of 127.0.0.1). The script
# becomes the client's starter: a TERM, INT or HUP sent to it reaches the client, and it ends with the client's
# status.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

source scripts/lib/ci-trees.sh

# The same optimised client CI builds.
build=build/release
configure_release_client "$build"
# The client, the assets directory the generator writes beside it, and the local server.
cmake --build "$build" -j "$(nproc)" --target vandel assets vandel-testserver
assets="$root/$build/assets"
if [ -d "$assets" ]; then
  export KEMU_ASSETS_DIR="${KEMU_ASSETS_DIR:-$assets}"
fi

exec bash scripts/lib/run-client.sh "$build/src/client/vandel" "$build/tools/testserver/vandel-testserver" \
  "$root/$build/testserver.log" "$@"
