#!/usr/bin/env bash
# Start-up benchmark: how long the client takes to present its first frame and how much resident memory it
# holds at the login screen, as ratios to a bare GL ES program (startup_baseline) measured in the same run, or,
# with --vulkan, of the client on Vulkan to a bare Vulkan program (vulkan_baseline --startup).
#
# Both programs are started alternately, several times, under a private Xvfb, each as a new user would meet
# them (empty configuration directory, empty shader and pipeline caches; with --warm, as they start again: each
# program keeps its configuration and cache directories from one run to the next, filled by a first run that is
# not counted). A run
# ends once its first frame is saved (VANDEL_SCREENSHOT) and the login screen has been shown for --settle
# seconds; then the peak (VmHWM) and the current (VmRSS) resident memory are read, the current split by what it
# holds (the program's own code and data, the graphics driver's libraries, the other libraries, the heaps and
# anonymous memory, the rest), and the program is asked to close. Times come from the programs' own log lines ("first frame presented", and "capture: frame saved" once
# the screenshot is written; both programs read their first frame back before presenting it and write it after),
# measured from the moment the benchmark starts the process. The machine's load is printed with the figures: compare only figures of one run.
#
#   bench/startup/startup.sh [--build DIR] [--runs N] [--settle SECONDS] [--no-build] [--keep]
#                            [--vulkan | --backends] [--wayland] [--warm]
#
# --build DIR   build directory (default build/release, configured as an optimised build when missing)
# --runs N      pairs of runs (default 7)
# --settle S    seconds at the login screen before memory is read (default 2)
# --no-build    use the programs already built in DIR
# --keep        keep the logs and screenshots (their directory is printed)
# --vulkan      the client on Vulkan against the bare Vulkan program (else the client on its automatic choice
#               against the bare GL ES program)
# --backends    compare the client with itself instead: on OpenGL ES (in the baseline's place) and on Vulkan
# --wayland     every program under a private Wayland compositor (weston on the private X server)
# --warm        each program keeps its configuration directory (XDG_CONFIG_HOME: what a first start writes
#               there, the client's default server file) and its cache directory (XDG_CACHE_HOME, the driver's
#               shader cache) across its runs, filled by one uncounted run first: a start after the first, where
#               the cold default is a new user's
#
# SPDLOG_LEVEL (default info) is the programs' log level: debug shows more of their way to the first frame in
# the logs --keep leaves.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/release"
runs=7
settle=2
do_build=1
keep=0
backends=0
vulkan=0
wayland=0
warm=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" 2>/dev/null && pwd || echo "$2"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --no-build) do_build=0; shift ;;
    --keep) keep=1; shift ;;
    --backends) backends=1; shift ;;
    --vulkan) vulkan=1; shift ;;
    --wayland) wayland=1; shift ;;
    --warm) warm=1; shift ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

[ "$vulkan" = 1 ] && [ "$backends" = 1 ] && { echo "--vulkan and --backends exclude each other" >&2; exit 2; }
if [ "$do_build" = 1 ]; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANDEL_TESTS=OFF >/dev/null
  fi
  cmake -S "$root" -B "$build" -DVANDEL_BENCH=ON >/dev/null
  cmake --build "$build" -j "${VANDEL_BENCH_JOBS:-3}" --target vandel startup_baseline vulkan_baseline assets
fi

client="$build/src/client/vandel"
baseline="$build/bench/startup/startup_baseline"
baseline_args=()
if [ "$vulkan" = 1 ]; then
  baseline="$build/bench/startup/vulkan_baseline"
  baseline_args=(--startup)
fi
assets="$build/assets"
for f in "$client" "$baseline"; do
  [ "$backends" = 1 ] && [ "$f" = "$baseline" ] && continue
  [ -x "$f" ] || { echo "missing $f (build it, or drop --no-build)" >&2; exit 1; }
done
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: nothing to measure" >&2
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/startup-bench.XXXXXX")
xvfb_pid=""
weston_pid=""
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if [ "$keep" = 1 ]; then echo "logs kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# 1. A private display, and with --wayland a compositor on it that every program reaches.
# shellcheck source=bench/startup/private_display.sh
source "$root/bench/startup/private_display.sh"
start_private_display "$work"
display_env=(-u WAYLAND_DISPLAY -u WAYLAND_SOCKET DISPLAY="$display" SDL_VIDEODRIVER=x11)
where="Xvfb $display"
if [ "$wayland" = 1 ]; then
  command -v weston >/dev/null || { echo "weston is not installed: nothing to measure" >&2; exit 77; }
  start_private_compositor "$work"
  display_env=(-u DISPLAY "${wayland_env[@]}")
  where="weston (Wayland) on Xvfb $display"
fi

now_ms() { date +%s%3N; }

# Milliseconds since the epoch of the first log line that matches a pattern, or nothing.
line_ms() {
  local stamp
  stamp=$(grep -m1 -- "$2" "$1" | cut -d' ' -f1) || true
  [ -n "$stamp" ] && date -d "${stamp/T/ }" +%s%3N
}

