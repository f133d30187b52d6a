/*
 * Stores minimap squares sparsely: each floor maps a block key to a block, whose `known` bits tell
 * which of its squares are set. Lookups test the bit, insertion sets it and erasure clears it, and
 * the size counts set bits across all floors.
 */
#include "game/minimap_tiles.hpp"

#include <algorithm>
#include <stdexcept>

namespace kemu::game::minimap {
namespace {

// The square's bit inside its block.
int index_in_block(world::Position p) {
    // Row by row within the block. The result is also a shift count on a 64-bit mask, so it must
    // stay below 64.
    return p.y % TileStore::block_side * TileStore::block_side + p.x % TileStore::block_side;
}

}  // namespace

const MmTile* TileStore::find(world::Position p) const {
    if (!world::is_map_floor(p.z)) return nullptr;
    const Floor& blocks = m_floors[p.z];
    const auto it = blocks.find(block_key(p.x, p.y));
    if (it == blocks.end()) return nullptr;
    const int i = index_in_block(p);
    return ((it->second.known >> i) & 1) != 0 ? &it->second.squares[i] : nullptr;
}

const MmTile& TileStore::at(world::Position p) const {
    const MmTile* tile = find(p);
    if (tile == nullptr) throw std::out_of_range("minimap: unknown square");
    return *tile;
}

MmTile& TileStore::operator[](world::Position p) {
    // Creates the block when missing, so a mere lookup should go through find.
    Block& block = m_floors.at(p.z)[block_key(p.x, p.y)];
    const int i = index_in_block(p);
    const std::uint64_t bit = std::uint64_t{1} << i;
    if ((block.known & bit) == 0) {
        block.known |= bit;
        ++m_size;
    }
    return block.squares[i];
}

bool TileStore::erase(world::Position p) {
    if (!world::is_map_floor(p.z)) return false;
    Floor& blocks = m_floors[p.z];
    const auto it = blocks.find(block_key(p.x, p.y));
    if (it == blocks.end()) return false;
    const int i = index_in_block(p);
    const std::uint64_t bit = std::uint64_t{1} << i;
    Block& block = it->second;
    if ((block.known & bit) == 0) return false;
    block.known &= ~bit;
    // operator[] does not reset a square it marks known, so the old value must go here.
    block.squares[i] = {};
    if (block.known == 0) blocks.erase(it);
    --m_size;
    return true;
}

const TileStore::Floor& TileStore::floor(std::uint8_t z) const {
    // One shared empty floor, so a reference can be returned for a z off the map.
    static const Floor none;
    return world::is_map_floor(z) ? m_floors[z] : none;
}

// Indexes the floor unchecked, so z must be a map floor. The pointers lead into the store and
// dangle once their block is erased.
std::vector<std::pair<std::uint32_t, const TileStore::Block*>> TileStore::sorted_blocks(std::uint8_t z) const {
    std::vector<std::pair<std::uint32_t, const Block*>> out;
    out.reserve(m_floors[z].size());
    for (const auto& [key, block] : m_floors[z]) out.emplace_back(key, &block);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

}  // namespace kemu::game::minimap
