#include "game/world.hpp"

#include <algorithm>
#include <array>
#include <cassert>

#include <fmt/format.h>

#include "dat/things.hpp"

namespace kemu::game::world {

std::string to_string(const Position& p) {
    return fmt::format("Position {{ x: {}, y: {}, z: {} }}", p.x, p.y, p.z);
}

struct WorldMap::Chunk {
    // Column-major inside the chunk (x outer, y inner); an empty vector is a square without a tile.
    std::array<Tile, chunk_side * chunk_side> squares;
    std::uint16_t tiles = 0;
    std::uint16_t creatures = 0;  // creature things on all its squares
};

namespace {

constexpr int chunk_shift = 3;
static_assert((1 << chunk_shift) == WorldMap::chunk_side);
constexpr std::uint16_t in_chunk_mask = WorldMap::chunk_side - 1;

// Floor first, then chunk column, then chunk row: the order of iteration.
std::uint64_t chunk_key(Position p) {
    return (std::uint64_t{p.z} << 32) | (std::uint64_t(p.x >> chunk_shift) << 16) | std::uint64_t(p.y >> chunk_shift);
}

std::size_t square_index(Position p) {
    return std::size_t(p.x & in_chunk_mask) * WorldMap::chunk_side + std::size_t(p.y & in_chunk_mask);
}

Position square_position(std::uint64_t key, std::size_t index) {
    const auto z = static_cast<std::uint8_t>(key >> 32);
    const auto cx = static_cast<std::uint16_t>((key >> 16) & 0xFFFF);
    const auto cy = static_cast<std::uint16_t>(key & 0xFFFF);
    return {static_cast<std::uint16_t>((cx << chunk_shift) | (index / WorldMap::chunk_side)),
            static_cast<std::uint16_t>((cy << chunk_shift) | (index % WorldMap::chunk_side)), z};
}

}  // namespace

WorldMap::WorldMap(const WorldMap& other) : centre(other.centre), m_slots(other.m_slots), m_creatures(other.m_creatures) {
    // Chunks the other map may still change in place cannot be shared with this copy.
    for (Slot& slot : m_slots) {
        if (slot.owned) slot.chunk = std::make_shared<Chunk>(*slot.chunk);
    }
}

WorldMap& WorldMap::operator=(const WorldMap& other) {
    if (this != &other) *this = WorldMap(other);
    return *this;
}

WorldMap WorldMap::share() {
    for (Slot& slot : m_slots) slot.owned = false;
    return *this;
}

const WorldMap::Slot* WorldMap::find_slot(std::uint64_t key) const {
    const auto it = std::lower_bound(m_slots.begin(), m_slots.end(), key,
                                     [](const Slot& s, std::uint64_t k) { return s.key < k; });
    return it != m_slots.end() && it->key == key ? &*it : nullptr;
}

WorldMap::Chunk& WorldMap::writable_chunk(std::uint64_t key) {
    auto it = std::lower_bound(m_slots.begin(), m_slots.end(), key,
                               [](const Slot& s, std::uint64_t k) { return s.key < k; });
    if (it == m_slots.end() || it->key != key) {
        it = m_slots.insert(it, Slot{key, std::make_shared<Chunk>(), true});
    } else if (!it->owned) {
        it->chunk = std::make_shared<Chunk>(*it->chunk);
        it->owned = true;
    }
    return *it->chunk;
}

void WorldMap::drop_if_empty(std::uint64_t key) {
    const auto it = std::lower_bound(m_slots.begin(), m_slots.end(), key,
                                     [](const Slot& s, std::uint64_t k) { return s.key < k; });
    if (it != m_slots.end() && it->key == key && it->chunk->tiles == 0) m_slots.erase(it);
}

const Tile* WorldMap::tile(Position p) const {
    const Slot* slot = find_slot(chunk_key(p));
    if (slot == nullptr) return nullptr;
    const Tile& t = slot->chunk->squares[square_index(p)];
    return t.empty() ? nullptr : &t;
}

void WorldMap::insert_tile(Position p, std::optional<Tile> tile) {
    if (!tile || tile->empty()) {
        if (this->tile(p) == nullptr) return;  // nothing to remove: keep the chunk shared
        edit_tile(p, [](Tile& t) { t.clear(); });
        return;
    }
    edit_tile(p, [&](Tile& t) { t = std::move(*tile); });
}

void WorldMap::edit_tile(Position p, const std::function<void(Tile&)>& edit) {
    const std::uint64_t key = chunk_key(p);
    Chunk& chunk = writable_chunk(key);
    Tile& t = chunk.squares[square_index(p)];
    const bool had = !t.empty();
    count_creatures(chunk, t, -1);
    edit(t);
    count_creatures(chunk, t, +1);
    if (t.empty()) {
        t.shrink_to_fit();
        if (had) --chunk.tiles;
        drop_if_empty(key);
    } else if (!had) {
        ++chunk.tiles;
    }
}

void WorldMap::edit_tiles_if(const std::function<bool(Position, const Tile&)>& wanted,
                             const std::function<void(Position, Tile&)>& edit) {
    // Collected first: editing may unshare chunks or drop emptied ones, which moves the slots.
    std::vector<Position> chosen;
    for_each_tile([&](Position p, const Tile& t) {
        if (wanted(p, t)) chosen.push_back(p);
    });
    for (Position p : chosen) edit_tile(p, [&](Tile& t) { edit(p, t); });
}

void WorldMap::for_each_tile(const std::function<void(Position, const Tile&)>& visit) const {
    for (const Slot& slot : m_slots) {
        for (std::size_t i = 0; i < slot.chunk->squares.size(); ++i) {
            const Tile& t = slot.chunk->squares[i];
            if (!t.empty()) visit(square_position(slot.key, i), t);
        }
    }
}

std::uint8_t stack_class(const Thing& thing, const dat::Things& things) {
    const auto* item = std::get_if<Item>(&thing);
    if (item == nullptr) return 2;
    const dat::ThingType* type = things.get(dat::ThingCategory::Item, item->id);
    if (type == nullptr) return 3;
    if (type->has_flag(dat::flag::ground) || type->has_flag(dat::flag::border)) return 0;
    if (type->has_flag(dat::flag::on_bottom) || type->has_flag(dat::flag::on_top)) return 1;
    return 3;
}

FloorRange floor_range(std::uint8_t centre_floor) {
    if (centre_floor <= 7) return {0, 7};
    return {centre_floor - 2, std::min(centre_floor + 2, 15)};
}

std::optional<Cell> screen_tile_at(Position centre, Position p) {
    const int d = int{p.z} - int{centre.z};
    const int column = int{p.x} - int{centre.x} + d + 8;
    const int row = int{p.y} - int{centre.y} + d + 6;
    if (column < 0 || column >= view_columns || row < 0 || row >= view_rows) return std::nullopt;
    return Cell{column, row};
}

bool in_aware_area(Position centre, Position p) {
    const FloorRange floors = floor_range(centre.z);
    return int{p.z} >= floors.lo && int{p.z} <= floors.hi && screen_tile_at(centre, p).has_value();
}

std::size_t WorldMap::tile_count() const {
    std::size_t n = 0;
    for (const Slot& slot : m_slots) n += slot.chunk->tiles;
    return n;
}

std::optional<Position> WorldMap::find_tile(const std::function<bool(Position, const Tile&)>& wanted) const {
    for (const Slot& slot : m_slots) {
        for (std::size_t i = 0; i < slot.chunk->squares.size(); ++i) {
            const Tile& t = slot.chunk->squares[i];
            if (t.empty()) continue;
            const Position p = square_position(slot.key, i);
            if (wanted(p, t)) return p;
        }
    }
    return std::nullopt;
}

namespace {

bool is_creature(const Thing& thing, std::uint32_t id) {
    const auto* c = std::get_if<Creature>(&thing);
    return c != nullptr && c->id == id;
}

bool holds_creature(const Tile& tile, std::uint32_t id) {
    return std::ranges::any_of(tile, [&](const Thing& t) { return is_creature(t, id); });
}

}  // namespace

void WorldMap::add_thing(Position p, std::size_t index, Thing thing) {
    edit_tile(p, [&](Tile& t) {
        const auto at = std::min(index, t.size());
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), std::move(thing));
    });
}

