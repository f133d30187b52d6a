# Configures the two trees CI builds, so that the test run, CI and the cost report agree on their flags.
# Sourced; needs $root (the checkout).

# The test tree: AddressSanitizer + UndefinedBehaviorSanitizer, lightly optimised, with line tables only
# (what the sanitizers' stack traces need; full debug info doubles the objects and the time to write them).
configure_test_tree() {
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DVANDEL_SANITIZE=ON >/dev/null
}

# The run command's optimised client and the benchmarks (their figures come from an optimised build), built
# with warnings as errors and in batches like the other trees (the optimiser's false reports across a batch are
# handled where they arise). The client is target `vandel`, the benchmarks target `benchmarks`.
configure_release_client() {
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANDEL_TESTS=OFF -DVANDEL_BENCH=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
}

# Runs the test tree's tests with the sanitizer options the suite expects.
run_tests() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
  LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$1" --output-on-failure -j "$(nproc)" --timeout 300
}
