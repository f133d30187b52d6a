#pragma once
// The minimap of one floor drawn into a rectangle with plain fills: the known squares around a centre (one
// fill per square from zoom 1, one per cell of t x t squares below it, like colours merged into runs), the
// map marks, a pin, the player's cross and the party's dots. It serves the Map View panel's well and the
// full map. `draw_pixel_icon` draws a small pixel art unscaled, or an orange placeholder without one.

#include <cstdint>
#include <optional>
#include <vector>

#include "client/chrome/pixel_art.hpp"
#include "client/mapmarks/map_marks.hpp"
#include "client/mapmarks/mark_icons.hpp"
#include "game/minimap.hpp"
#include "game/world.hpp"
#include "ui/paint.hpp"

namespace kemu::game {
struct PartyState;
}

namespace vandel::app::minimap {

// One square's or cell's fill before runs are merged.
struct TileFill {
    kemu::graphics::Rect rect;
    std::uint8_t colour = 0;
    bool operator==(const TileFill&) const = default;
};

// How the cells below zoom 1 are filled: by looking up every position of the range, or by visiting the
// floor's known squares block by block; both give the same cells. Automatic picks the cheaper.
enum class CellScan : std::uint8_t { Automatic, Positions, Squares };

// Step 1: appends the squares' (or cells') fills to `out` in drawing order.
void gather_tile_fills(std::vector<TileFill>& out, const kemu::game::minimap::Minimap& minimap, std::int32_t cx,
                       std::int32_t cy, std::uint8_t floor, const kemu::graphics::Rect& rect, float zoom,
                       CellScan scan = CellScan::Automatic);
// Step 2, in place: neighbours of one colour on one row become one fill.
void merge_runs(std::vector<TileFill>& fills);

void draw_minimap(kemu::ui::paint::Canvas& canvas, const kemu::game::minimap::Minimap& minimap,
                  kemu::game::world::Position position, std::uint8_t floor, const kemu::graphics::Rect& rect,
                  std::int32_t pan_x, float zoom, std::int32_t pan_y, const kemu::game::PartyState* party,
                  std::optional<kemu::game::world::Position> pin, const mapmarks::MapMarks& marks,
                  const mapmarks::MarkIcons* mark_icons);

}  // namespace vandel::app::minimap
