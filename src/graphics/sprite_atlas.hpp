#pragma once
// The one large texture into which the game's 32 x 32 sprites are packed as they are first drawn.
// Each sprite gets a 34 x 34 cell with a transparent one-pixel frame, so sampling at its edges never picks up
// a neighbour. When every cell is taken, a new sprite finds no room: the frame build then clears the atlas
// before the next frame, whose sprites fill it again as they are drawn; a frame's queued sprites thus keep
// their pixels until it is drawn. The texture holds only the shelves filled so far (see AtlasTexture).

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graphics/atlas_texture.hpp"
#include "graphics/color.hpp"
#include "graphics/texture.hpp"

namespace kemu::graphics {

inline constexpr std::uint32_t sprite_side = 32;
inline constexpr std::size_t sprite_bytes = 32 * 32 * 4;

// The atlas side for a device's largest 2D texture side: clamped to 2048..4096.
std::uint32_t sprite_atlas_side(std::uint32_t max_texture_dimension_2d);

class SpriteAtlas {
public:
    // A square atlas; without a device it packs without uploading (layout and benchmarks).
    SpriteAtlas(gpu::Device* device, std::uint32_t side);

    // The sprite's rectangle, already present or newly placed; none when the pixels are not 32 x 32 RGBA or
    // every cell is taken. A key stands for one fixed image: a second insert returns the first rectangle.
    std::optional<Rect> insert(std::uint64_t key, std::span<const std::uint8_t> pixels);
    std::optional<Rect> find(std::uint64_t key) const;
    bool contains(std::uint64_t key) const { return find(key).has_value(); }
    // Whether the sprite placed at `place` (a rectangle this atlas returned) has no pixel that lets anything
    // below it show through.
    bool opaque(const Rect& place) const;
    // Forgets every key and restarts packing at the top-left; the texture's pixels are overwritten as it refills.
    void clear();

    const Texture& texture() const { return m_texture.texture(); }
    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }

private:
    std::optional<Rect> pack();
    void write_cell(const Rect& place, std::span<const std::uint8_t> pixels);
    std::size_t cell_index(const Rect& place) const;

    std::unordered_map<std::uint64_t, Rect> m_keys;
    // The last key found and its place: a sprite is asked whether it is there and then where, one lookup.
    mutable std::optional<std::pair<std::uint64_t, Rect>> m_last_found;
    // Per cell, row by row: the sprite last written there is fully opaque.
    std::vector<bool> m_opaque;
    AtlasTexture m_texture;
    std::uint32_t m_side;
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::uint32_t m_cursor_x = 0;
    std::uint32_t m_shelf_y = 0;
    std::uint32_t m_shelf_height = 0;
};

}  // namespace kemu::graphics
