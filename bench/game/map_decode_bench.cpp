// Decoding speed of map messages: the full map of the test server's small world, a full map with
// every square of all eight floors covered, and a stream of typical live frames (the player's steps
// with the rows they scroll in, effects, animated texts and missiles), each frame applied as the
// network thread applies it, snapshot included. Reported in bytes per second, each beside a plain pass of
// the base byte reader over the same bytes (the `ReaderPass` benchmarks): the ratio is how close
// decoding comes to the cost of reading. The full-map benchmarks also count the heap bytes the decoded
// map holds (`map_bytes`).

#include <benchmark/benchmark.h>

#include "decode_frames.hpp"
#include "heap_counter.hpp"

namespace {

namespace game = kemu::game;
using kemu::bench::apply_frame;
using kemu::bench::Bytes;
using kemu::bench::every_floor_covered;
using kemu::bench::live_stream;
using kemu::bench::LiveStream;
using kemu::bench::reader_pass;

void decode_full_map(benchmark::State& bench, const Bytes& message) {
    game::MessageQueue queue;
    game::CreatureNames names;
    bench.counters["map_bytes"] = double(kemu::bench::bytes_held_by([&] {
        game::GameState state;
        apply_frame(message, queue, state, names);
        return state;
    }));
    for (auto _ : bench) {
        game::GameState state;
        if (!apply_frame(message, queue, state, names)) bench.SkipWithError("full map failed to decode");
        benchmark::DoNotOptimize(state.world);
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * message.size()));
}

Bytes small_world_full_map() {
    kemu::testserver::SmallWorld world(0x10000001, "Bench");
    return world.enter().front();
}

void BM_FullMapSmallWorld(benchmark::State& bench) { decode_full_map(bench, small_world_full_map()); }
BENCHMARK(BM_FullMapSmallWorld);

void BM_ReaderPassFullMapSmallWorld(benchmark::State& bench) { reader_pass(bench, {small_world_full_map()}); }
BENCHMARK(BM_ReaderPassFullMapSmallWorld);

void BM_FullMapEveryFloorCovered(benchmark::State& bench) { decode_full_map(bench, every_floor_covered()); }
BENCHMARK(BM_FullMapEveryFloorCovered);

void BM_ReaderPassFullMapEveryFloorCovered(benchmark::State& bench) { reader_pass(bench, {every_floor_covered()}); }
BENCHMARK(BM_ReaderPassFullMapEveryFloorCovered);

// The live frames with each snapshot either dropped at once or held until the next one replaces it, as
// the UI thread holds the state it draws: a held snapshot keeps the map's chunks shared, so the first
// change after it clones the chunk it changes.
void live_frames(benchmark::State& bench, bool hold_snapshot) {
    LiveStream live = live_stream();
    game::GameState& state = live.state;
    game::CreatureNames& names = live.names;
    game::MessageQueue queue;
    const std::vector<Bytes>& frames = live.frames;
    std::size_t bytes = 0;
    for (const Bytes& f : frames) bytes += f.size();
    game::GameState held;
    for (auto _ : bench) {
        for (const Bytes& f : frames) {
            if (!apply_frame(f, queue, state, names)) bench.SkipWithError("live frame failed to decode");
            if (hold_snapshot) held = state.take_snapshot();
            else benchmark::DoNotOptimize(state.take_snapshot());
        }
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * bytes));
    bench.counters["frames"] = double(frames.size());
    bench.counters["frame_bytes"] = double(bytes) / double(frames.size());
}

void BM_LiveFrames(benchmark::State& bench) { live_frames(bench, false); }
BENCHMARK(BM_LiveFrames);

void BM_LiveFramesHoldingTheLastSnapshot(benchmark::State& bench) { live_frames(bench, true); }
BENCHMARK(BM_LiveFramesHoldingTheLastSnapshot);

void BM_ReaderPassLiveFrames(benchmark::State& bench) { reader_pass(bench, live_stream().frames); }
BENCHMARK(BM_ReaderPassLiveFrames);

// The largest frame, 65,535 messages of one byte each (0xA3, a cancelled target): applying it must cost
// linear time in the frame, not a copy of the rest of the frame per message.
Bytes one_byte_messages() { return Bytes(0xFFFF, 0xA3); }

void BM_FrameOfOneByteMessages(benchmark::State& bench) {
    const Bytes frame = one_byte_messages();
    game::MessageQueue queue;
    game::CreatureNames names;
    game::GameState state;
    for (auto _ : bench) {
        if (!apply_frame(frame, queue, state, names)) bench.SkipWithError("one-byte message failed to decode");
        benchmark::DoNotOptimize(state.target_cancelled);
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * frame.size()));
}
BENCHMARK(BM_FrameOfOneByteMessages)->Unit(benchmark::kMillisecond);

void BM_ReaderPassFrameOfOneByteMessages(benchmark::State& bench) { reader_pass(bench, {one_byte_messages()}); }
BENCHMARK(BM_ReaderPassFrameOfOneByteMessages)->Unit(benchmark::kMillisecond);

}  // namespace
