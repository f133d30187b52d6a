#!/usr/bin/env bash
# Sets up, builds (AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
source scripts/lib/ci-trees.sh

build=${VANDEL_TEST_BUILD_DIR:-build/ci}
# A fresh clone elsewhere still hits the compiler cache: paths are hashed relative to the checkout.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
configure_test_tree "$build"
cmake --build "$build" -j "$(nproc)"
run_tests "$build"
