/*
 * Finds where the hover mark and the crosshair belong in a frame's draw list, and paints the
 * crosshair picture. The two searches return indices into the list they are given, so a result is
 * valid for that list only. An item mark is first checked against the map's tile and then matched
 * to its draw entry by rank, while a creature mark is matched by id alone. Nothing is kept between
 * calls.
 */
#include "client/frame/map_marks.hpp"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "dat/things.hpp"

namespace vandel::frame {

namespace world = kemu::game::world;
namespace view = kemu::game::view;
using kemu::dat::ThingType;
using world::Position;

namespace {

const world::Item* as_item(const world::Thing& thing) { return std::get_if<world::Item>(&thing); }

bool any_flag(const ThingType& t, std::initializer_list<unsigned> flags) {
    return std::ranges::any_of(flags, [&](unsigned f) { return t.has_flag(f); });
}

}  // namespace

std::optional<std::size_t> marked_draw_index(std::span<const view::VisibleThing> draw_list,
                                             const std::optional<HoverMark>& mark, const world::WorldMap& map,
                                             const kemu::dat::Things& types) {
    if (!mark) return std::nullopt;
    if (const auto* c = std::get_if<CreatureMark>(&*mark)) {
        for (std::size_t i = 0; i < draw_list.size(); ++i) {
            const auto* v = std::get_if<view::VisibleCreature>(&draw_list[i].what);
            if (v && v->id == c->id) return i;
        }
        return std::nullopt;
    }
    const auto& m = std::get<ItemMark>(*mark);
    const kemu::game::world::TileView* tile = map.tile(m.square);
    // A mark whose index is past the stack, or whose place now holds another item id, marks
    // nothing.
    if (!tile || m.index >= tile->size()) return std::nullopt;
    const auto* item = as_item((*tile)[m.index]);
    if (!item || item->id != m.item_id) return std::nullopt;
    // Items of one id on one square: the draw list shows them in its own order, so count the mark's rank.
    const auto same = [&](const world::Thing& t) {
        const auto* i = as_item(t);
        return i && i->id == m.item_id;
    };
    const auto below = static_cast<std::size_t>(std::count_if(tile->begin(), tile->begin() + static_cast<std::ptrdiff_t>(m.index), same));
    // The last 1 is the marked item itself. With the id at indices 1, 2 and 4 and the mark at 1,
    // below is 0 and above is 3 - 0 - 1 = 2.
    const auto above = static_cast<std::size_t>(std::ranges::count_if(*tile, same)) - below - 1;
    const ThingType* t = types.get(kemu::dat::ThingCategory::Item, m.item_id);
    // Items with one of flags 0 to 3 are counted from the start of the stack, the others from its
    // end, to match the order they are drawn in. A missing type counts from the end.
    std::size_t rank = (t && any_flag(*t, {0, 1, 2, 3})) ? below : above;
    for (std::size_t i = 0; i < draw_list.size(); ++i) {
        const auto* v = std::get_if<view::VisibleItem>(&draw_list[i].what);
        if (!v || v->id != m.item_id || draw_list[i].position != m.square) continue;
        // Rank is the number of equal items still to pass: a rank of 2 skips two matches and
        // returns the third.
        if (rank == 0) return i;
        --rank;
    }
    return std::nullopt;
}

std::optional<CrosshairPlace> crosshair_draw_after(std::span<const view::VisibleThing> draw_list, Position square,
                                                   const kemu::dat::Things& types) {
    // Any entry on the square will do here, creatures included, since it only supplies the column
    // and row. With nothing drawn there, the crosshair has no place.
    const auto on_square = std::ranges::find_if(draw_list, [&](const view::VisibleThing& v) { return v.position == square; });
    if (on_square == draw_list.end()) return std::nullopt;
    // Searches from the back for the last entry the crosshair must cover. The index is tested
    // before it is decremented, so the unsigned value ends the loop at 0 without wrapping.
    for (std::size_t i = draw_list.size(); i-- > 0;) {
        const auto* item = std::get_if<view::VisibleItem>(&draw_list[i].what);
        if (!item) continue;
        const ThingType* t = types.get(kemu::dat::ThingCategory::Item, item->id);
        const bool over_square = draw_list[i].position == square && (!t || !t->has_flag(3));
        // Items with flag 0 or 1 count anywhere on the floor, as one drawn later on a neighbouring
        // square could paint over the crosshair. The place returned can therefore be another
        // square's entry, while column and row stay those of the target.
        const bool floor_ground = draw_list[i].floor == square.z && t && (t->has_flag(0) || t->has_flag(1));
        if (over_square || floor_ground) return CrosshairPlace{i, on_square->column, on_square->row};
    }
    return std::nullopt;
}

std::optional<std::array<std::uint8_t, 4096>> crosshair_rgba(std::uint8_t style) {
    if (style != 2 && style != 3) return std::nullopt;
    // Each row as runs: a count and a pixel ("B" blue, "O" orange, "." clear).
    const auto row_runs = [style](int row) -> std::string_view {
        // The runs of each row add up to 32, as in 7 + 18 + 7; a shorter row would leave its
        // remaining pixels clear.
        const bool s2 = style == 2;
        if (row == 0) return s2 ? "7B18.7B" : "32B";
        if (row == 31) return s2 ? "6B19.7B" : "32B";
        if (row == 1) return s2 ? "7B18.7B" : "1B30.1B";
        if (row == 30) return s2 ? "6B19.7B" : "1B30.1B";
        if (row == 12 || row == 19) return s2 ? "13.1O4.1O13." : "1B12.1O4.1O12.1B";
        if (row == 13 || row == 18) return s2 ? "12.2O4.2O12." : "1B11.2O4.2O11.1B";
        // Has to come before the fallback, which would leave these rows of style 2 empty.
        if (s2 && ((row >= 2 && row <= 6) || (row >= 25 && row <= 29))) return "2B28.2B";
        return s2 ? "32." : "1B30.1B";
    };
    std::array<std::uint8_t, 4096> image{};
    for (int row = 0; row < 32; ++row) {
        std::size_t column = 0;
        int count = 0;
        for (const char ch : row_runs(row)) {
            if (ch >= '0' && ch <= '9') {
                // Builds counts of several digits: "18." reads 1, then 18, and the "." then writes
                // 18 clear pixels.
                count = count * 10 + (ch - '0');
                continue;
            }
            const std::array<std::uint8_t, 4> px = ch == 'B'   ? std::array<std::uint8_t, 4>{0, 162, 232, 255}
                                                   : ch == 'O' ? std::array<std::uint8_t, 4>{255, 127, 39, 255}
                                                               : std::array<std::uint8_t, 4>{0, 0, 0, 0};
            // The column bound keeps an overlong run from spilling into the next row.
            for (int k = 0; k < count && column < 32; ++k, ++column) {
                std::copy(px.begin(), px.end(), image.begin() + static_cast<std::ptrdiff_t>((row * 32 + column) * 4));
            }
            // Without the reset, the 18 after "7B" would be read as 718.
            count = 0;
        }
    }
    return image;
}

}  // namespace vandel::frame
