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
