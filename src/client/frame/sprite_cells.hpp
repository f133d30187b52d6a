#pragma once
// Sprite cell placement: a thing type is drawn from a grid of 32 x 32 cells chosen by layer, pattern and
// phase; these functions pick each cell's sprite, colour outfit sprites, upload pixels into the sprite atlas
// on first use and queue the cell on the map or the HUD. They also fit a thing into a rectangle (whole, or
// zoomed to its opaque pixels) and draw outlines and silhouettes. Shared by the world view, HUD panels and
// windows. Cell column 0 is the rightmost and row 0 the bottom: a thing grows left and up from its square.
//
// What they draw goes through `SpriteTarget`, the renderer's sprite queue as these functions see it, so that
// the placing is tested without a GPU; `RendererTarget` is the renderer's own.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/color.hpp"
#include "graphics/font.hpp"

namespace kemu::dat {
struct Things;
struct ThingType;
}  // namespace kemu::dat
namespace kemu::dat::spr {
struct Sprites;
}
namespace kemu::graphics {
class Renderer;
}

namespace vandel::frame {

using kemu::graphics::Rect;

class SpriteTarget {
public:
    virtual ~SpriteTarget() = default;
    virtual bool has_sprite(std::uint64_t key) const = 0;
    // False when the atlas refused the pixels (full).
    virtual bool upload_sprite(std::uint64_t key, std::span<const std::uint8_t> pixels) = 0;
    virtual void show_sprite(std::uint64_t key, const Rect& dest, float alpha) = 0;
    virtual void show_hud_sprite(std::uint64_t key, const Rect& dest, float alpha) = 0;
    virtual void show_sprite_silhouette(std::uint64_t key, const Rect& dest, const kemu::graphics::Color& colour) = 0;
    // A soft coloured disc on the map, in the same list as the map's sprites.
    virtual void show_aura(const Rect& dest, const kemu::graphics::Color& colour) = 0;
    virtual void queue_text(std::string_view text, const kemu::graphics::Color& colour, float x, float y,
                            float size) = 0;
    // The world text over a one-pixel outline in the outline colour.
    virtual void queue_world_outlined_text(std::string_view text, const kemu::graphics::Color& colour,
                                           const kemu::graphics::Color& outline, kemu::graphics::FontStyle style,
                                           float x, float y, float size) = 0;
};

class RendererTarget final : public SpriteTarget {
public:
    explicit RendererTarget(kemu::graphics::Renderer& renderer) : m_renderer(renderer) {}
    bool has_sprite(std::uint64_t key) const override;
    bool upload_sprite(std::uint64_t key, std::span<const std::uint8_t> pixels) override;
    void show_sprite(std::uint64_t key, const Rect& dest, float alpha) override;
    void show_hud_sprite(std::uint64_t key, const Rect& dest, float alpha) override;
    void show_sprite_silhouette(std::uint64_t key, const Rect& dest, const kemu::graphics::Color& colour) override;
    void show_aura(const Rect& dest, const kemu::graphics::Color& colour) override;
    void queue_text(std::string_view text, const kemu::graphics::Color& colour, float x, float y,
                    float size) override;
    void queue_world_outlined_text(std::string_view text, const kemu::graphics::Color& colour,
                                   const kemu::graphics::Color& outline, kemu::graphics::FontStyle style, float x,
                                   float y, float size) override;

private:
    kemu::graphics::Renderer& m_renderer;
};

// ---- Atlas keys
std::uint64_t outfit_key(std::uint16_t sprite_id, std::uint8_t head, std::uint8_t body, std::uint8_t legs,
                         std::uint8_t feet);
std::uint64_t silhouette_key(std::uint16_t sprite_id);
// The colours argument of the outfit functions: bit 0 asks for colouring, bytes 1 to 4 head, body, legs, feet.
std::uint64_t outfit_colours(std::uint8_t head, std::uint8_t body, std::uint8_t legs, std::uint8_t feet);

struct CellRef {
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    std::uint32_t layer = 0;
};
struct Pattern {
    std::uint32_t x = 0, y = 0, z = 0;
};

// The sprite id of a cell, none when its index lies past the type's list.
std::optional<std::uint16_t> cell_sprite(const kemu::dat::ThingType& type, CellRef cell, Pattern pattern,
                                         std::uint32_t phase);

struct PlacedCell {
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    Rect rect;
    bool operator==(const PlacedCell&) const = default;
};

// Opaque pixel box in a thing's own pixel area (width x 32 by height x 32, origin top-left); x1, y1 exclusive.
struct PixelBounds {
    std::uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const PixelBounds&) const = default;
};

// ---- Fitting into a rectangle
std::vector<PlacedCell> fit_cells(std::uint32_t columns, std::uint32_t rows, const Rect& rect);
std::vector<PlacedCell> fit_bounds_cells(std::uint32_t columns, std::uint32_t rows,
                                         std::optional<PixelBounds> bounds, const Rect& rect);
std::optional<PixelBounds> thing_alpha_bounds(const kemu::dat::spr::Sprites& sprites, const kemu::dat::ThingType& type,
                                              Pattern pattern);

// ---- Placing cells
void place_outfit_cell(SpriteTarget& target, const kemu::dat::spr::Sprites& sprites, const kemu::dat::ThingType& type,
                       CellRef cell, Pattern pattern, std::uint32_t phase, float alpha, std::uint64_t colours,
                       const Rect& rect, bool hud);
void place_thing_cells(SpriteTarget& target, const kemu::dat::spr::Sprites& sprites, const kemu::dat::ThingType& type,
                       Pattern pattern, std::uint64_t colours, std::span<const PlacedCell> cells);
void place_hud_cell_alpha(SpriteTarget& target, const kemu::dat::spr::Sprites& sprites, std::uint16_t sprite_id,
                          std::uint64_t key, const Rect& rect, float alpha);
void draw_outfit_preview(SpriteTarget& target, const kemu::dat::Things& things, const kemu::dat::spr::Sprites& sprites,
                         std::uint16_t outfit_id, std::array<std::uint8_t, 4> colours, std::uint8_t addons,
                         std::uint8_t direction, const Rect& rect);
void draw_outfit_silhouette(SpriteTarget& target, const kemu::dat::Things& things,
                            const kemu::dat::spr::Sprites& sprites, std::uint16_t outfit_id, const Rect& rect);
void place_silhouette_cell(SpriteTarget& target, const kemu::dat::spr::Sprites& sprites,
                           const kemu::dat::ThingType& type, std::uint32_t column, std::uint32_t row, Pattern pattern,
                           std::uint32_t phase, const Rect& rect, const kemu::graphics::Color& colour);
// Every layer-0 cell of an effect or missile around the map point (x, y); `extra` is in sprite pixels.
void place_overlay_cells(SpriteTarget& target, const kemu::dat::spr::Sprites& sprites,
                         const kemu::dat::ThingType& type, std::uint32_t pattern_x, std::uint32_t pattern_y,
                         std::uint32_t phase, float x, float y, float alpha, float tile, std::uint16_t extra);
void queue_outlined_world_text_styled(SpriteTarget& target, std::string_view text, const kemu::graphics::Color& colour,
                                      kemu::graphics::FontStyle style, float x, float y, float size);

}  // namespace vandel::frame
