#include "game/minimap.hpp"

#include <algorithm>
#include <array>
#include <variant>

#include "base/numeric.hpp"
#include "game/item_types.hpp"

namespace kemu::game::minimap {
namespace {

constexpr std::array<std::uint8_t, 4> magic{'K', 'E', 'M', 'M'};
constexpr std::array<std::uint8_t, 4> block_marker{'B', 'L', 'K', 0};
constexpr std::size_t header_size = 6;
constexpr std::size_t block_header_size = 12;
constexpr std::uint8_t max_color = 215;

// Bytes of one record in a file of that version; 0 for a version we do not know.
std::size_t record_size(std::uint16_t version) {
    switch (version) {
        case 2: return 6;
        case 3: return 7;
        case 4: return 9;
        default: return 0;
    }
}

std::optional<std::uint8_t> minimap_color(const dat::ThingType* type) {
    if (type == nullptr || !type->minimap_color) return std::nullopt;
    const std::uint16_t c = *type->minimap_color;
    if (c < 1 || c > max_color) return std::nullopt;
    return static_cast<std::uint8_t>(c);
}

// Stores the records of one accepted block; `records` is exactly count x record size bytes.
void store_records(Minimap& minimap, MinimapLoadReport& report, std::span<const std::uint8_t> records,
                   std::uint16_t version) {
    const std::size_t size = record_size(version);
    base::ByteReader r(records);
    while (r.remaining() >= size) {
        // The block's length was checked against the file, so these reads cannot fail.
        const std::uint16_t x = r.u16().value_or(0);
        const std::uint16_t y = r.u16().value_or(0);
        const std::uint8_t z = r.u8().value_or(0);
        const std::uint8_t color = r.u8().value_or(0);
        const std::uint8_t flags = version >= 3 ? r.u8().value_or(0) : std::uint8_t{0b01};
        const std::uint16_t speed = version >= 4 ? r.u16().value_or(0) : std::uint16_t{0};
        if (!world::is_map_floor(z) || color == 0) continue;
        minimap.record_ground({x, y, z}, color, (flags & 0b01) != 0, (flags & 0b10) == 0, speed);
        ++report.records;
    }
}

}  // namespace

bool Minimap::record_ground(world::Position p, std::uint8_t color, bool walkable, bool pathable,
                            std::uint16_t ground_speed) {
    // A square the file cannot hold would be saved and then dropped on loading.
    if (!world::is_map_floor(p.z)) return false;
    const MmTile tile{color, walkable, pathable, ground_speed};
    const std::size_t known = tiles.size();
    MmTile& stored = tiles[p];
    if (tiles.size() == known && stored == tile) return false;
    stored = tile;
    ++revision;
    return true;
}

std::optional<bool> Minimap::walkable_at(world::Position p) const {
    const MmTile* tile = tiles.find(p);
    if (tile == nullptr) return std::nullopt;
    return tile->walkable;
}

std::optional<bool> Minimap::pathable_at(world::Position p) const {
    const MmTile* tile = tiles.find(p);
    if (tile == nullptr) return std::nullopt;
    return tile->pathable;
}

std::optional<std::uint16_t> Minimap::ground_speed_at(world::Position p) const {
    const MmTile* tile = tiles.find(p);
    if (tile == nullptr || tile->ground_speed == 0) return std::nullopt;
    return tile->ground_speed;
}

std::optional<std::uint8_t> Minimap::color_at(world::Position p) const {
    const MmTile* tile = tiles.find(p);
    if (tile == nullptr) return std::nullopt;
    return tile->color;
}

std::uint32_t fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint32_t h = 2166136261u;
    for (const std::uint8_t b : bytes) {
        h ^= b;
        h *= 16777619u;
    }
    return h;
}

