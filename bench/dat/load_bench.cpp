// Loading the type and sprite files against reading the same bytes without parsing them. The pair is
// generated once per run (the large set: tens of thousands of sprites; VANDEL_BENCH_SPRITES overrides
// the count) into a temporary directory.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "assetgen/asset_set.hpp"
#include "dat/read_file.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"

namespace {

// Owns the temporary directory: the constructor fills it and the destructor deletes it. Pass it by
// reference, because a copy's destructor would remove the files while the original still names
// them.
struct Pair {
    std::filesystem::path dir, dat, spr;
    // Size of both files together, the amount one iteration of the pair benchmarks counts as
    // processed.
    std::size_t bytes = 0;

    Pair() {
        std::size_t sprites = 40000;
        if (const char* n = std::getenv("VANDEL_BENCH_SPRITES")) sprites = std::strtoul(n, nullptr, 10);
        const auto generated = kemu::assetgen::generate_things(kemu::assetgen::SetSize::Large, sprites);
        // A writable array, because mkdtemp replaces the X's in place with the name it picked.
        char tmpl[] = "/tmp/vandel-dat-bench-XXXXXX";
        if (!::mkdtemp(tmpl)) std::abort();
        dir = tmpl;
        dat = dir / "Velka.dat";
        spr = dir / "Velka.spr";
        // Each stream is a temporary, so its file is flushed and closed at the end of the
        // statement, before a benchmark opens it by path.
        std::ofstream(dat, std::ios::binary).write(reinterpret_cast<const char*>(generated.dat.data()),
                                                   static_cast<std::streamsize>(generated.dat.size()));
        std::ofstream(spr, std::ios::binary).write(reinterpret_cast<const char*>(generated.spr.data()),
                                                   static_cast<std::streamsize>(generated.spr.size()));
        bytes = generated.dat.size() + generated.spr.size();
        std::fprintf(stderr, "generated pair: %zu sprites, dat %zu bytes, spr %zu bytes\n", generated.sprite_count,
                     generated.dat.size(), generated.spr.size());
    }
    ~Pair() {
        // With an error code, a failed removal is ignored rather than thrown out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Built on the first call and removed at normal exit. Each benchmark calls this before its loop,
// so generating the files is never timed.
const Pair& pair() {
    static const Pair p;
    return p;
}

void BM_ReadPairRaw(benchmark::State& state) {
    const Pair& p = pair();
    for (auto _ : state) {
        auto dat = kemu::dat::read_whole_file(p.dat);
        auto spr = kemu::dat::read_whole_file(p.spr);
        if (!dat || !spr) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(dat);
        benchmark::DoNotOptimize(spr);
    }
    // Both pair benchmarks use the same total, so their rates compare directly: 10 iterations over
    // a 1,000-byte pair count as 10,000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.bytes));
}
BENCHMARK(BM_ReadPairRaw)->Unit(benchmark::kMillisecond);

void BM_LoadPair(benchmark::State& state) {
    const Pair& p = pair();
    for (auto _ : state) {
        auto things = kemu::dat::load_dat(p.dat);
        auto sprites = kemu::dat::spr::load_spr(p.spr);
        if (!things || !sprites) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(things);
        benchmark::DoNotOptimize(sprites);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.bytes));
}
BENCHMARK(BM_LoadPair)->Unit(benchmark::kMillisecond);

// The type file alone, where the parsing is: most of the pair's bytes are sprite pixels.
void BM_ReadDatRaw(benchmark::State& state) {
    // No byte rate is set here or in BM_LoadDat, so compare the two by time per iteration.
    const Pair& p = pair();
    for (auto _ : state) benchmark::DoNotOptimize(kemu::dat::read_whole_file(p.dat));
}
BENCHMARK(BM_ReadDatRaw)->Unit(benchmark::kMicrosecond);

void BM_LoadDat(benchmark::State& state) {
    const Pair& p = pair();
    for (auto _ : state) benchmark::DoNotOptimize(kemu::dat::load_dat(p.dat));
}
BENCHMARK(BM_LoadDat)->Unit(benchmark::kMicrosecond);

}  // namespace
