#pragma once
// How the minimap panel and the full map look at the world: the panel's zoom (remembered per character in
// the record "minimap"), its pan and floor offset, and the full map's centre, zoom and floor. The views made
// from it (minimap_view.hpp) turn screen points into squares and marks. UI thread.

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
// ("zoom=1" is 2x). Earlier versions wrote the zoom itself ("zoom=0.75"), the last one a second line
// "scale=log2"; a record of either form is read once and written again in today's.
inline constexpr std::string_view log2_scale_line = "scale=log2";

// 2 to the power n of the first "zoom=" line, n a decimal integer (sign allowed) from -5 to 5; none for a
// bad or missing first line. Other lines, the scale line too, are skipped. Not clamped. `lines`, when given,
// counts the zoom and scale lines taken and every other line that holds something as skipped.
std::optional<float> parse_minimap_prefs(std::string_view text, kemu::base::Decoded* lines = nullptr);
// The record of a zoom: the one line "zoom=" and round(log2(zoom)).
std::string encode_minimap_prefs(float zoom);
// The zoom of a record to write again: with the scale line, what parse_minimap_prefs reads (not clamped);
// else a first "zoom=" line that today's form cannot read and is a plain positive number ("0.75", "100"),
// clamped into 0.5..8 and taken to the power of two that encode_minimap_prefs keeps. None otherwise.
std::optional<float> parse_earlier_minimap_prefs(std::string_view text);

// Into 0.5..8; a value that is not finite becomes 1.
float clamp_panel_zoom(float zoom);

namespace towns {
// The town whose area holds the square, floors ignored.
std::optional<std::string_view> town_at(std::uint16_t x, std::uint16_t y);
}

}  // namespace vandel::app::minimap
