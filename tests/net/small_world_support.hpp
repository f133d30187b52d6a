#pragma once
// The small world as the network thread plays it in tests: the generated type table the world's items are read
// with, and the entry into the world up to the first snapshot that holds the map.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "live_client.hpp"
#include "testserver/map_wire.hpp"

// Readable failure output for the records the snapshots are compared by.
namespace kemu::game {
inline void PrintTo(const ContainerState& c, std::ostream* os) {
    *os << "container " << int(c.id) << " (item " << c.item_id << ", \"" << c.name << "\", capacity " << c.capacity
        << ", parent " << c.has_parent << ", first " << c.first_index << ", total " << c.total << ") [";
    for (const auto& [id, count] : c.items) *os << " " << id << "x" << int(count);
    *os << " ]";
}
inline void PrintTo(const TextMessage& m, std::ostream* os) { *os << "type " << int(m.type) << ": " << m.text; }
}  // namespace kemu::game

namespace vandel::net::test_support {

// A square of the small world (the server's own position type) as the client's map names it.
inline kemu::game::world::Position pos(kemu::testserver::mapwire::WirePosition p) { return {p.x, p.y, p.z}; }

inline std::shared_ptr<const kemu::dat::Things> generated_things() {
    static const auto things = [] {
        auto loaded = kemu::dat::load_dat(VANDEL_GENERATED_ASSETS_DIR "/things/800/Velka.dat");
        EXPECT_TRUE(loaded) << (loaded ? "" : kemu::dat::to_string(loaded.error()));
        return std::make_shared<const kemu::dat::Things>(loaded ? std::move(*loaded) : kemu::dat::Things{});
    }();
    return things;
}

// The first snapshot that holds the map. On a busy machine the entry's packets can reach the network thread in more
// than one burst, and a snapshot of an earlier burst holds the character without the map.
inline std::unique_ptr<kemu::game::GameState> enter(Ui& ui, const TestServer& server) {
    ui.login(server);
    ui.expect<ev::CharacterList>();
    ui.enter(server);
    ui.expect<ev::EnteredWorld>();
    for (;;) {
        auto snapshot = ui.expect<ev::World>().snapshot;
        if (!snapshot || snapshot->world) return snapshot;
    }
}

}  // namespace vandel::net::test_support
