#pragma once
// The texture behind an atlas that packs from the top down (the sprite atlas, the glyph atlases). It is as wide
// as the atlas, but only as tall as the rows written so far need, rounded up to a power of two; a write that
// reaches below it grows it on the GPU, keeping what it holds. Places and packing are those of the atlas's full
// size, and rows never written read as zero either way, so only the memory differs: an atlas holds what it
// holds, not its full size from the start. Until the first write it holds no rows and no GPU texture at all: an
// atlas the screen never draws from (the sprite atlas at the login screen) costs nothing.

#include <cstdint>
#include <span>

#include "graphics/texture.hpp"

namespace kemu::graphics {

class AtlasTexture {
public:
    // An empty atlas of the full size, sampled with nearest filtering unless asked otherwise; without a device
    // it keeps sizes only (layout and benchmarks).
    AtlasTexture(gpu::Device* device, std::uint32_t width, std::uint32_t height, bool linear_filtering = false);

    // Writes a block of RGBA8 pixels (rows top first) at (x, y), growing the texture first when the block
    // reaches below it. A block outside the full size is ignored.
    void write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
               std::span<const std::uint8_t> pixels);

    // What is sampled: the full width and the rows allocated so far (none, and no GPU texture, before the first
    // write). A new texture (with a new id) after growing.
    const Texture& texture() const { return m_texture; }
    std::uint32_t width() const { return m_texture.width; }

private:
    void grow(std::uint32_t rows);

    gpu::Device* m_device;
    std::uint32_t m_full_height;
    bool m_linear;
    Texture m_texture;
};

// The rows a texture holding `rows` rows of an atlas `full_height` tall allocates: a power of two of at least 64,
// never more than the full height.
std::uint32_t atlas_rows_for(std::uint32_t rows, std::uint32_t full_height);

}  // namespace kemu::graphics
