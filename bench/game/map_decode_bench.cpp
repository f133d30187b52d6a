// Decoding speed of map messages: the full map of the test server's small world, a full map with
// every square of all eight floors covered, and a stream of typical live frames (the player's steps
// with the rows they scroll in, effects, animated texts and missiles), each frame applied as the
// network thread applies it, snapshot included. Reported in bytes per second, each beside a plain pass of
// the base byte reader over the same bytes (the `ReaderPass` benchmarks): the ratio is how close
// decoding comes to the cost of reading. The full-map benchmarks also count the heap bytes the decoded
// map holds (`map_bytes`).

#include <benchmark/benchmark.h>

#include <map>
#include <tuple>

#include "base/bytes.hpp"
#include "dat/things.hpp"
#include "game/dispatch.hpp"
#include "game/message_queue.hpp"
#include "testserver/map_wire.hpp"
#include "testserver/small_world.hpp"
#include "heap_counter.hpp"

namespace {

namespace game = kemu::game;
namespace mw = kemu::testserver::mapwire;
using Bytes = std::vector<std::uint8_t>;

const kemu::dat::Things& things() {
    static const kemu::dat::Things table = [] {
        auto loaded = kemu::dat::load_dat(VANDEL_GENERATED_ASSETS_DIR "/things/800/Velka.dat");
        return loaded ? std::move(*loaded) : kemu::dat::Things{};
    }();
    return table;
}

// Applies one frame's messages; false when one failed.
bool apply_frame(const Bytes& frame, game::MessageQueue& queue, game::GameState& state, game::CreatureNames& names) {
    queue.push(frame);
    bool ok = true;
    while (!queue.current().empty()) {
        const auto bytes = queue.current();
        auto body = kemu::protocol::InputMessage::view(bytes.subspan(1));
        if (!game::apply_opcode(bytes[0], body, things(), names, state)) {
            queue.skip_message();
            ok = false;
            continue;
        }
        queue.advance(1 + body.pos());
    }
    return ok;
}

// One pass over the bytes with the base byte reader, one u8 at a time: the floor of any decoder.
void reader_pass(benchmark::State& bench, const std::vector<Bytes>& frames) {
    std::size_t bytes = 0;
    for (const Bytes& f : frames) bytes += f.size();
    for (auto _ : bench) {
        std::uint32_t sum = 0;
        for (const Bytes& f : frames) {
            kemu::base::ByteReader reader(f);
            while (auto b = reader.u8()) sum += *b;
        }
        benchmark::DoNotOptimize(sum);
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * bytes));
}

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

// 18 x 14 squares on floors 7 to 0, each with a ground, a border on every third and an item on every
// fifth, and a creature on every 23rd.
Bytes every_floor_covered() {
    std::map<std::tuple<int, int, int>, mw::WireSquare> squares;
    std::uint32_t id = 0x40000000;
    for (int z = 0; z <= 7; ++z)
        for (int x = 80; x < 120; ++x)
            for (int y = 80; y < 120; ++y) {
                mw::WireSquare s{mw::WireItem{100, std::nullopt}};
                // Made in place: g++ 12 at -O3 takes a moved temporary variant's creature name for uninitialised.
                if ((x + y) % 3 == 0) s.emplace_back(mw::WireItem{140, std::nullopt});
                if ((x * 3 + y) % 5 == 0) s.emplace_back(mw::WireItem{2132, 20});
                if ((x * 7 + y * 5 + z) % 23 == 0) {
                    mw::WireCreature c;
                    c.id = id++;
                    c.name = "Rat";
                    c.outfit.look_type = 9;
                    s.push_back(c);
                }
                squares[{x, y, z}] = std::move(s);
            }
    const mw::SquareSource source = [&](std::int32_t x, std::int32_t y, int z) -> const mw::WireSquare* {
        const auto it = squares.find({x, y, z});
        return it == squares.end() ? nullptr : &it->second;
    };
    return mw::full_map_message(source, {100, 100, 7});
}

void BM_FullMapEveryFloorCovered(benchmark::State& bench) { decode_full_map(bench, every_floor_covered()); }
BENCHMARK(BM_FullMapEveryFloorCovered);

void BM_ReaderPassFullMapEveryFloorCovered(benchmark::State& bench) { reader_pass(bench, {every_floor_covered()}); }
BENCHMARK(BM_ReaderPassFullMapEveryFloorCovered);

// Ten steps east and ten back, with the scheduled events between them: the state comes back to where
// it started, so the stream can be replayed.
struct LiveStream {
    game::GameState state;  // as the entry burst left it
    game::CreatureNames names;
    std::vector<Bytes> frames;
};

LiveStream live_stream() {
    kemu::testserver::SmallWorld world(0x10000001, "Bench");
    LiveStream live;
    live.state.player_id = 0x10000001;
    game::MessageQueue queue;
    for (const Bytes& m : world.enter()) apply_frame(m, queue, live.state, live.names);
    for (int i = 0; i < 20; ++i) {
        for (Bytes& f : world.answer(Bytes{std::uint8_t(i < 10 ? 0x66 : 0x68)})) live.frames.push_back(std::move(f));
        for (Bytes& f : world.tick()) live.frames.push_back(std::move(f));
    }
    return live;
}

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
