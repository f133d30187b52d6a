#include "game/world.hpp"

#include <algorithm>
#include <array>
#include <cassert>

#include <fmt/format.h>

namespace kemu::game::world {

std::string to_string(const Position& p) {
    return fmt::format("Position {{ x: {}, y: {}, z: {} }}", p.x, p.y, p.z);
}

struct WorldMap::Chunk {
    // Column-major inside the chunk (x outer, y inner); an empty vector is a square without a tile.
    std::array<Tile, chunk_side * chunk_side> squares;
    std::uint16_t tiles = 0;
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

WorldMap::WorldMap(const WorldMap& other) : centre(other.centre), m_slots(other.m_slots) {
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
    edit(t);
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

std::size_t WorldMap::tile_count() const {
    std::size_t n = 0;
    for (const Slot& slot : m_slots) n += slot.chunk->tiles;
    return n;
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
