#pragma once
// Map picking: the one place where a window point becomes a map square, a creature as drawn, or the thing of
// a square that a Look, a Use, a use-with or a drag acts on; also the thing the hover highlight marks (its
// entry in the draw list and the crosshair's are the frame's, client/frame/map_marks.hpp). Everything here
// only reads. The feature's methods (map_pick_feature.hpp: tile_at_screen, creature_drawn_at_screen,
// use_with_creature_at_screen) gather the application's state and call the free functions below.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "client/frame/floor_fade.hpp"
#include "client/frame/creature_hit.hpp"
#include "client/frame/map_marks.hpp"
#include "game/view.hpp"
#include "game/world.hpp"
#include "graphics/color.hpp"

namespace kemu::dat {
struct Things;
}
namespace kemu::dat::spr {
struct Sprites;
}

namespace vandel::app::map_pick {

using kemu::game::world::Position;
using kemu::game::world::Tile;
using frame::CreatureMark;
using frame::HoverMark;
using frame::ItemMark;

// A stack index as commands carry it: the byte holds any index up to 255, so only a larger one is cut.
inline std::uint8_t wire_stack(std::size_t index) { return static_cast<std::uint8_t>(index < 255 ? index : 255); }

// The creature id a move pick gives for a creature.
inline constexpr std::uint16_t creature_thing_id = 99;

struct UsePick {
    std::size_t index = 0;
    std::uint16_t id = 0;
    bool operator==(const UsePick&) const = default;
};

struct MovePick {
    std::size_t index = 0;
    std::uint16_t id = 0;
    std::uint8_t count = 0;
    bool operator==(const MovePick&) const = default;
};

// ---- What of a square an action acts on
// The first creature of the square other than the player.
std::optional<std::uint32_t> other_creature_on(const kemu::game::world::TileView& tile, std::uint32_t player);
std::optional<UsePick> top_use_thing(const Tile& tile, const kemu::dat::Things& types);
std::size_t top_look_index(const Tile& tile, const kemu::dat::Things& types);
std::optional<MovePick> top_move_thing(const Tile& tile, const kemu::dat::Things& types);
std::optional<UsePick> use_with_item_target(const kemu::dat::Things& types, std::uint16_t used, const Tile& tile);

// ---- Hover mark
// The two steps of the hover mark: the use pick's item (choice), else the look index's item (fallback).
std::optional<HoverMark> hover_mark_choice(Position square, const Tile& tile, const kemu::dat::Things& types,
                                           std::size_t use_index);
std::optional<HoverMark> hover_mark_fallback(Position square, const Tile& tile, const kemu::dat::Things& types);
// The choice when the tile has a use pick, the fallback otherwise or when the choice gives none.
std::optional<HoverMark> hover_mark_at(Position square, const Tile& tile, const kemu::dat::Things& types);

// ---- From a window point to a square
// What the square search needs of the application, gathered by MapPickFeature::tile_at_screen.
struct ScreenPickView {
    kemu::graphics::Rect map_area;  // the HUD layout's map rectangle
    std::uint32_t zoom_level = 0;
    Position centre;  // the world map's centre
    std::optional<std::pair<std::int32_t, std::int32_t>> predicted_step;
    // The player's running step at now: (direction, progress).
    std::optional<std::pair<std::uint8_t, float>> player_walk;
    const frame::FloorOpacities* opacities = nullptr;
    const kemu::game::world::WorldMap* map = nullptr;
    const kemu::dat::Things* types = nullptr;  // none: the centre's floor is the answer
};
std::optional<Position> square_at_point(const ScreenPickView& view, float px, float py);

// Searches the hit list from its last record. `shown_as_nothing` says a creature is on the map with an
// outfit that shows nothing.
std::optional<std::uint32_t> creature_hit_at(std::span<const frame::CreatureHit> hits,
                                             const kemu::dat::spr::Sprites& sprites, float x, float y,
                                             std::optional<std::uint32_t> skip_id,
                                             const kemu::game::world::WorldMap* shown_as_nothing_in);

// The use-with or trade-with the player started and finishes with the next click on a target; None while
// no crosshair is up. The log line "crosshair: started" gives the number.
enum class CrosshairKind : std::uint8_t { UseWith = 0, TradeWith = 1, None = 2 };
// The tooltip of the chat console's stay-on toggle.
inline constexpr std::string_view chat_toggle_tooltip = "Allow chat to stay on while checked.";

struct Crosshair {
    Position source;  // a map square, or x 65535 with a container or equipment slot
    std::uint16_t item = 0;
    std::uint8_t stack = 0;
    CrosshairKind kind = CrosshairKind::None;
};

// The first creature of a tile (creature turns are not creatures).
std::optional<std::uint32_t> first_creature(const Tile& tile);

}  // namespace vandel::app::map_pick
