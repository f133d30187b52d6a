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

# The fuzzing build's compiler: clang 16 over g++ 12's standard library. That library offers std::expected only
# when __cpp_concepts is 202002, which clang 16 does not announce yet; Asio needs to be told that the compiler
# has C++20 coroutines.
fuzz_cxx=clang++-16
fuzz_clang_flags="-D__cpp_concepts=202002L -Wno-macro-redefined -DASIO_HAS_CO_AWAIT=1 -DASIO_HAS_STD_COROUTINE=1"

# The fuzzing build's tree (scripts/fuzz.sh builds its harnesses there; the check below reads its commands).
configure_fuzz_tree() {
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER="$fuzz_cxx" -DCMAKE_CXX_FLAGS="$fuzz_clang_flags" \
    -DVANDEL_LIBFUZZER=ON -DVANDEL_TESTS=OFF -DVANDEL_BENCH=OFF >/dev/null
}

# A cheap guard for the fuzzing build between its runs (clang refuses code that g++ lets pass): every unit that
# the harnesses and their libraries compile, as the fuzzing tree's own build commands list them, compiled with
# the same compiler and flags but without code generation, in parallel. Only the generated headers are made
# first; a precompiled header's contents are included as text instead of being built.
check_fuzz_compiler() {
  local tree="$root/build/fuzz" cxx harnesses
  cxx=$(command -v "$fuzz_cxx")
  configure_fuzz_tree "$tree"
  harnesses=$(ninja -C "$tree" -t targets all | sed -n 's/^\(fuzz_[a-z0-9_]*\): phony$/\1/p')
  [ -n "$harnesses" ] || { echo "check_fuzz_compiler: no harness in $tree" >&2; return 1; }
  # shellcheck disable=SC2086  # the targets are one word each
  ninja -C "$tree" --quiet $(ninja -C "$tree" -t inputs $harnesses | grep '^cmake_object_order_depends_target_')
  # shellcheck disable=SC2086
  ninja -C "$tree" -t commands $harnesses | sed 's|^.* [^ ]*/ccache ||' | grep "^$cxx .* -c " | grep -vF ' -emit-pch ' |
    sed -e 's| -MD -MT [^ ]* -MF [^ ]*||' -e 's| -o [^ ]*||' -e 's| -Xclang -include-pch -Xclang [^ ]*||' \
        -e 's| -c | -fsyntax-only |' |
    (cd "$tree" && xargs -d '\n' -P "$(nproc)" -I{} sh -c {})
}
