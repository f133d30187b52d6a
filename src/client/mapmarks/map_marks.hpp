#pragma once
// The character's map marks: a described icon on a square, shown on the minimap and the full map. The mark
// list keeps the order in which marks were made; a later mark is drawn, and picked, above an earlier one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"

#include "game/world.hpp"
#include "graphics/color.hpp"

namespace vandel::mapmarks {

struct MapMark {
    std::string description;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t z = 0;
    std::uint8_t icon = 0;
    bool operator==(const MapMark&) const = default;
};

inline constexpr std::uint8_t max_icon = 19;
inline constexpr std::size_t max_description = 100;

struct MapMarks {
    std::vector<MapMark> marks;

    // Removes every mark on the square; returns how many went.
    std::size_t remove(kemu::game::world::Position at);
    // The square's mark is replaced by a new one at the end of the list: text cleaned, icon at most 19.
    void add(kemu::game::world::Position at, std::uint8_t icon, std::string_view text);
    std::vector<MapMark> on_floor(std::uint8_t floor) const;
};

// Drops every character below 32 and from 127 to 159, then keeps the first 100 characters.
std::string clean_description(std::string_view text);

// One line per mark: "x,y,z,icon,description".
std::string encode_map_marks(const MapMarks& marks);
// The marks of a marks file. A line that is not a mark (a number missing, out of range or not decimal, a
// floor past 15, an icon past 19) is skipped, and counted in `lines` when given; the last line for a square
// wins. Never fails.
MapMarks decode_map_marks(std::string_view text, kemu::base::Decoded* lines = nullptr);

// A mark's icon on a map view.
struct PlacedMark {
    MapMark mark;
    kemu::graphics::Rect icon;
};

// The icons of the floor's marks on a map view centred on (centre_x, centre_y) at `zoom` pixels per square,
// keeping only icons that overlap the view's rectangle (touching its edge is not enough).
std::vector<PlacedMark> placed_marks(const MapMarks& marks, std::uint8_t floor, const kemu::graphics::Rect& view,
                                     std::int32_t centre_x, std::int32_t centre_y, float zoom);

}  // namespace vandel::mapmarks
