#pragma once
// The per-character memory of every square the player has seen: its minimap colour, whether it can be
// walked on and whether paths may cross it, and its ground speed. The UI thread folds each world snapshot
// into it (absorb_map); the minimap panel reads colours; client-side walking prices squares the world map
// no longer holds. The minimap saver writes it with `save` and reads it with `load` (Minimap::save and
// Minimap::load in the saver's terms).
//
// The file: "KEMM", a u16 version (2, 3 or 4 read; 4 written), then blocks back to back. A block is the
// marker "BLK\0", a u32 record count (1 to 1024), the u32 FNV-1a checksum of its records, and the
// records: x u16, y u16, z u8, colour u8, then from version 3 a flags byte (bit 0 walkable, bit 1 not
// pathable) and from version 4 a u16 ground speed. All little-endian.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/bytes.hpp"
#include "dat/things.hpp"
#include "game/minimap_tiles.hpp"
#include "game/world.hpp"

namespace kemu::game::minimap {

inline constexpr std::uint16_t file_version = 4;
inline constexpr std::uint32_t max_block_records = 1024;

struct Minimap {
    TileStore tiles;
    // Counts every store and removal that changed something, so the owner can tell whether to save.
    std::uint64_t revision = 0;

    // Stores a square; true (and the revision moves on) when the stored value changed. A square on a
    // floor past the map's last is refused (false).
    bool record_ground(world::Position p, std::uint8_t color, bool walkable, bool pathable,
                       std::uint16_t ground_speed);

    // None for a square never seen.
    std::optional<bool> walkable_at(world::Position p) const;
    std::optional<bool> pathable_at(world::Position p) const;
    // None also when the square had no ground speed.
    std::optional<std::uint16_t> ground_speed_at(world::Position p) const;
    std::optional<std::uint8_t> color_at(world::Position p) const;
};

// What a load made of a file, besides the minimap.
struct MinimapLoadReport {
    std::uint32_t blocks = 0;      // blocks accepted
    std::uint32_t bad_blocks = 0;  // blocks skipped for a wrong header, length or checksum
    std::uint32_t records = 0;     // records stored
    // The file had the magic and a known version; false for anything else, with every count 0.
    bool recognised = false;
    // Bytes after the header that no accepted block holds: skipped blocks, a block cut short, anything
    // between or after the blocks. A file as the writer writes it has none.
    std::uint64_t stray_bytes = 0;
    bool operator==(const MinimapLoadReport&) const = default;
};

struct LoadedMinimap {
    Minimap minimap;
    MinimapLoadReport report;
};

// Reads a whole minimap file. Never fails outright: an unrecognised file gives an empty minimap, and a
// damaged block costs only itself (the reader resumes at the next block marker).
LoadedMinimap load(std::span<const std::uint8_t> file);

// Appends the version-4 file of the minimap: its squares sorted by (z, x, y) in blocks of 1024.
void save(const Minimap& minimap, base::ByteWriter& out);

// Folds the world map's floor of the centre into the minimap; true when anything changed.
bool absorb_map(Minimap& minimap, const world::WorldMap& map, const dat::Things& things);

// 32-bit FNV-1a, the checksum of a block's records.
std::uint32_t fnv1a(std::span<const std::uint8_t> bytes);

}  // namespace kemu::game::minimap
