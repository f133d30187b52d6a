#!/usr/bin/env bash
# Sets up, builds (optimised) and starts the client with the generated assets. When nothing answers on the
# configured login port of 127.0.0.1, our local test server is started there first and stopped again when
# the client ends (or this script is ended); a server that already answers is used as it is.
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

# The login server's address as the client reads it: the installation's server.cfg, else the configuration
# directory's copy; first line the host, second the port, each trimmed; empty or missing gives the defaults.
config_dir="${XDG_CONFIG_HOME:-$HOME/.config}/Vandel"
server_cfg=""
for candidate in "${KEMU_ASSETS_DIR:-}/server.cfg" "$config_dir/server.cfg"; do
  if [ -f "$candidate" ]; then server_cfg=$candidate; break; fi
done
host="" port=""
if [ -n "$server_cfg" ]; then
  { IFS= read -r host || true; IFS= read -r port || true; } <"$server_cfg"
fi
trim() { local s=$1; s="${s#"${s%%[![:space:]]*}"}"; printf '%s' "${s%"${s##*[![:space:]]}"}"; }
host=$(trim "$host") port=$(trim "$port")
host=${host:-127.0.0.1} port=${port:-7171}

answers() { (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null; }

server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}
if [ "$host" = 127.0.0.1 ] && [[ "$port" =~ ^[0-9]+$ ]] && ! answers "$host" "$port"; then
  server_log="$root/$build/testserver.log"
  "$build/tools/testserver/vandel-testserver" "$port" >"$server_log" 2>&1 &
  server_pid=$!
  # A watcher ends the server should this script itself be killed outright.
  script_pid=$$
  ( while kill -0 "$script_pid" 2>/dev/null; do sleep 1; done; kill "$server_pid" 2>/dev/null ) >/dev/null 2>&1 &
  trap 'stop_server' EXIT
  trap 'stop_server; exit 130' INT
  trap 'stop_server; exit 143' TERM HUP
  trap 'stop_server; exit 131' QUIT
  for _ in $(seq 50); do
    answers "$host" "$port" && break
    kill -0 "$server_pid" 2>/dev/null || { echo "The local test server did not start; see $server_log" >&2; exit 1; }
    sleep 0.1
  done
  echo "Local test server on $host:$port (account 1, password qorv); its log: $server_log"
else
  echo "Using the login server at $host:$port"
fi

status=0
"$build/src/client/vandel" "$@" || status=$?
exit "$status"
