#pragma once
// What the overlay passes (names and bars, animated texts, speech, the light map, the health and mana
// circles) ask of the renderer: the sprite queue of sprite cell placement plus fills, strokes, world texts,
// text measuring, the light map and keyed images. Drawing goes through this interface so that the painter's order is tested without a GPU;
// `RendererOverlay` is the renderer's own.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/frame/sprite_cells.hpp"
#include "graphics/color.hpp"
#include "graphics/font.hpp"
#include "graphics/layers.hpp"

namespace vandel::frame {

using kemu::graphics::Color;
using kemu::graphics::FontStyle;
using kemu::graphics::Rect;

class OverlayTarget : public SpriteTarget {
public:
    // The layer the plain fills and texts go to from now on: the screen messages stand under the windows or
    // above them. A target that keeps no layers (one that only counts) ignores it.
    virtual void set_layer(kemu::graphics::Layer) {}
    // A plain fill on the current layer (over everything of the world).
    virtual void queue_fill(const Rect& area, const Color& colour) = 0;
    // The world's overhead fills, strokes, sprites and texts, drawn over the map and under the interface.
    virtual void queue_world_fill(const Rect& area, const Color& colour) = 0;
    virtual void stroke_world_rect(const Rect& r, const Color& colour, float thickness) = 0;
    virtual void show_world_sprite(std::uint64_t key, const Rect& dest, float alpha) = 0;
    virtual void queue_world_text(std::string_view text, const Color& colour, float x, float y, float size) = 0;
    virtual void queue_lightmap(std::uint32_t width, std::uint32_t height, std::span<const Color> cells,
                                const Rect& dest, const Rect& clip) = 0;
    virtual float measure_text_styled(FontStyle style, std::string_view text, float size) const = 0;
    virtual std::vector<std::string> wrap_styled(FontStyle style, std::string_view text, float size,
                                                 float max_width) const = 0;
    // The height of one line of regular text at the size.
    virtual float text_line_height(float size) const = 0;
    // Keyed images: the largest side one may have, storing one with its tag, the tag stored, and queuing a
    // tinted part of one (source in image pixels) over the map.
    virtual std::uint32_t max_image_side() const = 0;
    virtual void set_image(std::uint64_t key, std::uint64_t tag, std::uint32_t width, std::uint32_t height,
                           std::span<const std::uint8_t> pixels) = 0;
    virtual std::optional<std::uint64_t> image_tag(std::uint64_t key) const = 0;
    virtual void queue_world_image(std::uint64_t key, const Rect& dest, const Rect& source, const Color& colour) = 0;
};

class RendererOverlay final : public OverlayTarget {
public:
    explicit RendererOverlay(kemu::graphics::Renderer& renderer) : m_renderer(renderer), m_sprites(renderer) {}
    bool has_sprite(std::uint64_t key) const override { return m_sprites.has_sprite(key); }
    bool upload_sprite(std::uint64_t key, std::span<const std::uint8_t> pixels) override {
        return m_sprites.upload_sprite(key, pixels);
    }
    void show_sprite(std::uint64_t key, const Rect& dest, float alpha) override { m_sprites.show_sprite(key, dest, alpha); }
    void show_hud_sprite(std::uint64_t key, const Rect& dest, float alpha) override {
        m_sprites.show_hud_sprite(key, dest, alpha);
    }
    void show_sprite_silhouette(std::uint64_t key, const Rect& dest, const Color& colour) override {
        m_sprites.show_sprite_silhouette(key, dest, colour);
    }
    void queue_text(std::string_view text, const Color& colour, float x, float y, float size) override {
        m_sprites.queue_text(text, colour, x, y, size);
    }
    void show_aura(const Rect& dest, const Color& colour) override { m_sprites.show_aura(dest, colour); }
    void queue_world_text_styled(std::string_view text, const Color& colour, FontStyle style, float x, float y,
                                 float size) override {
        m_sprites.queue_world_text_styled(text, colour, style, x, y, size);
    }
    void queue_world_outlined_text(std::string_view text, const Color& colour, const Color& outline, FontStyle style,
                                   float x, float y, float size) override {
        m_sprites.queue_world_outlined_text(text, colour, outline, style, x, y, size);
    }
    void set_layer(kemu::graphics::Layer layer) override;
    void queue_fill(const Rect& area, const Color& colour) override;
    void queue_world_fill(const Rect& area, const Color& colour) override;
    void stroke_world_rect(const Rect& r, const Color& colour, float thickness) override;
    void show_world_sprite(std::uint64_t key, const Rect& dest, float alpha) override;
    void queue_world_text(std::string_view text, const Color& colour, float x, float y, float size) override;
    void queue_lightmap(std::uint32_t width, std::uint32_t height, std::span<const Color> cells, const Rect& dest,
                        const Rect& clip) override;
    float measure_text_styled(FontStyle style, std::string_view text, float size) const override;
    std::vector<std::string> wrap_styled(FontStyle style, std::string_view text, float size,
                                         float max_width) const override;
    float text_line_height(float size) const override;
    std::uint32_t max_image_side() const override;
    void set_image(std::uint64_t key, std::uint64_t tag, std::uint32_t width, std::uint32_t height,
                   std::span<const std::uint8_t> pixels) override;
    std::optional<std::uint64_t> image_tag(std::uint64_t key) const override;
    void queue_world_image(std::uint64_t key, const Rect& dest, const Rect& source, const Color& colour) override;

private:
    kemu::graphics::Renderer& m_renderer;
    frame::RendererTarget m_sprites;
};

}  // namespace vandel::frame
