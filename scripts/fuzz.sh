#!/usr/bin/env bash
# Fuzzes one harness of fuzz/ with libFuzzer: ./scripts/fuzz.sh <harness> [seconds]   (default 600 s)
# Installs clang 16 and its fuzzer runtime when missing, builds the harnesses into build/fuzz with
# -fsanitize=fuzzer,address,undefined, then fuzzes, starting from fuzz/corpus/<harness>/. New inputs go to
# fuzz/corpus/<harness>.new/ and any crashing input to fuzz/corpus/<harness>.crashes/, beside the corpus;
# keep the few that matter in the corpus (every input that ever found a fault).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
harness=${1:?usage: scripts/fuzz.sh <harness> [seconds]}
seconds=${2:-600}
corpus="$root/fuzz/corpus/$harness"
[ -d "$corpus" ] || { echo "no harness named $harness (no $corpus)" >&2; exit 2; }

"$root/scripts/install-deps.sh"
# clang 16 and libFuzzer (libclang_rt.fuzzer, in libclang-rt-16-dev on Debian 12).
if [ ! -x /usr/bin/clang++-16 ] || [ ! -e /usr/lib/llvm-16/lib/clang/16/lib/linux/libclang_rt.fuzzer-x86_64.a ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang-16 libclang-rt-16-dev >/dev/null
fi

# The tree, its compiler and flags, shared with CI's compile-only check of the fuzzing build.
source "$root/scripts/lib/ci-trees.sh"
build="$root/build/fuzz"
configure_fuzz_tree "$build"
cmake --build "$build" -j"${FUZZ_JOBS:-3}" --target "fuzz_$harness"

mkdir -p "$corpus.new" "$corpus.crashes"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$corpus.crashes"
# New inputs land in the first directory; the checked-in corpus is read, never written.
exec "$build/fuzz/fuzz_$harness" "$corpus.new" "$corpus" -max_total_time="$seconds" \
  -artifact_prefix="$corpus.crashes/" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
  ${FUZZ_ARGS:-}