void WorldMap::insert_ordered(Position p, Thing thing, const dat::Things& things) {
    const std::uint8_t cls = stack_class(thing, things);
    edit_tile(p, [&](Tile& t) {
        const auto lower = std::ranges::count_if(t, [&](const Thing& o) { return stack_class(o, things) < cls; });
        t.insert(t.begin() + lower, std::move(thing));
    });
}

std::optional<Thing> WorldMap::remove_thing(Position p, std::size_t index) {
    const Tile* existing = tile(p);
    if (existing == nullptr || index >= existing->size()) return std::nullopt;
    std::optional<Thing> removed;
    edit_tile(p, [&](Tile& t) {
        removed = std::move(t[index]);
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(index));
    });
    return removed;
}

void WorldMap::count_creatures(Chunk& chunk, const Tile& tile, int sign) {
    for (const Thing& thing : tile) {
        const auto* c = std::get_if<Creature>(&thing);
        if (c == nullptr) continue;
        chunk.creatures = static_cast<std::uint16_t>(chunk.creatures + sign);
        auto& copies = m_creatures[c->id];
        copies = static_cast<std::uint32_t>(copies + sign);
        if (copies == 0) m_creatures.erase(c->id);
    }
}

std::vector<Position> WorldMap::squares_with_creatures(const std::function<bool(const Creature&)>& wanted,
                                                 bool first_only) const {
    std::vector<Position> found;
    for (const Slot& slot : m_slots) {
        if (slot.chunk->creatures == 0) continue;
        for (std::size_t i = 0; i < slot.chunk->squares.size(); ++i) {
            const bool holds = std::ranges::any_of(slot.chunk->squares[i], [&](const Thing& t) {
                const auto* c = std::get_if<Creature>(&t);
                return c != nullptr && wanted(*c);
            });
            if (!holds) continue;
            found.push_back(square_position(slot.key, i));
            if (first_only) return found;
        }
    }
    return found;
}

