// Decoding speed of frames full of creature updates: a crowd of 126 creatures in view, each in turn losing
// health, changing outfit, speed and skull and stepping aside, then everything put back, and as many others
// appearing beside them and going again, so that the stream can be replayed. The frames are cut at the map
// benchmark's sizes: the small world's live frames (their mean) and a full map with every floor covered. Each
// frame is applied as the network thread applies it, snapshot included. Reported in bytes per second beside a
// plain pass of the base byte reader over the same bytes, with the allocations a replay of the whole stream
// makes per creature update (`allocations_per_update`) and per frame. A creature that appears gets a record of
// its own (one allocation); with the last snapshot held, the first change to a creature, a chunk or the map's
// table after each snapshot copies it.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <tuple>

#include "decode_frames.hpp"
#include "heap_counter.hpp"

namespace {

namespace game = kemu::game;
namespace mw = kemu::testserver::mapwire;
using kemu::bench::apply_frame;
using kemu::bench::Bytes;

constexpr mw::WirePosition centre{100, 100, 7};
constexpr std::uint32_t first_resident = 0x40000000, first_visitor = 0x48000000;
const char* const creature_names[] = {"Rat", "Orc Warlord", "Dragon Lord", "Ghoul", "Bonelord", "Hero"};

// The residents stand on the even columns of the view's floor (x 92 to 108, y 94 to 107); the odd column to
// the right of each is where it steps and where a visitor appears.
struct Crowd {
    std::vector<mw::WirePosition> homes;
    std::vector<mw::WireCreature> residents;
};

Crowd crowd() {
    Crowd c;
    for (std::uint16_t x = 92; x <= 108; x += 2) {
        for (std::uint16_t y = 94; y <= 107; ++y) {
            mw::WireCreature r;
            r.id = first_resident + static_cast<std::uint32_t>(c.residents.size());
            r.name = creature_names[c.residents.size() % std::size(creature_names)];
            r.outfit.look_type = 9;
            c.homes.push_back({x, y, 7});
            c.residents.push_back(r);
        }
    }
    return c;
}

mw::WirePosition beside(mw::WirePosition p) { return {static_cast<std::uint16_t>(p.x + 1), p.y, p.z}; }

// Every square of the view on every floor has a ground; the residents stand on theirs.
Bytes entry_map(const Crowd& c) {
    std::map<std::tuple<int, int, int>, mw::WireSquare> squares;
    for (int z = 0; z <= 7; ++z) {
        for (int x = 80; x < 120; ++x) {
            for (int y = 80; y < 120; ++y) squares[{x, y, z}] = mw::WireSquare{mw::WireItem{100, std::nullopt}};
        }
    }
    for (std::size_t i = 0; i < c.homes.size(); ++i) {
        squares[{c.homes[i].x, c.homes[i].y, 7}].push_back(c.residents[i]);
    }
    const mw::SquareSource source = [&](std::int32_t x, std::int32_t y, int z) -> const mw::WireSquare* {
        const auto it = squares.find({x, y, z});
        return it == squares.end() ? nullptr : &it->second;
    };
    return mw::full_map_message(source, centre);
}

// A creature message: the opcode, the creature's id, then what `body` writes.
template <typename Body>
Bytes creature_message(std::uint8_t opcode, std::uint32_t id, Body&& body) {
    kemu::base::ByteWriter out;
    out.u8(opcode);
    out.u32(id);
    body(out);
    return out.take();
}

Bytes health_message(std::uint32_t id, std::uint8_t health) {
    return creature_message(0x8C, id, [&](kemu::base::ByteWriter& out) { out.u8(health); });
}

Bytes outfit_message(std::uint32_t id, const mw::WireOutfit& outfit) {
    return creature_message(0x8E, id, [&](kemu::base::ByteWriter& out) { mw::write_outfit(out, outfit); });
}

Bytes speed_message(std::uint32_t id, std::uint16_t speed) {
    return creature_message(0x8F, id, [&](kemu::base::ByteWriter& out) { out.u16(speed); });
}

Bytes skull_message(std::uint32_t id, std::uint8_t skull) {
    return creature_message(0x90, id, [&](kemu::base::ByteWriter& out) { out.u8(skull); });
}

mw::WireCreature visitor(std::size_t i, bool known) {
    mw::WireCreature v;
    v.known = known;
    v.id = first_visitor + static_cast<std::uint32_t>(i);
    v.name = creature_names[(i + 3) % std::size(creature_names)];
    v.health = 80;
    v.outfit.look_type = 35;
    v.outfit.body = 7;
    v.speed = 180;
    return v;
}

// One cycle of updates, after which every creature is as the entry left it (the visitors gone again).
std::vector<Bytes> update_cycle(const Crowd& c) {
    std::vector<Bytes> updates;
    // 1. Each resident is hurt, dressed, hastened, marked and steps to its right.
    for (std::size_t i = 0; i < c.residents.size(); ++i) {
        const mw::WireCreature& r = c.residents[i];
        mw::WireOutfit dressed = r.outfit;
        dressed.look_type = 21;
        dressed.head = static_cast<std::uint8_t>(i % 133);
        dressed.addons = 1;
        updates.push_back(health_message(r.id, static_cast<std::uint8_t>(50 + i % 40)));
        updates.push_back(outfit_message(r.id, dressed));
        updates.push_back(speed_message(r.id, static_cast<std::uint16_t>(300 + i)));
        updates.push_back(skull_message(r.id, 3));
        updates.push_back(mw::move_creature_message(c.homes[i], 1, beside(c.homes[i])));
    }
    // 2. Each steps back and is put back as it was.
    for (std::size_t i = 0; i < c.residents.size(); ++i) {
        const mw::WireCreature& r = c.residents[i];
        updates.push_back(mw::move_creature_message(beside(c.homes[i]), 1, c.homes[i]));
        updates.push_back(health_message(r.id, r.health));
        updates.push_back(outfit_message(r.id, r.outfit));
        updates.push_back(speed_message(r.id, r.speed));
        updates.push_back(skull_message(r.id, r.skull));
    }
    // 3. A known visitor appears beside each resident, then they all go.
    for (std::size_t i = 0; i < c.homes.size(); ++i) {
        updates.push_back(mw::add_thing_message(beside(c.homes[i]), 1, visitor(i, true)));
    }
    for (const mw::WirePosition& home : c.homes) updates.push_back(mw::remove_thing_message(beside(home), 1));
    return updates;
}

// The state after the entry, with every visitor met once (so the stream names them as known creatures).
struct Stage {
    game::GameState state;
    game::CreatureNames names;
    std::vector<Bytes> frames;
    std::size_t updates = 0;
};

// Cycles of updates cut into frames of about `frame_bytes` (whole messages, at least one each); at least two
// frames' worth of cycles.
Stage stage(std::size_t frame_bytes) {
    const Crowd c = crowd();
    Stage s;
    game::MessageQueue queue;
    apply_frame(entry_map(c), queue, s.state, s.names);
    for (std::size_t i = 0; i < c.homes.size(); ++i) {
        apply_frame(mw::add_thing_message(beside(c.homes[i]), 1, visitor(i, false)), queue, s.state, s.names);
        apply_frame(mw::remove_thing_message(beside(c.homes[i]), 1), queue, s.state, s.names);
    }
    const std::vector<Bytes> cycle = update_cycle(c);
    std::size_t cycle_bytes = 0;
    for (const Bytes& u : cycle) cycle_bytes += u.size();
    const std::size_t cycles = std::max<std::size_t>(1, (2 * frame_bytes + cycle_bytes - 1) / cycle_bytes);
    Bytes frame;
    for (std::size_t k = 0; k < cycles; ++k) {
        for (const Bytes& u : cycle) {
            if (!frame.empty() && frame.size() + u.size() > frame_bytes) {
                s.frames.push_back(std::move(frame));
                frame.clear();
            }
            frame.insert(frame.end(), u.begin(), u.end());
            ++s.updates;
        }
    }
    if (!frame.empty()) s.frames.push_back(std::move(frame));
    return s;
}

std::size_t live_frame_bytes() {
    const auto live = kemu::bench::live_stream();
    std::size_t bytes = 0;
    for (const Bytes& f : live.frames) bytes += f.size();
    return bytes / live.frames.size();
}

// Replays the stream, each frame's snapshot either dropped at once or held until the next one replaces it.
void creature_frames(benchmark::State& bench, std::size_t frame_bytes, bool hold_snapshot) {
    Stage s = stage(frame_bytes);
    game::MessageQueue queue;
    game::GameState held;
    bool failed = false;
    const auto replay = [&] {
        for (const Bytes& f : s.frames) {
            failed = !apply_frame(f, queue, s.state, s.names) || failed;
            if (hold_snapshot) held = s.state.take_snapshot();
            else benchmark::DoNotOptimize(s.state.take_snapshot());
        }
    };
    // Once to settle (the first replay meets the speed overrides anew), once counted.
    replay();
    const std::size_t allocations = kemu::bench::allocations_made_by(replay);
    if (failed) bench.SkipWithError("creature update failed to decode");
    std::size_t bytes = 0;
    for (const Bytes& f : s.frames) bytes += f.size();
    for (auto _ : bench) replay();
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * bytes));
    bench.counters["frames"] = double(s.frames.size());
    bench.counters["frame_bytes"] = double(bytes) / double(s.frames.size());
    bench.counters["updates"] = double(s.updates);
    bench.counters["allocations_per_update"] = double(allocations) / double(s.updates);
    bench.counters["allocations_per_frame"] = double(allocations) / double(s.frames.size());
}

void BM_CreatureFramesLiveSize(benchmark::State& bench) { creature_frames(bench, live_frame_bytes(), false); }
BENCHMARK(BM_CreatureFramesLiveSize);

void BM_CreatureFramesLiveSizeHoldingTheLastSnapshot(benchmark::State& bench) {
    creature_frames(bench, live_frame_bytes(), true);
}
BENCHMARK(BM_CreatureFramesLiveSizeHoldingTheLastSnapshot);

void BM_CreatureFramesFullMapSize(benchmark::State& bench) {
    creature_frames(bench, kemu::bench::every_floor_covered().size(), false);
}
BENCHMARK(BM_CreatureFramesFullMapSize);

void BM_CreatureFramesFullMapSizeHoldingTheLastSnapshot(benchmark::State& bench) {
    creature_frames(bench, kemu::bench::every_floor_covered().size(), true);
}
BENCHMARK(BM_CreatureFramesFullMapSizeHoldingTheLastSnapshot);

void BM_ReaderPassCreatureFramesLiveSize(benchmark::State& bench) {
    kemu::bench::reader_pass(bench, stage(live_frame_bytes()).frames);
}
BENCHMARK(BM_ReaderPassCreatureFramesLiveSize);

}  // namespace
