#pragma once
// Fixtures shared by the world-scene tests: a type table with the few item, effect and missile types a test
// names, and a snapshot of a small world with the player and other creatures on it.

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/support/type_table.hpp"
#include "game/world.hpp"

namespace vandel::testing {

using kemu::game::testing::ItemSpec;
using kemu::game::world::Position;

// Items as `item_table` makes them, plus `effects` effect types and `missiles` missile types (ids 1 up, id 0
// a placeholder), each with `phases` animation phases.
inline kemu::dat::Things scene_types(std::initializer_list<ItemSpec> items, std::uint16_t effects = 0,
                                     std::uint16_t missiles = 0, std::uint8_t phases = 1) {
    kemu::dat::Things things = kemu::game::testing::item_table(items);
    auto fill = [&](kemu::dat::ThingCategory category, std::uint16_t count) {
        auto& list = things.lists[std::size_t(category)];
        for (std::uint16_t id = 0; id <= count && count > 0; ++id) {
            kemu::dat::ThingType t;
            t.id = id;
            t.category = category;
            t.placeholder = id == 0;
            t.width = t.height = t.layers = t.pattern_x = t.pattern_y = t.pattern_z = 1;
            t.phases = phases;
            list.push_back(t);
        }
    };
    fill(kemu::dat::ThingCategory::Effect, effects);
    fill(kemu::dat::ThingCategory::Missile, missiles);
    return things;
}

inline kemu::dat::ThingType& item_type(kemu::dat::Things& things, std::uint16_t id) {
    return things.lists[std::size_t(kemu::dat::ThingCategory::Item)][id];
}

inline kemu::game::world::Creature creature(std::uint32_t id, std::uint16_t speed = 220,
                                            kemu::game::world::Light light = {}, std::uint8_t skull = 0) {
    kemu::game::world::Creature c;
    c.id = id;
    c.name = "c";
    c.outfit.look_type = 128;
    c.speed = speed;
    c.light = light;
    c.skull = skull;
    return c;
}

// A snapshot of the player's world: things are added on top of their squares in call order.
class SnapshotBuilder {
public:
    explicit SnapshotBuilder(Position centre = {100, 100, 7}, std::uint32_t player_id = 0x10000001) {
        state.player_id = player_id;
        state.world.emplace(centre);
    }
    SnapshotBuilder& item(Position p, std::uint16_t id, std::uint8_t count = 0) {
        return add(p, kemu::game::world::Item{id, count});
    }
    SnapshotBuilder& creature(Position p, kemu::game::world::Creature c) { return add(p, std::move(c)); }
    SnapshotBuilder& add(Position p, kemu::game::world::Thing thing) {
        state.world->edit_tile(p, [&](kemu::game::world::Tile& t) { t.push_back(std::move(thing)); });
        return *this;
    }
    kemu::game::GameState build() const { return state; }
    const kemu::game::world::WorldMap& world() const { return *state.world; }

    kemu::game::GameState state;
};

}  // namespace vandel::testing

#include <vector>

#include "dat/spr.hpp"

namespace vandel::testing {

// An opaque block of one colour inside a 32 x 32 sprite; a sprite without blocks is empty.
struct OpaqueBlock {
    std::uint32_t x = 0, y = 0, w = 32, h = 32;
    std::uint8_t r = 200, g = 100, b = 50;
};

// A sprite store in the sprite file's run-length form: sprite id n + 1 is `sprites[n]`; an entry without
// blocks is an empty sprite.
inline kemu::dat::spr::Sprites sprite_store(const std::vector<std::vector<OpaqueBlock>>& sprites) {
    kemu::dat::spr::Sprites store;
    kemu::base::ByteBuffer data(8, 0);  // header room; addresses point past it
    for (const auto& blocks : sprites) {
        if (blocks.empty()) {
            store.offsets.push_back(0);
            continue;
        }
        std::vector<std::array<std::uint8_t, 4>> pixels(32 * 32);
        for (const OpaqueBlock& b : blocks) {
            for (std::uint32_t y = b.y; y < b.y + b.h; ++y) {
                for (std::uint32_t x = b.x; x < b.x + b.w; ++x) pixels[y * 32 + x] = {b.r, b.g, b.b, 255};
            }
        }
        std::vector<std::uint8_t> body;
        auto u16 = [&](std::size_t v) {
            body.push_back(static_cast<std::uint8_t>(v));
            body.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        std::size_t i = 0;
        while (i < pixels.size()) {
            std::size_t clear = 0, solid = 0;
            while (i + clear < pixels.size() && pixels[i + clear][3] == 0) ++clear;
            while (i + clear + solid < pixels.size() && pixels[i + clear + solid][3] != 0) ++solid;
            if (solid == 0) break;
            u16(clear);
            u16(solid);
            for (std::size_t k = 0; k < solid; ++k) {
                const auto& p = pixels[i + clear + k];
                body.insert(body.end(), {p[0], p[1], p[2]});
            }
            i += clear + solid;
        }
        store.offsets.push_back(static_cast<std::uint32_t>(data.size()));
        data.insert(data.end(), {255, 0, 255});
        data.push_back(static_cast<std::uint8_t>(body.size()));
        data.push_back(static_cast<std::uint8_t>(body.size() >> 8));
        data.insert(data.end(), body.begin(), body.end());
    }
    store.data = kemu::dat::FileBytes(std::move(data));
    return store;
}

}  // namespace vandel::testing
