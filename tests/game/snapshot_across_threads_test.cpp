// A snapshot handed to the UI thread is a value: whatever the network thread applies after it, and
// whichever thread lets go of a map's shared parts last, the snapshot shows what it showed when taken.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <deque>
#include <optional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "game/game_state.hpp"
#include "support/map_fixture.hpp"

namespace kemu::game {
namespace {

using namespace testing;
using world::Position;
using world::Tile;
using world::WorldMap;

constexpr std::uint32_t player = 0x10000001;
constexpr std::uint32_t rat = 0x40000001;

// Every tile of a map as plain values, which no later change to the map can reach.
const dat::Things& things() {
    static const dat::Things table = tiny_things();
    return table;
}

using DeepCopy = std::vector<std::pair<Position, Tile>>;
DeepCopy deep_copy(const WorldMap& map) {
    DeepCopy copy;
    map.for_each_tile([&](Position p, const world::TileView& t) { copy.emplace_back(p, t.to_tile()); });
    return copy;
}

// The player walks east and back; at every step a rat steps south or north. Each frame is a step of
// the player with the column it scrolls in, and the rat's step.
std::vector<Bytes> walk_frames(const ServerMap& server) {
    std::vector<Bytes> frames;
    const auto step = [&](std::uint16_t from_x, std::uint16_t to_x, std::uint16_t rat_from_y, std::uint16_t rat_to_y) {
        const std::uint8_t scroll = to_x > from_x ? 0x66 : 0x68;
        frames.push_back(cat({mw::move_creature_message({from_x, 100, 7}, 1, {to_x, 100, 7}),
                              mw::scroll_message(scroll, server.source(), {to_x, 100, 7}, {from_x, 100, 7}),
                              mw::move_creature_message({105, rat_from_y, 7}, 1, {105, rat_to_y, 7})}));
    };
    for (std::uint16_t i = 0; i < 6; ++i) step(100 + i, 101 + i, 98 + i % 2, 99 - i % 2);
    for (std::uint16_t i = 0; i < 6; ++i) step(106 - i, 105 - i, 98 + i % 2, 99 - i % 2);
    return frames;
}

struct Handed {
    GameState snapshot;
    DeepCopy shown;  // what the snapshot showed when the network thread took it
};

// One slot between the threads, as the client's channel hands the latest state over.
struct Slot {
    std::mutex lock;
    std::condition_variable changed;
    std::optional<Handed> next;
    bool done = false;
};

TEST(SnapshotAcrossThreads, AHeldSnapshotKeepsWhatItShowedWhileTheMapChangesAndSharesWhatDidNot) {
    ServerMap server;
    for (int x = 80; x <= 120; ++x)
        for (int y = 85; y <= 115; ++y) server.put(x, y, 7, {wire_item(item::ground)});
    server.put(100, 100, 7, {wire_item(item::ground), wire_creature(player, "Me")});
    server.put(105, 98, 7, {wire_item(item::ground), wire_creature(rat, "Rat")});
    GameState state;
    state.player_id = player;
    CreatureNames names;
    ASSERT_TRUE(run_frame(mw::full_map_message(server.source(), {100, 100, 7}), state, names, things()).failures.empty());
    server.put(100, 100, 7, {wire_item(item::ground)});
    server.put(105, 98, 7, {wire_item(item::ground)});
    const std::vector<Bytes> frames = walk_frames(server);

    // The UI thread: it holds the last snapshot until the next replaces it, checks the one it held
    // again once the network thread has applied more frames, and lets go of it on this thread.
    Slot slot;
    int checked = 0, kept = 0, shared = 0, changed = 0;
    std::thread ui([&] {
        std::optional<Handed> held;
        for (;;) {
            std::optional<Handed> fresh;
            {
                std::unique_lock hold(slot.lock);
                slot.changed.wait(hold, [&] { return slot.next || slot.done; });
                if (!slot.next) return;
                fresh = std::exchange(slot.next, std::nullopt);
            }
            slot.changed.notify_all();
            if (held) {
                ++checked;
                if (deep_copy(*held->snapshot.world) == held->shown) ++kept;
                // A square no frame touches lies in the same place in both.
                if (held->snapshot.world->tile({90, 90, 7}) == fresh->snapshot.world->tile({90, 90, 7})) ++shared;
                if (deep_copy(*fresh->snapshot.world) != held->shown) ++changed;
            }
            held = std::move(fresh);
        }
    });

    // The network thread: each frame through the dispatcher, then a snapshot for the UI thread.
    for (const Bytes& frame : frames) {
        const MapFrameRun run = run_frame(frame, state, names, things());
        if (!run.failures.empty() || run.applied.size() != 3) {
            ADD_FAILURE() << "a frame failed: " << run.applied.size() << " messages applied";
            break;  // the UI thread is still to be joined
        }
        Handed handed{state.take_snapshot(), {}};
        handed.shown = deep_copy(*handed.snapshot.world);
        {
            const std::lock_guard hold(slot.lock);
            slot.next = std::move(handed);
        }
        slot.changed.notify_all();
        // Wait until the UI thread took it, so that every snapshot is held while the next frame applies.
        std::unique_lock hold(slot.lock);
        slot.changed.wait_for(hold, std::chrono::seconds(5), [&] { return !slot.next; });
    }
    {
        const std::lock_guard hold(slot.lock);
        slot.done = true;
    }
    slot.changed.notify_all();
    ui.join();

    const int expected = static_cast<int>(frames.size()) - 1;
    EXPECT_EQ(checked, expected);
    EXPECT_EQ(kept, expected) << "a held snapshot changed after later frames";
    EXPECT_EQ(shared, expected) << "an untouched square was copied";
    EXPECT_EQ(changed, expected) << "each frame moved the player and the rat";
    EXPECT_EQ(state.world->centre, (Position{100, 100, 7}));
    EXPECT_NE(state.world->tile({105, 98, 7}), nullptr);
}

// Many snapshots of one map are alive at once and let go of in no particular order on the thread that
// received them, while the map keeps changing and that thread also copies and changes some of them: every
// snapshot keeps showing what it showed, and no chunk goes before the last map showing it (the sanitizer
// trees catch one that does, or a count changed by both threads at once).
TEST(SnapshotAcrossThreads, SnapshotsDroppedOutOfOrderOnAnotherThreadKeepWhatTheyShowed) {
    constexpr int steps = 300;
    constexpr std::size_t most_held = 6;
    struct Taken {
        WorldMap map;
        DeepCopy shown;
    };
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Taken> waiting;
    bool done = false;

    int checked = 0, kept = 0, forks = 0, forks_kept = 0;
    std::thread ui([&] {
        std::mt19937 pick(7);
        std::vector<Taken> held;
        const auto check_and_drop = [&](std::size_t i) {
            ++checked;
            if (deep_copy(held[i].map) == held[i].shown) ++kept;
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
        };
        for (;;) {
            std::optional<Taken> fresh;
            {
                std::unique_lock hold(lock);
                changed.wait(hold, [&] { return !waiting.empty() || done; });
                if (waiting.empty()) break;
                fresh = std::move(waiting.front());
                waiting.pop_front();
            }
            held.push_back(std::move(*fresh));
            // Now and then a held snapshot is copied and the copy changed here, beside the other thread.
            if (pick() % 4 == 0) {
                const Taken& from = held[pick() % held.size()];
                WorldMap fork = from.map;
                fork.insert_tile({101, 101, 7}, Tile{world::Item{300, 1}});
                fork.remove_tile({96, 96, 7});
                ++forks;
                if (deep_copy(from.map) == from.shown && fork.tile({101, 101, 7}) != nullptr &&
                    fork.tile({96, 96, 7}) == nullptr)
                    ++forks_kept;
            }
            if (held.size() > most_held) check_and_drop(pick() % held.size());
        }
        while (!held.empty()) check_and_drop(pick() % held.size());
    });

    // This thread changes a few squares of the map, from a few chunks, between snapshots.
    WorldMap map({100, 100, 7});
    for (std::uint16_t x = 84; x < 116; ++x)
        for (std::uint16_t y = 84; y < 116; ++y) map.insert_tile({x, y, 7}, Tile{world::Item{100, 0}});
    std::mt19937 change(11);
    for (int step = 0; step < steps; ++step) {
        for (int k = 0; k < 3; ++k) {
            const Position p{std::uint16_t(84 + change() % 32), std::uint16_t(84 + change() % 32), 7};
            switch (change() % 3) {
                case 0: {
                    world::Creature c;
                    c.id = 0x40000000 + static_cast<std::uint32_t>(step);
                    c.name = "Rat";
                    map.add_thing(p, 1, std::move(c));
                    break;
                }
                case 1: map.add_thing(p, 1, world::Item{200, std::uint8_t(step)}); break;
                default: map.remove_thing(p, map.tile(p) != nullptr ? map.tile(p)->size() - 1 : 0); break;
            }
        }
        Taken taken{WorldMap(map), {}};
        taken.shown = deep_copy(taken.map);
        {
            const std::lock_guard hold(lock);
            waiting.push_back(std::move(taken));
        }
        changed.notify_all();
    }
    {
        const std::lock_guard hold(lock);
        done = true;
    }
    changed.notify_all();
    ui.join();

    EXPECT_EQ(checked, steps);
    EXPECT_EQ(kept, steps) << "a held snapshot changed after later changes";
    EXPECT_GT(forks, 0);
    EXPECT_EQ(forks_kept, forks) << "changing a copy on the other thread reached the snapshot";
}

}  // namespace
}  // namespace kemu::game
