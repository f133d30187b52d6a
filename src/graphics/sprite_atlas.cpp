/*
 * Packs small sprites into one square texture and remembers where each key went. An insert takes
 * the next free cell, writes the pixels with a border and records whether they are fully opaque;
 * lookups then go by key. Cells are never freed singly, only all together by `clear`.
 */
#include "graphics/sprite_atlas.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace kemu::graphics {

namespace {
// A 32-pixel sprite plus a one-pixel border on each side.
constexpr std::uint32_t cell = 34;
}

// Clamps the limit to 2048..4096: 1024 gives 2048, 16384 gives 4096.
std::uint32_t sprite_atlas_side(std::uint32_t max_texture_dimension_2d) {
    return std::min<std::uint32_t>(std::max<std::uint32_t>(max_texture_dimension_2d, 2048), 4096);
}

SpriteAtlas::SpriteAtlas(gpu::Device* device, std::uint32_t side)
    : m_opaque(static_cast<std::size_t>(side / cell) * (side / cell), false),
      m_texture(device, side, side),
      m_side(side),
      m_width(side),
      m_height(side) {}

// A key already present keeps its first place and pixels; the new pixels are ignored.
std::optional<Rect> SpriteAtlas::insert(std::uint64_t key, std::span<const std::uint8_t> pixels) {
    if (auto found = m_keys.find(key); found != m_keys.end()) return found->second;
    if (pixels.size() != sprite_bytes) return std::nullopt;
    const std::optional<Rect> place = pack();
    if (!place) return std::nullopt;
    write_cell(*place, pixels);
    bool opaque = true;
    // Looks at the alpha bytes only (3, 7, 11 and so on) and stops at the first below 255.
    for (std::size_t i = 3; i < pixels.size() && opaque; i += 4) opaque = pixels[i] == 255;
    if (const std::size_t at = cell_index(*place); at < m_opaque.size()) m_opaque[at] = opaque;
    m_keys.emplace(key, *place);
    return place;
}

std::optional<Rect> SpriteAtlas::pack() {
    if (m_width < cell) return std::nullopt;
    // A shelf packer with 34-pixel cells. A shelf change made for a sprite that does not fit stays in place,
    // so every later call also finds the shelves full until the atlas is cleared.
    std::uint32_t needed = 0;
    // With a side of 2048 the last cell of a shelf starts at 2006; the cursor then stands at 2040,
    // past 2014, and a new shelf begins.
    if (m_cursor_x > m_width - cell) {
        m_shelf_y += m_shelf_height;
        m_cursor_x = 0;
        m_shelf_height = 0;
        needed = cell;
    } else {
        needed = std::max(m_shelf_height, cell);
    }
    // The first test keeps the unsigned subtraction from wrapping.
    if (m_shelf_y > m_height || needed > m_height - m_shelf_y) return std::nullopt;

    const std::uint32_t x = m_cursor_x;
    const std::uint32_t y = m_shelf_y;
    m_cursor_x += cell;
    m_shelf_height = needed;
    return Rect{static_cast<float>(x + 1), static_cast<float>(y + 1), 32.0f, 32.0f};
}

void SpriteAtlas::write_cell(const Rect& place, std::span<const std::uint8_t> pixels) {
    // Zeroed, so the border is transparent, and writing the whole cell also replaces whatever an
    // earlier sprite left there.
    std::array<std::uint8_t, cell * cell * 4> framed{};
    for (std::uint32_t row = 0; row < sprite_side; ++row) {
        std::memcpy(&framed[((row + 1) * cell + 1) * 4], &pixels[row * sprite_side * 4], sprite_side * 4);
    }
    m_texture.write(static_cast<std::uint32_t>(place.x) - 1, static_cast<std::uint32_t>(place.y) - 1, cell, cell,
                    framed);
}

std::size_t SpriteAtlas::cell_index(const Rect& place) const {
    // Written as negations so that NaN is refused too. The vector's size stands for "no cell"; x =
    // 35 gives column 1.
    if (!(place.x >= 1) || !(place.y >= 1)) return m_opaque.size();
    const auto column = static_cast<std::size_t>(place.x - 1) / cell;
    const auto row = static_cast<std::size_t>(place.y - 1) / cell;
    const std::size_t per_row = m_side / cell;
    return column < per_row ? row * per_row + column : m_opaque.size();
}

bool SpriteAtlas::opaque(const Rect& place) const {
    const std::size_t at = cell_index(place);
    return at < m_opaque.size() && m_opaque[at];
}

std::optional<Rect> SpriteAtlas::find(std::uint64_t key) const {
    if (m_last_found && m_last_found->first == key) return m_last_found->second;
    const auto found = m_keys.find(key);
    if (found == m_keys.end()) return std::nullopt;
    // Only hits are remembered. Places change only in `clear`, which drops this entry as well.
    m_last_found.emplace(key, found->second);
    return found->second;
}

// Places handed out earlier become invalid, as their cells are given out again. The opacity flags
// stay until `insert` overwrites them.
void SpriteAtlas::clear() {
    m_width = m_side;
    m_height = m_side;
    m_cursor_x = 0;
    m_shelf_y = 0;
    m_shelf_height = 0;
    m_keys.clear();
    m_last_found.reset();
}

}  // namespace kemu::graphics
