#pragma once
// The minimap's squares: per floor, blocks of 8 x 8 squares aligned to multiples of 8, found by one hash
// lookup, with a bit per square saying whether it is known. A view of the whole map walks a floor's blocks,
// a 64th of the entries a table keyed per square would hold, and reads each block's squares from one
// place in memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/world.hpp"

namespace kemu::game::minimap {

// One remembered square.
struct MmTile {
    std::uint8_t color = 0;  // minimap palette index, 1 to 215 (0 is never stored)
    bool walkable = true;    // no item on the square blocks walking
    bool pathable = true;    // no item on the square blocks paths
    std::uint16_t ground_speed = 0;  // 0 when the square had none
    bool operator==(const MmTile&) const = default;
};

class TileStore {
public:
    static constexpr int block_side = 8;

    struct Block {
        // Bit (y % 8) x 8 + x % 8 for each known square, so rising bits run in (y, x) order.
        std::uint64_t known = 0;
        // An unknown square's entry is always MmTile{}, so equal contents compare equal.
        std::array<MmTile, block_side * block_side> squares{};
        bool operator==(const Block&) const = default;
    };
    // One floor's blocks by `block_key`; a block without a known square is never kept.
    using Floor = std::unordered_map<std::uint32_t, Block>;

    static constexpr std::uint32_t block_key(std::uint16_t x, std::uint16_t y) {
        return (std::uint32_t{x} / block_side) << 13 | (std::uint32_t{y} / block_side);
    }
    // The block's north-west square.
    static constexpr std::uint16_t block_x(std::uint32_t key) { return static_cast<std::uint16_t>((key >> 13) * block_side); }
    static constexpr std::uint16_t block_y(std::uint32_t key) {
        return static_cast<std::uint16_t>((key & 0x1FFF) * block_side);
    }

    // Null for an unknown square.
    const MmTile* find(world::Position p) const;
    bool contains(world::Position p) const { return find(p) != nullptr; }
    // The known square; std::out_of_range for an unknown one.
    const MmTile& at(world::Position p) const;
    // The square, known from now on (as MmTile{} when it was not). std::out_of_range for a floor past the
    // map's last.
    MmTile& operator[](world::Position p);
    // True when the square was known.
    bool erase(world::Position p);

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The blocks of floor z in no particular order; none for a floor past the map's last.
    const Floor& floor(std::uint8_t z) const;

    // Every known square in (z, x, y) order: visit(Position, const MmTile&).
    template <typename Visit>
    void for_each(Visit&& visit) const;

    bool operator==(const TileStore&) const = default;

private:
    // The blocks of floor z by rising key: by block column, then block row.
    std::vector<std::pair<std::uint32_t, const Block*>> sorted_blocks(std::uint8_t z) const;

    std::array<Floor, world::last_floor + 1> m_floors;
    std::size_t m_size = 0;
};

template <typename Visit>
void TileStore::for_each(Visit&& visit) const {
    for (std::uint8_t z = 0; z <= world::last_floor; ++z) {
        const auto blocks = sorted_blocks(z);
        // A column of blocks (one block x) holds every square of its eight x; each x runs down the column.
        for (std::size_t first = 0; first < blocks.size();) {
            const std::uint16_t x0 = block_x(blocks[first].first);
            std::size_t end = first;
            while (end < blocks.size() && block_x(blocks[end].first) == x0) ++end;
            for (int dx = 0; dx < block_side; ++dx) {
                for (std::size_t k = first; k < end; ++k) {
                    const auto& [key, block] = blocks[k];
                    for (int dy = 0; dy < block_side; ++dy) {
                        const int i = dy * block_side + dx;
                        if (((block->known >> i) & 1) == 0) continue;
                        visit(world::Position{static_cast<std::uint16_t>(x0 + dx),
                                              static_cast<std::uint16_t>(block_y(key) + dy), z},
                              block->squares[i]);
                    }
                }
            }
            first = end;
        }
    }
}

}  // namespace kemu::game::minimap
