#!/usr/bin/env bash
# Frame-rate benchmark: the client's whole frames of the busy view (client_fps_bench) against a bare GL ES
# program doing the same GPU work (fps_baseline: the vertices, draw calls and shaded pixels of each of the
# client's passes, as the client run reports them). Runs alternate, client first in odd pairs and second in
# even ones; the machine's load is printed with the figures: compare only figures of one run. Beside each
# side's frame rate go its CPU milliseconds per frame: the UI thread, the device thread (the client's GL calls;
# the bare program makes them on its one thread), the driver's threads and the whole process; the ratio of the
# whole processes' CPU per frame is the figure to compare. The bare program on an empty window is the floor:
# what presenting the window alone costs.
#
# Auto takes Vulkan wherever an adapter answers, so the default run compares the client on Vulkan with the bare
# GL ES program: what the automatic choice costs the player. --gl compares like with like on GL ES (the client
# on OpenGL ES against the bare GL ES program), as --vulkan does on Vulkan.
#
# The bare GL ES program presents through GL ES. The client on Vulkan under a software device presents through
# Mesa's X11 presentation, which hands a frame over in shared memory only when the X server also offers DRI3
# (and Present); Xvfb has none, so each Vulkan frame travels through the X connection (the X server's reading
# of it counts in no figure here), while the GL ES frames go through shared memory. --vulkan compares the
# client on Vulkan with a bare Vulkan program (vulkan_baseline) that presents the same way; --wayland runs
# every program under a Wayland compositor instead, where both APIs hand their frames over in shared memory.
#
#   bench/startup/fps.sh [--build DIR] [--pairs N] [--seconds S] [--vulkan | --gl | --backends] [--wayland]
#
# --build DIR   an optimised build with client_fps_bench, fps_baseline and vulkan_baseline built (default
#               build/release)
# --pairs N     pairs of runs (default 5)
# --seconds S   seconds of frames per run (default 4)
# --vulkan      the client on Vulkan against the bare Vulkan program (else the client on its automatic choice,
#               Vulkan where it answers, against the bare GL ES program)
# --gl          the client on OpenGL ES against the bare GL ES program
# --backends    compare the client with itself instead: on Vulkan and on OpenGL ES, alternately
# --wayland     everything under a private Wayland compositor (weston on the private X server)
#
# FPS_KEEP=1 keeps the run's directory (the programs' logs and the client's JSON) and prints where it is.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/release"
pairs=5
seconds=4
backends=0
vulkan=0
gl=0
wayland=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --pairs) pairs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --backends) backends=1; shift ;;
    --vulkan) vulkan=1; shift ;;
    --gl) gl=1; shift ;;
    --wayland) wayland=1; shift ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

