#pragma once
// The light map: a grid of colours, four cells per map tile each way, multiplied over the composed map.
// The world scene gathers the lights; this computes the grid and the renderer draws it.

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/color.hpp"

namespace kemu::graphics {

struct LightSource {
    float x = 0;  // tiles from the grid's left edge (a light on column i has x = i + 0.5)
    float y = 0;  // tiles from the grid's top edge
    std::uint8_t level = 0;   // reach in tiles
    std::uint8_t colour = 0;  // 8-bit colour index

    bool operator==(const LightSource&) const = default;
};

// The pending light map of the renderer: the cells as RGBA bytes, stretched over `dest` and clipped.
struct LightMap {
    std::vector<std::uint8_t> cells;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Rect dest;
    Rect clip;
};

// The ambient colour of an 8-bit colour index at a level, packed R | G << 8 | B << 16.
std::uint32_t global_light_srgb8(std::uint8_t colour, std::uint8_t level);

// The cell colours, row-major, (4 x columns) x (4 x rows). `light_start` and `spill_start` hold, per tile
// (row-major), the first light that lights the tile and the first that reaches it only as a fringe; either may
// be shorter than the tile count.
std::vector<Color> light_view_grid(std::uint64_t columns, std::uint64_t rows, std::uint32_t ambient,
                                   std::span<const LightSource> lights, std::span<const std::uint64_t> light_start,
                                   std::span<const std::uint64_t> spill_start);

// The last grid and what it was made from: a view whose lights hold still asks for the same grid every frame,
// and is answered without computing it again.
class LightGridCache {
public:
    // As light_view_grid.
    const std::vector<Color>& grid(std::uint64_t columns, std::uint64_t rows, std::uint32_t ambient,
                                   std::span<const LightSource> lights, std::span<const std::uint64_t> light_start,
                                   std::span<const std::uint64_t> spill_start);

private:
    bool m_made = false;
    std::uint64_t m_columns = 0;
    std::uint64_t m_rows = 0;
    std::uint32_t m_ambient = 0;
    std::vector<LightSource> m_lights;
    std::vector<std::uint64_t> m_light_start;
    std::vector<std::uint64_t> m_spill_start;
    std::vector<Color> m_grid;
};

// The cells as bytes: each channel clamped to 0..1, times 255, rounded.
LightMap make_light_map(std::uint32_t width, std::uint32_t height, std::span<const Color> cells, const Rect& dest,
                        const Rect& clip);

}  // namespace kemu::graphics
