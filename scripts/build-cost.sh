#!/usr/bin/env bash
# What a cold CI run costs: builds the sanitizer tree and the optimised tree (client and benchmarks) from
# nothing with the compiler cache off, runs the tests, and prints the CPU seconds of each build, the wall time
# of the tests and the twenty slowest translation units (from Ninja's log).
# Usage: scripts/build-cost.sh [work-dir]   (default: build/cost; it is emptied first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
source scripts/lib/ci-trees.sh

work=${1:-build/cost}
rm -rf "$work"
mkdir -p "$work"
export CCACHE_DISABLE=1

# Runs a command and sets cpu_seconds to the CPU time (user + system) it and its children took, from this
# shell's own accounting. Runs in this shell, so a failing build ends the script.
cpu_of() {
  local pid=$BASHPID before after
  before=$(awk '{print $14+$15+$16+$17}' "/proc/$pid/stat")
  "$@"
  after=$(awk '{print $14+$15+$16+$17}' "/proc/$pid/stat")
  cpu_seconds=$(( (after - before) / $(getconf CLK_TCK) ))
}

build_tree() {  # <configure-function> <dir> [targets, separated by blanks]
  "$1" "$2"
  # shellcheck disable=SC2086  # one word per target
  cmake --build "$2" -j "$(nproc)" ${3:+--target $3} >"$2/build.log" 2>&1 || { tail -50 "$2/build.log"; exit 1; }
}

cpu_of build_tree configure_test_tree "$work/ci"
test_cpu=$cpu_seconds
start=$(date +%s)
tests_status=0
run_tests "$work/ci" >"$work/tests.log" 2>&1 || tests_status=$?
tests_wall=$(( $(date +%s) - start ))
cpu_of build_tree configure_release_client "$work/release" "vandel benchmarks"
release_cpu=$cpu_seconds

printf 'sanitizer tree build: %6d CPU s\n' "$test_cpu"
printf 'optimised tree:       %6d CPU s (client and benchmarks)\n' "$release_cpu"
printf 'builds in all:        %6d CPU s (%d CPU min)\n' $((test_cpu + release_cpu)) $(((test_cpu + release_cpu) / 60))
printf 'tests:                %6d s wall on %d cores (%s)\n' "$tests_wall" "$(nproc)" \
  "$(grep -E 'tests passed|tests failed' "$work/tests.log" | tail -1)"
echo "twenty slowest translation units (s, sanitizer tree):"
awk -F'\t' 'NR > 1 && $4 ~ /\.o$/ { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' "$work/ci/.ninja_log" |
  sort -rn | head -20
[ "$tests_status" -eq 0 ]
