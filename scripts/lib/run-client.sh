#!/usr/bin/env bash
# Starts the client with the assets in KEMU_ASSETS_DIR. When nothing answers on the configured login port of
# 127.0.0.1, our local test server is started there first and stopped again when the client ends (or this script
# is ended); a server that already answers is used as it is. A TERM, INT or HUP sent to this script alone (as a
# service manager or `kill` sends it) is passed on to the client, and the script ends with the client's status.
# scripts/run.sh builds both programs and hands over to this script.
#
# Usage: run-client.sh CLIENT SERVER SERVER_LOG [client arguments...]
set -euo pipefail
client=$1 server=$2 server_log=$3
shift 3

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
trap 'stop_server' EXIT
# Until the client runs, a signal ends the script (and with it the server).
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
trap 'exit 131' QUIT
if [ "$host" = 127.0.0.1 ] && [[ "$port" =~ ^[0-9]+$ ]] && ! answers "$host" "$port"; then
  # What the characters carry, own and spend there is kept beside the server's log, for the next run.
  "$server" "$port" "$(dirname "$server_log")/testserver-world.json" >"$server_log" 2>&1 &
  server_pid=$!
  # A watcher ends the server should this script itself be killed outright.
  script_pid=$$
  ( while kill -0 "$script_pid" 2>/dev/null; do sleep 1; done; kill "$server_pid" 2>/dev/null ) >/dev/null 2>&1 &
  for ((i = 0; i < 50; i++)); do
    answers "$host" "$port" && break
    kill -0 "$server_pid" 2>/dev/null || { echo "The local test server did not start; see $server_log" >&2; exit 1; }
    sleep 0.1
  done
  echo "Local test server on $host:$port (account 1, password qorv); its log: $server_log"
else
  echo "Using the login server at $host:$port"
fi

# The client runs in the background while the script waits for it: bash runs a trap only between commands, so a
# client in the foreground would hold a signal sent to the script until the client ended by itself. A wait is
# broken off by the signal at once; the trap passes it on and the script waits again for the client's own end.
# (The subshell's exec starts the client with INT and QUIT as they were: bash ignores both in a command it
# starts in the background directly.)
client_pid="" interrupted=0 passed=""
pass_on() {
  interrupted=1 passed=$1
  [ -z "$client_pid" ] || kill -s "$1" "$client_pid" 2>/dev/null || true
}
trap 'pass_on TERM' TERM
trap 'pass_on INT' INT
trap 'pass_on HUP' HUP
( exec "$client" "$@" ) &
client_pid=$!
# A signal that came while the client was being started reaches it now.
[ -z "$passed" ] || kill -s "$passed" "$client_pid" 2>/dev/null || true
status=0
wait "$client_pid" || status=$?
while [ "$interrupted" = 1 ]; do
  interrupted=0
  again=0
  wait "$client_pid" 2>/dev/null || again=$?
  # 127: the wait before already had the client's end; the signal came after it.
  [ "$again" = 127 ] || status=$again
done
exit "$status"