# kB of a /proc/PID/status field.
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status" 2>/dev/null; }

# kB resident of a process by what holds it: "program driver libraries anonymous other". The program is its
# executable's mappings; the driver the graphics libraries Mesa and the Vulkan loader bring (with LLVM, which
# compiles the shaders); anonymous the heaps, the threads' stacks and arenas and whatever the driver maps for
# its device memory.
resident_split_kb() {
  awk -v exe="$(readlink -f "/proc/$1/exe")" '
    /^[0-9a-f]+-[0-9a-f]+ / { path = ""; for (i = 6; i <= NF; i++) path = path (i > 6 ? " " : "") $i; next }
    $1 == "Rss:" {
      if (path == exe) kind = "program"
      else if (path ~ /(libvulkan|libLLVM|_dri\.so|libgallium|libGLX|libEGL|libGLES|libglapi|libgbm|libdrm)/) kind = "driver"
      else if (path ~ /\.so/) kind = "libraries"
      else if (path == "" || path == "[heap]" || path ~ /^\[(anon|stack)/) kind = "anonymous"
      else kind = "other"
      kb[kind] += $2
    }
    END { print kb["program"] + 0, kb["driver"] + 0, kb["libraries"] + 0, kb["anonymous"] + 0, kb["other"] + 0 }
  ' "/proc/$1/smaps" 2>/dev/null
}

# The configuration directory of run <program>-<i>: its own, or with --warm the program's across its runs.
config_dir() {
  if [ "$warm" = 1 ]; then echo "$work/${1%-*}-config"; else echo "$work/$1/config"; fi
}

# One run: a name, then the command. Prints "presented_ms saved_ms peak_kb rss_kb start_ms" and leaves the log
# as $work/<name>.log and the resident split as $work/<name>.split. Both programs log "first frame presented" and, once the screenshot is written,
# "capture: frame saved".
run_one() {
  local name=$1
  shift
  local dir="$work/$name"
  local cache="$dir/cache"
  [ "$warm" = 1 ] && cache="$work/${name%-*}-cache"
  local config
  config=$(config_dir "$name")
  mkdir -p "$dir" "$config" "$cache"
  local log="$work/$name.log"
  local start
  start=$(now_ms)
  env "${display_env[@]}" \
    XDG_CONFIG_HOME="$config" XDG_CACHE_HOME="$cache" MESA_SHADER_CACHE_DIR="$cache/mesa" \
    KEMU_ASSETS_DIR="$assets" VANDEL_SCREENSHOT="$dir/first-frame.png" SPDLOG_LEVEL=${SPDLOG_LEVEL:-info} \
    "$@" >"$log" 2>&1 &
  local pid=$!
  local waited=0
  until grep -q -- "first frame presented" "$log" && grep -q -- "capture: frame saved" "$log"; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -ge 6000 ]; then
      echo "$name: no first frame (log follows)" >&2
      cat "$log" >&2
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      return 1
    fi
    sleep 0.02
    waited=$((waited + 1))
  done
  sleep "$settle"
  local peak rss
  peak=$(status_kb "$pid" VmHWM)
  rss=$(status_kb "$pid" VmRSS)
  resident_split_kb "$pid" >"$work/$name.split"
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$(($(line_ms "$log" "first frame presented") - start)) $(($(line_ms "$log" "capture: frame saved") - start))" \
    "$peak $rss $start"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Appends one line to a phase table: ms from the process start to the first mark, then from each mark to the next.
record_phases() {
  local log=$1 prev=$2 table=$3
  shift 3
  local phases="" t mark
  for mark in "$@"; do
    t=$(line_ms "$log" "$mark")
    if [ -n "$t" ]; then
      phases="$phases $((t - prev))"
      prev=$t
    else
      phases="$phases -"
    fi
  done
  echo "${phases# }" >>"$table"
}

# 2. Alternate the two programs, the baseline first in odd pairs and second in even ones. With --backends the
#    two are the client on OpenGL ES ("gl", the baseline's place) and on Vulkan ("vulkan", the client's).
a=baseline
b=client
[ "$backends" = 1 ] && a=gl && b=vulkan
: >"$work/$a.tsv"
: >"$work/$b.tsv"
: >"$work/$a-split.tsv"
: >"$work/$b-split.tsv"
client_marks=("Tessaly client" "event loop ready" "dat: loaded" "spr: loaded" "graphics adapter"
  "renderer initialized" "first frame presented" "capture: frame saved")
baseline_marks=("baseline: started" "event loop ready" "window shown" "context" "first frame presented"
  "capture: frame saved")
caches=cold
[ "$warm" = 1 ] && caches=warm
echo "$where, bare program $(basename "$baseline"), $runs pair(s), settle ${settle}s, $caches caches, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
# Sets `program` to the command of run i of a program, its back end chosen in its configuration directory.
setup_run() {
  local who=$1 i=$2
  program=("$client")
  [ "$who" = baseline ] && program=("$baseline" "${baseline_args[@]}")
  # The client's back end, as the Engine setting stores it: Vulkan for --vulkan, each in turn for --backends.
  local api=""
  [ "$vulkan" = 1 ] && [ "$who" = client ] && api=1
  [ "$who" = vulkan ] && api=1
  [ "$who" = gl ] && api=3
  if [ -n "$api" ]; then
    mkdir -p "$(config_dir "$who-$i")/Vandel"
    echo "graphics_api=$api" >"$(config_dir "$who-$i")/Vandel/settings.cfg"
  fi
}
if [ "$warm" = 1 ]; then
  for who in $a $b; do
    setup_run "$who" 0
    run_one "$who-0" "${program[@]}" >/dev/null
  done
fi
for i in $(seq 1 "$runs"); do
  order="$a $b"
  [ $((i % 2)) = 0 ] && order="$b $a"
  for who in $order; do
    setup_run "$who" "$i"
    read -r presented saved peak rss start < <(run_one "$who-$i" "${program[@]}")
    echo "$presented $saved $peak $rss" >>"$work/$who.tsv"
    cat "$work/$who-$i.split" >>"$work/$who-split.tsv"
    if [ "$who" = baseline ]; then
      record_phases "$work/$who-$i.log" "$start" "$work/$who-phases.tsv" "${baseline_marks[@]}"
    else
      record_phases "$work/$who-$i.log" "$start" "$work/$who-phases.tsv" "${client_marks[@]}"
    fi
    printf '%-9s run %d: first frame presented %5d ms, saved %5d ms; peak %4d MB, steady %4d MB\n' "$who" "$i" \
      "$presented" "$saved" $((peak / 1024)) $((rss / 1024))
  done
done

# 3. Medians and ratios.
col() { awk -v c="$2" '{ print $c }' "$1" | median; }
awk -v bf="$(col "$work/$a.tsv" 1)" -v bs="$(col "$work/$a.tsv" 2)" \
  -v bp="$(col "$work/$a.tsv" 3)" -v br="$(col "$work/$a.tsv" 4)" \
  -v cf="$(col "$work/$b.tsv" 1)" -v cs="$(col "$work/$b.tsv" 2)" \
  -v cp="$(col "$work/$b.tsv" 3)" -v cr="$(col "$work/$b.tsv" 4)" -v a="$a" -v b="$b" 'BEGIN {
  printf "\nmedians                 %8s   %8s    ratio   %s - %s\n", a, b, b, a
  printf "first frame presented   %6.0f ms  %6.0f ms   %5.2fx\n", bf, cf, cf / bf
  printf "first frame saved       %6.0f ms  %6.0f ms   %5.2fx\n", bs, cs, cs / bs
  printf "peak resident           %6.1f MB  %6.1f MB   %5.2fx   %+6.1f MB\n", bp / 1024, cp / 1024, cp / bp, (cp - bp) / 1024
  printf "steady resident         %6.1f MB  %6.1f MB   %5.2fx   %+6.1f MB\n", br / 1024, cr / 1024, cr / br, (cr - br) / 1024
}'
# Where the steady resident memory differs: the median of each part.
parts=("own code and data" "graphics driver code" "other libraries" "heaps and anonymous" "other mappings")
for part in 1 2 3 4 5; do
  awk -v n="${parts[part - 1]}" -v x="$(col "$work/$a-split.tsv" "$part")" -v y="$(col "$work/$b-split.tsv" "$part")" \
    'BEGIN { printf "  steady: %-20s %6.1f MB  %6.1f MB            %+6.1f MB\n", n, x / 1024, y / 1024, (y - x) / 1024 }'
done
# Median phases, each from the previous mark; the first from the process start.
print_phases() {
  local table=$1 i=1 mark
  shift
  for mark in "$@"; do
    printf '  %-24s %6s\n' "$mark" "$(awk -v c="$i" '$c != "-" { print $c }' "$table" | median)"
    i=$((i + 1))
  done
}
# Each pair ran back to back, under much the same load: the median of the pairs' own ratios drifts less when the
# machine's load changes during the run.
pair_ratio() { paste "$work/$b.tsv" "$work/$a.tsv" | awk -v c="$1" '{ print $c / $(c + 4) }' | median; }
printf 'median of the pairs'"'"' ratios: first frame presented %.2fx, saved %.2fx\n' "$(pair_ratio 1)" "$(pair_ratio 2)"
echo
echo "$b phases (median ms, each from the previous line; the first from the process start):"
print_phases "$work/$b-phases.tsv" "${client_marks[@]}"
echo "$a phases:"
if [ "$a" = baseline ]; then
  print_phases "$work/$a-phases.tsv" "${baseline_marks[@]}"
else
  print_phases "$work/$a-phases.tsv" "${client_marks[@]}"
fi