LoadedMinimap load(std::span<const std::uint8_t> file) {
    LoadedMinimap out;
    // 1. The header: the magic and a version we know.
    if (file.size() < header_size || !std::equal(magic.begin(), magic.end(), file.begin())) return out;
    const auto version = static_cast<std::uint16_t>(file[4] | (file[5] << 8));
    const std::size_t size = record_size(version);
    if (size == 0) return out;
    out.report.recognised = true;

    // 2. to 4. Block by block; a damaged block is skipped and the search resumes right after its marker,
    // so nothing it claims (its count above all) is ever trusted beyond the bytes really there.
    std::size_t pos = header_size;
    std::size_t accepted = 0;
    while (file.size() - pos >= block_marker.size()) {
        const auto found = std::search(file.begin() + static_cast<std::ptrdiff_t>(pos), file.end(),
                                       block_marker.begin(), block_marker.end());
        if (found == file.end()) break;
        const auto p = static_cast<std::size_t>(found - file.begin());
        base::ByteReader header(file.subspan(p));
        if (header.remaining() < block_header_size) {
            ++out.report.bad_blocks;
            break;
        }
        (void)header.skip(block_marker.size());
        const std::uint32_t count = header.u32().value_or(0);
        const std::uint32_t checksum = header.u32().value_or(0);
        const std::size_t body = p + block_header_size;
        const bool sane = count >= 1 && count <= max_block_records &&
                          base::range_fits(body, std::size_t{count} * size, file.size());
        if (!sane || fnv1a(file.subspan(body, std::size_t{count} * size)) != checksum) {
            ++out.report.bad_blocks;
            pos = p + block_marker.size();
            continue;
        }
        store_records(out.minimap, out.report, file.subspan(body, std::size_t{count} * size), version);
        ++out.report.blocks;
        pos = body + std::size_t{count} * size;
        accepted += block_header_size + std::size_t{count} * size;
    }
    out.report.stray_bytes = file.size() - header_size - accepted;
    return out;
}

void save(const Minimap& minimap, base::ByteWriter& out) {
    // 1. The header.
    out.bytes(std::span<const std::uint8_t>(magic));
    out.u16(file_version);

    // 2. Every square in (z, x, y) order, so that equal minimaps give equal files, in blocks of at most
    // 1024 records, each with its checksum.
    base::ByteWriter records;
    std::uint32_t count = 0;
    const auto flush = [&] {
        out.bytes(std::span<const std::uint8_t>(block_marker));
        out.u32(count);
        out.u32(fnv1a(records.data()));
        out.bytes(records.data());
        records = {};
        count = 0;
    };
    minimap.tiles.for_each([&](world::Position p, const MmTile& tile) {
        records.u16(p.x);
        records.u16(p.y);
        records.u8(p.z);
        records.u8(tile.color);
        records.u8(static_cast<std::uint8_t>((tile.walkable ? 0b01 : 0) | (tile.pathable ? 0 : 0b10)));
        records.u16(tile.ground_speed);
        if (++count == max_block_records) flush();
    });
    if (count != 0) flush();
}

bool absorb_map(Minimap& minimap, const world::WorldMap& map, const dat::Things& things) {
    bool changed = false;
    const std::uint8_t floor = map.centre.z;
    map.for_each_tile([&](world::Position p, const world::TileView& tile) {
        if (p.z != floor) return;
        // 1. The colour of the topmost item that has one.
        std::optional<std::uint8_t> color;
        for (auto it = tile.rbegin(); it != tile.rend() && !color; ++it) {
            if (const auto* item = std::get_if<world::Item>(&*it)) color = minimap_color(item_type(things, item->id));
        }
        // 2. A square that lost its colour is forgotten.
        if (!color) {
            if (minimap.tiles.erase(p)) {
                ++minimap.revision;
                changed = true;
            }
            return;
        }
        // 3. and 4. What its items allow, and the speed of the first ground; creatures do not matter.
        bool walkable = true, pathable = true;
        std::optional<std::uint16_t> speed;
        for (const world::Thing& thing : tile) {
            const auto* item = std::get_if<world::Item>(&thing);
            if (item == nullptr) continue;
            const dat::ThingType* type = item_type(things, item->id);
            if (type == nullptr) continue;
            walkable = walkable && !type->has_flag(dat::flag::blocks_walking);
            pathable = pathable && !type->has_flag(dat::flag::blocks_path);
            if (!speed && type->ground_speed) speed = type->ground_speed;
        }
        // 5. Stored like any other square.
        changed = minimap.record_ground(p, *color, walkable, pathable, speed.value_or(0)) || changed;
    });
    return changed;
}

}  // namespace kemu::game::minimap