[ $((vulkan + gl + backends)) -gt 1 ] && { echo "--vulkan, --gl and --backends exclude each other" >&2; exit 2; }
client="$build/bench/client/client_fps_bench"
baseline="$build/bench/startup/fps_baseline"
[ "$vulkan" = 1 ] && baseline="$build/bench/startup/vulkan_baseline"
for f in "$client" "$baseline"; do
  [ "$backends" = 1 ] && [ "$f" = "$baseline" ] && continue
  [ -x "$f" ] || { echo "missing $f (build client_fps_bench and $(basename "$baseline") in $build)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: nothing to measure" >&2; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/fps-bench.XXXXXX")
xvfb_pid=""
weston_pid=""
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "${FPS_KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

# The baseline's display; the client benchmark starts its own private one. Under --wayland every program
# reaches the one compositor, drawing into this display.
# shellcheck source=bench/startup/private_display.sh
source "$root/bench/startup/private_display.sh"
start_private_display "$work"
bare_env=(DISPLAY="$display" SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1)
client_env=()
where="Xvfb"
if [ "$wayland" = 1 ]; then
  command -v weston >/dev/null || { echo "weston is not installed: nothing to measure" >&2; exit 77; }
  start_private_compositor "$work"
  bare_env=(-u DISPLAY "${wayland_env[@]}" LIBGL_ALWAYS_SOFTWARE=1)
  client_env=("${wayland_env[@]}" VANDEL_BENCH_WAYLAND=1)
  where="weston (Wayland)"
fi
# The client's back end, as the Engine setting stores it: Auto unless asked (--backends sets it per run).
[ "$vulkan" = 1 ] && client_env+=(VANDEL_BENCH_API=1)
[ "$gl" = 1 ] && client_env+=(VANDEL_BENCH_API=3)

# One client run of the standing view: prints "fps ui device driver process" (CPU ms per frame) and leaves the
# work figures in $work/work (the figures go to a file of their own: the client logs on standard output).
run_client() {
  # The figures are in the JSON or missing; what the process says at its exit (a sanitizer's report) is not one.
  env "${client_env[@]}" "$client" --benchmark_filter='BusyView/' --benchmark_min_time="$seconds" \
    --benchmark_out="$work/client.json" --benchmark_out_format=json >"$work/client.log" 2>&1 || true
  python3 - "$work/client.json" "$work/work" <<'PY'
import json, sys
c = json.load(open(sys.argv[1]))["benchmarks"][0]
need = ["map_width", "map_height", "map_vertices", "map_batches", "map_px", "frame_vertices", "frame_batches", "frame_px"]
with open(sys.argv[2], "w") as out:
    out.write(" ".join(str(int(round(c.get(k, 0)))) for k in need) + "\n")
    out.write("%.2f %.2f %.1f %.2f\n" % (c.get("map_overdraw_queued", 0), c.get("map_overdraw_drawn", 0), c["fps"], c.get("ui_cpu_ms", 0)))
print("%.2f %.3f %.3f %.3f %.3f" % (c["fps"], c.get("ui_cpu_ms", 0), c.get("device_cpu_ms", 0), c.get("driver_cpu_ms", 0),
                                    c.get("process_cpu_ms", 0)))
PY
}

# The bare program's figures: "fps ui driver process" (CPU ms per frame).
baseline_figures() {
  sed -n 's/^[a-z_]*baseline:.* fps=\([^ ]*\) ui_cpu_ms=\([^ ]*\) driver_cpu_ms=\([^ ]*\) process_cpu_ms=\([^ ]*\).*/\1 \2 \3 \4/p'
}

run_baseline() {
  read -r mw mh mv mb mp fv fb fp <"$work/work"
  env "${bare_env[@]}" "$baseline" --seconds "$seconds" --map "$mw" "$mh" "$mv" "$mb" "$mp" \
    --frame "$fv" "$fb" "$fp" | tee -a "$work/bare.log" | baseline_figures
}

# The floor under both: the bare program with no work, presenting an empty window of the same size.
run_empty() {
  env "${bare_env[@]}" "$baseline" --seconds "$seconds" | baseline_figures
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

client_api="its automatic choice"
[ "$vulkan" = 1 ] && client_api="Vulkan"
[ "$gl" = 1 ] && client_api="OpenGL ES"
against=", the client on $client_api, bare program $(basename "$baseline")"
[ "$backends" = 1 ] && against=", the client on Vulkan and on GL ES"
echo "$pairs pair(s), ${seconds}s each, under $where$against, $(nproc) cores," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$backends" = 1 ]; then
  # The client's busy view on each back end (client_fps_bench reads VANDEL_BENCH_API), Vulkan first in odd pairs.
  : >"$work/backends"
  for i in $(seq 1 "$pairs"); do
    order="1 3"
    [ $((i % 2)) = 0 ] && order="3 1"
    for api in $order; do
      # run_client prints the whole CPU split: the UI thread's and the whole process's are compared here.
      if [ "$api" = 1 ]; then read -r vf vcpu _ _ vproc < <(VANDEL_BENCH_API=1 run_client); fi
      if [ "$api" = 3 ]; then read -r gf gcpu _ _ gproc < <(VANDEL_BENCH_API=3 run_client); fi
    done
    echo "$vf $gf $vcpu $gcpu $vproc $gproc" >>"$work/backends"
    printf 'pair %d: Vulkan %6.1f fps (CPU ms/frame UI %.2f, process %.2f), GL ES %6.1f fps (UI %.2f, process %.2f);' \
      "$i" "$vf" "$vcpu" "$vproc" "$gf" "$gcpu" "$gproc"
    printf ' load %s\n' "$(cut -d' ' -f1 /proc/loadavg)"
  done
  col() { awk -v c="$1" '{ print $c }' "$work/backends" | median; }
  printf 'medians: Vulkan %.1f fps, GL ES %.1f fps; CPU ms/frame UI %.2f / %.2f, process %.2f / %.2f\n' \
    "$(col 1)" "$(col 2)" "$(col 3)" "$(col 4)" "$(col 5)" "$(col 6)"
  printf "median of the pairs' ratios Vulkan / GL ES: frame rate %.2fx, UI thread CPU per frame %.2fx,"' whole-process CPU per frame %.2fx\n' \
    "$(awk '{ print $1 / $2 }' "$work/backends" | median)" "$(awk '{ print $3 / $4 }' "$work/backends" | median)" \
    "$(awk '{ print $5 / $6 }' "$work/backends" | median)"
  exit 0
fi
# The client runs first once, so the baseline knows the work; that run is not counted.
run_client >/dev/null
: >"$work/pairs"
for i in $(seq 1 "$pairs"); do
  if [ $((i % 2)) = 1 ]; then
    read -r cf cui cdev cdrv cproc < <(run_client)
    read -r bf bui bdrv bproc < <(run_baseline)
  else
    read -r bf bui bdrv bproc < <(run_baseline)
    read -r cf cui cdev cdrv cproc < <(run_client)
  fi
  read -r _ eui edrv eproc < <(run_empty)
  echo "$cf $bf $cui $cdev $cdrv $cproc $bui $bdrv $bproc $eproc" >>"$work/pairs"
  printf 'pair %d, load %s: client %6.1f fps, CPU ms/frame UI %.2f + device %.2f + driver %.2f = process %.2f;' \
    "$i" "$(cut -d' ' -f1 /proc/loadavg)" "$cf" "$cui" "$cdev" "$cdrv" "$cproc"
  printf ' bare %6.1f fps, UI %.2f + driver %.2f = process %.2f; ratios: fps %.2fx, process CPU %.2fx;' \
    "$bf" "$bui" "$bdrv" "$bproc" "$(awk -v c="$cf" -v b="$bf" 'BEGIN { print c / b }')" \
    "$(awk -v c="$cproc" -v b="$bproc" 'BEGIN { print c / b }')"
  printf ' empty window: process %.2f\n' "$eproc"
done
read -r mw mh mv mb mp fv fb fp <"$work/work"
echo "work per frame: map pass ${mw}x${mh}, $mv vertices, $mb draw calls, $mp px; frame pass $fv vertices, $fb draw calls, $fp px"
read -r queued drawn _ <<<"$(sed -n 2p "$work/work")"
echo "map overdraw standing: queued ${queued}x, drawn ${drawn}x"
# The bare GL ES program's window framebuffer: sRGB like the client's wherever the platform offers one.
encodings=$(sed -n 's/.* window=\([a-z]*\).*/\1/p' "$work/bare.log" 2>/dev/null | sort -u | tr '\n' ' ')
[ -n "$encodings" ] && echo "bare window framebuffer: ${encodings% }"
# Once more while the player walks, the view drawn off its squares by a fraction of a step: composed as above,
# then drawn straight into the frame (smoothing off; the overdraw is then counted over the whole window).
"$client" --benchmark_filter='BusyViewWalking' --benchmark_min_time="$seconds" --benchmark_out="$work/walking.json" \
  --benchmark_out_format=json >"$work/walking.log" 2>&1
python3 - "$work/walking.json" <<'PY'
import json, sys
for c in json.load(open(sys.argv[1]))["benchmarks"]:
    where = "drawn into the frame" if "Direct" in c["name"] else "composed"
    print("map overdraw walking, %s: queued %.2fx, drawn %.2fx; client %.1f fps, CPU ms/frame UI %.2f, device %.2f,"
          " driver %.2f, process %.2f"
          % (where, c.get("map_overdraw_queued", 0), c.get("map_overdraw_drawn", 0), c["fps"], c.get("ui_cpu_ms", 0),
             c.get("device_cpu_ms", 0), c.get("driver_cpu_ms", 0), c.get("process_cpu_ms", 0)))
PY
col() { awk -v c="$1" '{ print $c }' "$work/pairs" | median; }
printf 'medians, CPU ms/frame: client %.1f fps, UI %.2f, device %.2f, driver %.2f, process %.2f\n' \
  "$(col 1)" "$(col 3)" "$(col 4)" "$(col 5)" "$(col 6)"
printf '                       bare   %.1f fps, UI %.2f, driver %.2f, process %.2f; empty window: process %.2f\n' \
  "$(col 2)" "$(col 7)" "$(col 8)" "$(col 9)" "$(col 10)"
printf "median of the pairs' ratios: frame rate %.2fx, whole-process CPU per frame %.2fx\n" \
  "$(awk '{ print $1 / $2 }' "$work/pairs" | median)" "$(awk '{ print $6 / $9 }' "$work/pairs" | median)"
