#pragma once
// What the decoding benchmarks share: the generated type table, a frame applied as the network thread
// applies it, a plain pass of the base byte reader over the same bytes (the floor of any decoder), and the
// map benchmark's inputs (a full map with every floor covered, the small world's live frames), whose sizes
// the creature benchmark's frames take. Inline: one copy for every benchmark file of the executable.

#include <benchmark/benchmark.h>

#include <map>
#include <tuple>
#include <vector>

#include "base/bytes.hpp"
#include "dat/things.hpp"
#include "game/dispatch.hpp"
#include "game/message_queue.hpp"
#include "testserver/map_wire.hpp"
#include "testserver/small_world.hpp"

namespace kemu::bench {

using Bytes = std::vector<std::uint8_t>;

inline const kemu::dat::Things& things() {
    static const kemu::dat::Things table = [] {
        auto loaded = kemu::dat::load_dat(VANDEL_GENERATED_ASSETS_DIR "/things/800/Velka.dat");
        return loaded ? std::move(*loaded) : kemu::dat::Things{};
    }();
    return table;
}

// Applies one frame's messages; false when one failed.
inline bool apply_frame(const Bytes& frame, game::MessageQueue& queue, game::GameState& state,
                        game::CreatureNames& names) {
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
inline void reader_pass(benchmark::State& bench, const std::vector<Bytes>& frames) {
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

// 18 x 14 squares on floors 7 to 0, each with a ground, a border on every third and an item on every
// fifth, and a creature on every 23rd.
inline Bytes every_floor_covered() {
    namespace mw = testserver::mapwire;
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

// Ten steps east and ten back, with the scheduled events between them: the state comes back to where
// it started, so the stream can be replayed.
struct LiveStream {
    game::GameState state;  // as the entry burst left it
    game::CreatureNames names;
    std::vector<Bytes> frames;
};

inline LiveStream live_stream() {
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

}  // namespace kemu::bench
