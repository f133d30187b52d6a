/*
 * Turns a parsed house preview into world tiles keyed by position and lists one floor of them in
 * painting order. `make` is the gate: it stops at the first broken rule and hands out a scene only
 * when the whole preview passes, so `draw_floor`, `tile` and `floor` answer an unknown floor or
 * position with an empty list or null and check no more. `draw_floor` takes the corner from
 * `floor`, appends the tiles of that level, records which cells large items cover, and sorts last.
 */
#include "game/cyclopedia/houses/preview_scene.hpp"

#include <algorithm>

namespace kemu::game::cyclopedia::houses {

namespace {

// The item limit is for the whole scene and tighter than the other two together: 2048 tiles of 8
// items would be 16384, so each tile can pass alone and the scene still fail.
constexpr std::size_t max_tiles = 2048, max_items = 8192, max_tile_items = 8;

// An item the well can draw: a real type of the list with at least one sprite.
bool drawable(const dat::Things& things, std::uint16_t id) {
    const auto* type = things.get(dat::ThingCategory::Item, id);
    return type && std::ranges::any_of(type->sprites, [](std::uint16_t s) { return s != 0; });
}

// The far edges are exclusive: min_x 100 with width 5 takes x 100 to 104.
bool inside(const HouseFloor& f, const HouseTile& t) {
    return f.z == t.z && t.x >= f.min_x && t.y >= f.min_y && t.x - f.min_x < f.width && t.y - f.min_y < f.height;
}

}  // namespace

std::optional<HousePreviewScene> HousePreviewScene::make(const HousePreview& preview, const dat::Things& things) {
    if (!valid_floors(preview.floors) || preview.tiles.size() > max_tiles) return std::nullopt;
    HousePreviewScene scene;
    std::size_t items = 0;
    for (const auto& t : preview.tiles) {
        // 1. The tile rules the parser applied already, and every item drawable, in stack order.
        std::vector<HouseItem> stack;
        if (t.ground) stack.push_back(*t.ground);
        stack.insert(stack.end(), t.top.begin(), t.top.end());
        stack.insert(stack.end(), t.down.begin(), t.down.end());
        if (stack.size() > max_tile_items) return std::nullopt;
        if (std::ranges::any_of(stack, [](const HouseItem& i) { return i.id < 100; })) return std::nullopt;
        if (std::ranges::none_of(preview.floors, [&](const HouseFloor& f) { return inside(f, t); })) return std::nullopt;
        world::Tile tile;
        for (const auto& item : stack) {
            if (!drawable(things, item.id)) return std::nullopt;
            tile.emplace_back(world::Item{item.id, item.count});
        }
        items += stack.size();
        // 2. One tile per position.
        if (!scene.tiles.try_emplace(world::Position{t.x, t.y, t.z}, std::move(tile)).second) return std::nullopt;
    }
    if (items > max_items) return std::nullopt;
    for (const auto& f : preview.floors) {
        // Each tile already lies on some floor and the floors have distinct z, so matching every
        // floor's own count accounts for all tiles.
        const auto on_floor = std::ranges::count_if(preview.tiles, [&](const HouseTile& t) { return t.z == f.z; });
        if (static_cast<std::uint64_t>(on_floor) != f.tile_count) return std::nullopt;
    }
    scene.version = preview.version;
    scene.floors = preview.floors;
    scene.house_id = preview.house_id;
    return scene;
}

const HouseFloor* HousePreviewScene::floor(std::uint8_t z) const {
    const auto it = std::ranges::find(floors, z, &HouseFloor::z);
    return it == floors.end() ? nullptr : &*it;
}

std::vector<view::VisibleThing> HousePreviewScene::draw_floor(std::uint8_t z, const dat::Things& things) const {
    std::vector<view::VisibleThing> list;
    const auto* f = floor(z);
    if (!f) return list;
    view::CoverMap cover;
    for (const auto& [position, tile] : tiles) {
        if (position.z != z) continue;
        // Signed and 64 bits wide, because the covered cells below can lie at negative offsets
        // from the corner.
        const std::int64_t cx = std::int64_t{position.x} - f->min_x, cy = std::int64_t{position.y} - f->min_y;
        view::append_native_tile(list, position, tile, things, cx, cy);
        // Items spreading up and left (flag 26) own the cells they cover; of two owners the one with the larger
        // cx + cy, then the larger cx, keeps a cell, whatever order the tiles come in.
        for (const auto& thing : tile) {
            const auto* item = std::get_if<world::Item>(&thing);
            const auto* type = item ? things.get(dat::ThingCategory::Item, item->id) : nullptr;
            if (!type || !type->has_flag(dat::flag::lying_corpse) || type->width < 1 || type->height < 1) continue;
            const std::pair owner{cx, cy};
            // A 2 by 2 item at cell (3, 3) covers (2, 2), (2, 3) and (3, 2); its own cell is
            // skipped.
            for (std::int64_t dx = 1 - std::int64_t{type->width}; dx <= 0; ++dx) {
                for (std::int64_t dy = 1 - std::int64_t{type->height}; dy <= 0; ++dy) {
                    if (dx == 0 && dy == 0) continue;
                    const auto [it, inserted] = cover.try_emplace(view::CoverCell{z, cx + dx, cy + dy}, owner);
                    const auto& held = it->second;
                    // Owners (3, 1) and (2, 2) tie at 4, so (3, 1) keeps the cell by its larger
                    // cx.
                    if (!inserted && std::pair(cx + cy, cx) > std::pair(held.first + held.second, held.first)) {
                        it->second = owner;
                    }
                }
            }
        }
    }
    // Sorting waits until all tiles are walked, since a later tile can still take a cell over.
    view::sort_native_things(list, things, 0, std::nullopt, {}, cover);
    return list;
}

const world::Tile* HousePreviewScene::tile(world::Position position) const {
    const auto it = tiles.find(position);
    return it == tiles.end() ? nullptr : &it->second;
}

}  // namespace kemu::game::cyclopedia::houses
