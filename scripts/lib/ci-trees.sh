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
# has C++20 coroutines. scripts/fuzz.sh builds with these flags.
fuzz_cxx=clang++-16
fuzz_clang_flags="-D__cpp_concepts=202002L -Wno-macro-redefined -DASIO_HAS_CO_AWAIT=1 -DASIO_HAS_STD_COROUTINE=1"

# A cheap guard for the fuzzing build between its runs: the cyclopedia's JSON and its readers (the code clang has
# refused where g++ let it pass) compiled, without code generation, by the fuzzing build's compiler.
check_fuzz_compiler() {
  find "$root/src/game/cyclopedia" -name '*.cpp' -print0 | sort -z |
    xargs -0 -P "$(nproc)" -n 1 "$fuzz_cxx" -std=c++2b $fuzz_clang_flags -fsyntax-only -I"$root/src"
}