void WorldMap::turn_creature(Position p, std::uint32_t creature_id, std::uint8_t direction) {
    if (!has_creature(creature_id)) return;
    const Tile* here = tile(p);
    if (here == nullptr || !holds_creature(*here, creature_id)) {
        edit_first_creature(creature_id, [&](Creature& c) { c.direction = direction; });
        return;
    }
    edit_tile(p, [&](Tile& t) {
        for (Thing& thing : t) {
            if (is_creature(thing, creature_id)) {
                std::get<Creature>(thing).direction = direction;
                return;
            }
        }
    });
}

void WorldMap::remove_creature(std::uint32_t creature_id) {
    if (!has_creature(creature_id)) return;
    for (Position p : squares_with_creatures([&](const Creature& c) { return c.id == creature_id; }, false))
        edit_tile(p, [&](Tile& t) { std::erase_if(t, [&](const Thing& th) { return is_creature(th, creature_id); }); });
}

void WorldMap::edit_first_creature(std::uint32_t creature_id, const std::function<void(Creature&)>& edit) {
    if (!has_creature(creature_id)) return;
    const auto at = squares_with_creatures([&](const Creature& c) { return c.id == creature_id; }, true);
    if (at.empty()) return;
    edit_tile(at.front(), [&](Tile& t) {
        for (Thing& thing : t) {
            if (is_creature(thing, creature_id)) {
                edit(std::get<Creature>(thing));
                return;
            }
        }
    });
}

