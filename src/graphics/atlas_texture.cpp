/*
 * Backs an atlas with a texture that gets taller on demand. A write checks its block against the
 * full size, has grow swap in a taller texture if needed, then uploads the pixels.
 */
#include "graphics/atlas_texture.hpp"

#include <algorithm>
#include <bit>

namespace kemu::graphics {

namespace {
// Small enough to cost little on a screen that draws few sprites or glyphs, large enough to hold a first shelf.
constexpr std::uint32_t first_rows = 64;
}  // namespace

std::uint32_t atlas_rows_for(std::uint32_t rows, std::uint32_t full_height) {
    // The cap comes last, so the result may not be a power of two: 100 rows give 128, but 600 rows
    // under a full height of 1000 give 1000.
    return std::min(std::bit_ceil(std::max(rows, first_rows)), full_height);
}

AtlasTexture::AtlasTexture(gpu::Device* device, std::uint32_t width, std::uint32_t height, bool linear_filtering)
    : m_device(device),
      m_full_height(height),
      m_linear(linear_filtering),
      m_texture{.width = width, .height = 0, .id = next_texture_id(), .bind_group = nullptr, .raw = false} {}

void AtlasTexture::write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                         std::span<const std::uint8_t> pixels) {
    // Subtracting instead of adding keeps huge values from wrapping past the check, and makes y +
    // h below safe to compute.
    if (x > width() || w > width() - x || y > m_full_height || h > m_full_height - y) return;
    if (y + h > m_texture.height) grow(y + h);
    m_texture.write(x, y, w, h, pixels);
}

void AtlasTexture::grow(std::uint32_t rows) {
    Texture grown = Texture::empty(m_device, width(), atlas_rows_for(rows, m_full_height), m_linear);
    if (m_texture.bind_group && grown.bind_group) {
        // Must run before the move below, which replaces the old texture and its size.
        gpu::copy_texture(*m_texture.bind_group, *grown.bind_group, m_texture.width, m_texture.height);
    }
    m_texture = std::move(grown);
}

}  // namespace kemu::graphics
