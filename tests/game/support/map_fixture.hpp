#pragma once
// Fixtures for map tests: a small server-side map written through the map encoder, the client-side
// things it should become, and a frame run through the dispatcher as the network thread runs it.

#include <map>
#include <tuple>
#include <vector>

#include "game/dispatch.hpp"
#include "game/message_queue.hpp"
#include "wire.hpp"
#include "testserver/map_wire.hpp"

namespace kemu::game::testing {

namespace mw = testserver::mapwire;

// Squares by (x, y, z) as the server knows them.
struct ServerMap {
    std::map<std::tuple<int, int, int>, mw::WireSquare> squares;

    void put(int x, int y, int z, mw::WireSquare things) { squares[{x, y, z}] = std::move(things); }
    mw::SquareSource source() const {
        return [this](std::int32_t x, std::int32_t y, int z) -> const mw::WireSquare* {
            const auto it = squares.find({x, y, z});
            return it == squares.end() ? nullptr : &it->second;
        };
    }
};

inline mw::WireItem wire_item(std::uint16_t id) { return mw::WireItem{id, std::nullopt}; }

inline mw::WireCreature wire_creature(std::uint32_t id, std::string name) {
    mw::WireCreature c;
    c.id = id;
    c.name = std::move(name);
    c.outfit.look_type = 3;
    c.outfit.head = 1;
    c.outfit.look_text = "t";
    return c;
}

// What the client stores for a thing the server wrote; a creature sent as known gets `known_name`.
inline world::Thing client_thing(const mw::WireThing& thing, const std::string& known_name = {}) {
    if (const auto* i = std::get_if<mw::WireItem>(&thing)) return world::Item{i->id, i->count.value_or(0)};
    if (const auto* t = std::get_if<mw::WireTurn>(&thing)) return world::CreatureTurn{t->id, t->direction};
    const auto& w = std::get<mw::WireCreature>(thing);
    world::Creature c;
    c.id = w.id;
    c.name = w.known ? known_name : w.name;
    c.health = w.health;
    c.direction = w.direction;
    c.outfit.look_type = w.outfit.look_type;
    c.outfit.look_item = w.outfit.look_item;
    c.outfit.head = w.outfit.head;
    c.outfit.body = w.outfit.body;
    c.outfit.legs = w.outfit.legs;
    c.outfit.feet = w.outfit.feet;
    c.outfit.addons = w.outfit.addons;
    for (int i = 0; i < 3; ++i) c.outfit.extra_looks[i] = w.outfit.extra_looks[i];
    c.outfit.look_text = w.outfit.look_text;
    c.light = {w.light_level, w.light_colour};
    c.speed = w.speed;
    c.skull = w.skull;
    c.shield = w.shield;
    return c;
}

inline world::Tile client_tile(const mw::WireSquare& square) {
    world::Tile tile;
    for (const auto& thing : square) tile.push_back(client_thing(thing));
    return tile;
}

// A message every decoder test puts after the one under test: it must be found and applied too.
inline Bytes sentinel() { return Wire().u8(0x82).u8(42).u8(7); }
inline bool sentinel_applied(const GameState& state) { return state.world_light == WorldLight{42, 7}; }

struct MapFrameRun {
    std::vector<std::uint8_t> applied;  // opcodes, in order
    std::vector<GameError> failures;
};

// Runs one frame's messages through the dispatcher; a failure drops the rest of the frame.
inline MapFrameRun run_frame(const Bytes& frame, GameState& state, CreatureNames& names, const dat::Things& things) {
    MessageQueue queue;
    queue.push(frame);
    MapFrameRun run;
    while (!queue.current().empty()) {
        const auto bytes = queue.current();
        protocol::InputMessage body(Bytes(bytes.begin() + 1, bytes.end()));
        const DecodeResult result = apply_opcode(bytes[0], body, things, names, state);
        if (result) {
            run.applied.push_back(bytes[0]);
            queue.advance(1 + body.pos());
        } else {
            run.failures.push_back(result.error());
            queue.skip_message();
        }
    }
    return run;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace kemu::game::testing