void WorldMap::set_creature_light(std::uint32_t creature_id, Light light) {
    edit_first_creature(creature_id, [&](Creature& c) { c.light = light; });
}

void WorldMap::set_creature_speed(std::uint32_t creature_id, std::uint16_t speed) {
    edit_first_creature(creature_id, [&](Creature& c) { c.speed = speed; });
}

void WorldMap::set_creature_skull(std::uint32_t creature_id, std::uint8_t skull) {
    edit_first_creature(creature_id, [&](Creature& c) { c.skull = skull; });
}

void WorldMap::set_creature_shield(std::uint32_t creature_id, std::uint8_t shield) {
    edit_first_creature(creature_id, [&](Creature& c) { c.shield = shield; });
}

void WorldMap::edit_creatures(std::uint32_t creature_id, const std::function<void(Creature&)>& edit) {
    if (!has_creature(creature_id)) return;
    for (Position p : squares_with_creatures([&](const Creature& c) { return c.id == creature_id; }, false)) {
        edit_tile(p, [&](Tile& t) {
            for (Thing& thing : t) {
                if (is_creature(thing, creature_id)) edit(std::get<Creature>(thing));
            }
        });
    }
}

void WorldMap::remove_unaware_creatures(Position centre) {
    if (m_creatures.empty()) return;
    for (Position p : squares_with_creatures([](const Creature&) { return true; }, false)) {
        if (in_aware_area(centre, p)) continue;
        edit_tile(p, [](Tile& t) { std::erase_if(t, [](const Thing& th) { return std::holds_alternative<Creature>(th); }); });
    }
}

void WorldMap::prune() {
    const FloorRange floors = floor_range(centre.z);
    const auto far = [&](std::uint16_t a, std::uint16_t b) { return (a > b ? a - b : b - a) > 32; };
    // 1. Chunks wholly off the floor range or far away go at once, with the count of their creatures.
    const auto span_far = [](int lo, int c) { return c - 32 > lo + chunk_side - 1 || c + 32 < lo; };
    const auto span_near = [](int lo, int c) { return lo >= c - 32 && lo + chunk_side - 1 <= c + 32; };
    std::vector<Position> straddling;
    std::erase_if(m_slots, [&](Slot& slot) {
        const int z = static_cast<int>(slot.key >> 32);
        const int x0 = static_cast<int>((slot.key >> 16) & 0xFFFF) << chunk_shift;
        const int y0 = static_cast<int>(slot.key & 0xFFFF) << chunk_shift;
        const bool gone = z < floors.lo || z > floors.hi || span_far(x0, centre.x) || span_far(y0, centre.y);
        if (gone) {
            if (slot.chunk->creatures != 0) {
                Chunk scratch;
                for (const Tile& t : slot.chunk->squares) count_creatures(scratch, t, -1);
            }
            return true;
        }
        // 2. Chunks across the edge are looked at square by square.
        if (!span_near(x0, centre.x) || !span_near(y0, centre.y)) {
            for (std::size_t i = 0; i < slot.chunk->squares.size(); ++i) {
                if (slot.chunk->squares[i].empty()) continue;
                const Position p = square_position(slot.key, i);
                if (far(p.x, centre.x) || far(p.y, centre.y)) straddling.push_back(p);
            }
        }
        return false;
    });
    for (Position p : straddling) edit_tile(p, [](Tile& t) { t.clear(); });
}

bool WorldMap::operator==(const WorldMap& other) const {
    if (centre != other.centre || m_slots.size() != other.m_slots.size()) return false;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& a = m_slots[i];
        const Slot& b = other.m_slots[i];
        if (a.key != b.key) return false;
        if (a.chunk != b.chunk && a.chunk->squares != b.chunk->squares) return false;
    }
    return true;
}

}  // namespace kemu::game::world
