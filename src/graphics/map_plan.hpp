#pragma once
// Planning the world map of a frame: drawn straight into the frame, or composed off-screen at 32 pixels per
// tile (optionally upscaled by the pixel-art filter) and then scaled into the map's rectangle.

#include <cstdint>
#include <optional>

#include "graphics/color.hpp"
#include "graphics/graphics_api.hpp"

namespace kemu::graphics {

// The world map's rectangle on the screen and the on-screen size of one tile, physical pixels.
struct MapView {
    Rect area;
    float tile_size = 0;
};

struct MapPlanInput {
    MapView view;
    hd::HdMode hd_mode = hd::HdMode::Off;
    bool smooth_map = false;
    bool srgb_surface = true;
    bool view_formats_ok = true;
    bool software_adapter = false;
    std::uint32_t max_texture_side = 2048;
};

struct MapPlan {
    float k = 1;             // screen pixels per map pixel
    std::uint32_t width = 1;   // W, map pixels
    std::uint32_t height = 1;  // H, map pixels
    std::uint32_t scale = 1;   // s, the upscale factor
    bool compose = false;      // off-screen composition (upscaling or smoothing)
    std::uint32_t pad() const { return scale >= 2 ? 64 : 0; }
};

// None when the view has no positive tile size, width or height (the frame takes the direct path).
std::optional<MapPlan> plan_map(const MapPlanInput& input);

}  // namespace kemu::graphics
