#pragma once
// How the minimap panel and the full map look at the world: the panel's zoom (remembered per character in
// the record "minimap"), its pan and floor offset, and the full map's centre, zoom and floor. The views made
// from it (hud/minimap_view.hpp) turn screen points into squares and marks. UI thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/persist/records.hpp"
#include "game/world.hpp"

namespace vandel::app::minimap {

inline constexpr float min_panel_zoom = 0.5f;
inline constexpr float max_panel_zoom = 8.0f;
inline constexpr float default_fullmap_zoom = 4.0f;

struct State {
    // The character whose panel zoom is loaded.
    std::optional<persist::CharacterKey> loaded_for;
    // The labelled square a "Show on Map" of the houses page pins on the full map (it opens the map centred
    // there); closing the map drops it and goes back to that page.
    struct Pin {
        kemu::game::world::Position at;
        std::string label;
    };
    std::optional<Pin> pin;
    std::optional<float> fullmap_zoom;
    std::optional<kemu::game::world::Position> fullmap_centre;

    float panel_zoom = 1.0f;
    std::int32_t pan_x = 0;
    std::int32_t pan_y = 0;
    std::int32_t floor_offset = 0;
    bool fullmap_open = false;
    // The Map View well's drag in progress: the pointer where it started.
    std::optional<std::pair<float, float>> fullmap_drag;
    // The full map's left press: where it started and the last point whose whole squares moved the map; it
    // becomes a drag once the pointer leaves 4 px around the start.
    struct FullMapPress {
        std::pair<float, float> start;
        std::pair<float, float> last;
        bool dragging = false;
    };
    std::optional<FullMapPress> fullmap_press;
    // The player's square when last seen by the frame build: moving resets the panel's pan.
    std::optional<kemu::game::world::Position> last_player;
};

// The record "minimap" holds the panel zoom as "zoom=n" with n = log2 of the zoom, an integer from -5 to 5
// ("zoom=1" is 2x), and a line "scale=log2" that tells it from the form earlier versions wrote: "zoom=" and
// the zoom itself. A record of that form is read once and written again in this one.
inline constexpr std::string_view log2_scale_line = "scale=log2";

// 2 to the power n of the first "zoom=" line, n a decimal integer (sign allowed) from -5 to 5; none for a
// bad or missing first line. Not clamped.
std::optional<float> parse_minimap_prefs(std::string_view text);
// The record of a zoom: round(log2(zoom)) and the scale line.
std::string encode_minimap_prefs(float zoom);
// A record without the scale line whose first "zoom=" line is the earlier form (a plain positive number):
// that zoom, clamped into 0.5..8 and taken to the power of two that encode_minimap_prefs keeps of it. None
// for every other record.
std::optional<float> parse_earlier_minimap_prefs(std::string_view text);

// Into 0.5..8; a value that is not finite becomes 1.
float clamp_panel_zoom(float zoom);

namespace towns {
// The town whose area holds the square, floors ignored.
std::optional<std::string_view> town_at(std::uint16_t x, std::uint16_t y);
}

}  // namespace vandel::app::minimap
