# Sourced by the benchmark scripts: starts a private Xvfb for the run.
#
# start_private_display DIR: the server picks a free display number and writes it to the descriptor we give it;
# sets $display (":N") and $xvfb_pid, or exits 77 (nothing to measure) when the server does not come up.
start_private_display() {
  local dir=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$dir/display" ] && break
    sleep 0.05
  done
  [ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 77; }
  display=":$(head -n1 "$dir/display")"
}

# start_private_compositor DIR: a Wayland compositor on the private display (start_private_display first), as
# the tests start theirs: weston drawing with its software renderer into a window of the display, its socket
# in a private runtime directory. Programs started with $wayland_env reach it; their frames travel to it in
# shared memory. (Weston's headless back end offers no seat, and SDL does not start on a compositor without
# one.) Sets $wayland_env and $weston_pid, or exits 77 when it does not come up.
start_private_compositor() {
  local dir=$1
  mkdir -p "$dir/runtime"
  chmod 700 "$dir/runtime"
  env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$dir/runtime" DISPLAY="$display" \
    weston --backend=x11-backend.so --socket=bench --use-pixman --idle-time=0 --shell=kiosk-shell.so \
    --width=1000 --height=700 >"$dir/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 1 200); do
    [ -S "$dir/runtime/bench" ] && break
    sleep 0.05
  done
  [ -S "$dir/runtime/bench" ] || { echo "weston did not start" >&2; cat "$dir/weston.log" >&2; exit 77; }
  wayland_env=(XDG_RUNTIME_DIR="$dir/runtime" WAYLAND_DISPLAY=bench SDL_VIDEODRIVER=wayland)
}
