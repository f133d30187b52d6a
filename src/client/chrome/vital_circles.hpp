#pragma once
// The health and mana circles around the player: two crescents in the game view, the left one filling with
// health, the right one with mana. Their look comes from six settings; they are drawn as tinted pieces of the
// masks of `vital_arc`.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/chrome/vital_arc/vital_arc.hpp"
#include "graphics/color.hpp"

namespace vandel::settings {
struct Settings;
}
namespace kemu::game {
struct PlayerStats;
}

namespace vandel::chrome {

using Rgb8 = std::array<std::uint8_t, 3>;

// The look of the circles, derived from the settings every frame.
struct CircleLook {
    // Health coloured by one fixed colour (health_rgb), or else by how much health is left.
    bool health_fixed = false;
    Rgb8 health_rgb{0, 0, 0};
    float opacity = 1.0f;  // 0.1 to 1
    // How far the arcs stand from the player, in units of the arcs' offsets.
    float reach = 1.0f;
    // The arcs' scale against their design size, 0.1 to 2.
    float size = 1.0f;
    Rgb8 mana_rgb{0, 0, 255};

    static CircleLook from_settings(const ::vandel::settings::Settings& settings);
};


// The fixed colours the settings name by index 1 to 8; none for any other index.
std::optional<Rgb8> circle_colour(std::uint8_t index);

// A current value against its maximum in whole percent, counted in integers; a maximum below the current
// value counts as the current value, so the result never passes 100. The circles and the top bar colour
// health by it.
std::uint32_t percent_of(std::uint32_t current, std::uint32_t maximum);
// The automatic health colour by whole percent left: brightest green above 92 down to dark red.
Rgb8 health_colour(std::uint32_t percent);

// One tinted piece of an arc to draw.
struct ArcQuad {
    enum Arc : std::uint8_t { Health = 0, Mana = 1 };
    enum Layer : std::uint8_t { Background = 0, Fill = 1, Frame = 2 };
    kemu::graphics::Rect dest;    // screen pixels
    kemu::graphics::Rect source;  // design units of the mask: u, v, du, dv within 63 x 208
    kemu::graphics::Color colour;
    std::uint8_t arc = Health;
    std::uint8_t layer = Background;
};

// The pieces of both arcs around the middle of the view, clipped to it, in painting order: health
// background, fill and frame, then the same of mana. `tile_px` is the world tile size (32 at zoom 1).
std::vector<ArcQuad> health_mana_circles(const kemu::graphics::Rect& view, const kemu::game::PlayerStats& stats,
                                         const CircleLook& look, float tile_px);

// The renderer image that holds the masks: the key "crav" as a little-endian u32, tagged with the mask
// scale in eighths.
inline constexpr std::uint64_t circle_image_key = 0x76617263;
// The mask scale for a frame: the drawn size in steps of 1/8, no larger than four masks the renderer's
// largest image side holds, within 0.125 to 4.
float circle_mask_scale(float tile_px, float size, std::uint32_t max_image_side);

}  // namespace vandel::chrome
