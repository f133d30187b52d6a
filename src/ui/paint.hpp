#pragma once
// The drawing primitives widgets paint with. Coordinates are logical px; each primitive applies the context's
// fade to the alpha, snaps its rectangle to whole physical px and queues a fill or a text in the current layer.

#include <cstdint>
#include <optional>
#include <string_view>

#include "graphics/color.hpp"
#include "graphics/font.hpp"
#include "graphics/layers.hpp"
#include "ui/art.hpp"
#include "ui/scale.hpp"
#include "ui/tokens.hpp"

namespace kemu::graphics {
class Renderer;
}
namespace kemu::ui::strings {
struct Text;
}
namespace kemu::ui::text {
class TextMetrics;
}

namespace kemu::ui::paint {

using graphics::Rect;
using tokens::Srgb8;

// Where queued fills and texts go: the renderer's current layer and clip. A seam so that painting can be
// checked on the queues alone, without a GPU.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void fill(const Rect& area, const graphics::Color& color) = 0;
    // A line across a widget (a rule under a title, an underline, a separator), filled like any area: a canvas
    // that looks at what is painted tells the lines a text must not cross from the rest.
    virtual void line(const Rect& area, const graphics::Color& color) { fill(area, color); }
    virtual void text(std::string_view text, graphics::FontStyle style, const graphics::Color& color, float x, float y,
                      float size) = 0;
    // The text over a one-pixel outline in the outline colour (see graphics::DrawQueues::outlined_text).
    virtual void outlined_text(std::string_view text, graphics::FontStyle style, const graphics::Color& color,
                               const graphics::Color& outline, float x, float y, float size) = 0;
    virtual void push_clip(const Rect& r) = 0;
    virtual void pop_clip() = 0;
    virtual graphics::Layer layer() const = 0;
    virtual void set_layer(graphics::Layer layer) = 0;
    // The renderer behind the queues, for sprite painters; none when painting into bare queues.
    virtual graphics::Renderer* renderer() { return nullptr; }
};

// The renderer's own queues.
class RendererCanvas final : public Canvas {
public:
    explicit RendererCanvas(graphics::Renderer& renderer) : m_renderer(renderer) {}
    void fill(const Rect& area, const graphics::Color& color) override;
    void text(std::string_view text, graphics::FontStyle style, const graphics::Color& color, float x, float y,
              float size) override;
    void outlined_text(std::string_view text, graphics::FontStyle style, const graphics::Color& color,
                       const graphics::Color& outline, float x, float y, float size) override;
    void push_clip(const Rect& r) override;
    void pop_clip() override;
    graphics::Layer layer() const override;
    void set_layer(graphics::Layer layer) override;
    graphics::Renderer* renderer() override { return &m_renderer; }

private:
    graphics::Renderer& m_renderer;
};

// Bare queues with a current layer of their own.
class QueueCanvas final : public Canvas {
public:
    explicit QueueCanvas(graphics::DrawQueues& queues) : m_queues(queues) {}
    void fill(const Rect& area, const graphics::Color& color) override;
    void text(std::string_view text, graphics::FontStyle style, const graphics::Color& color, float x, float y,
              float size) override;
    void outlined_text(std::string_view text, graphics::FontStyle style, const graphics::Color& color,
                       const graphics::Color& outline, float x, float y, float size) override;
    void push_clip(const Rect& r) override { m_queues.push_clip(r); }
    void pop_clip() override { m_queues.pop_clip(); }
    graphics::Layer layer() const override { return m_layer; }
    void set_layer(graphics::Layer layer) override { m_layer = layer; }

private:
    graphics::DrawQueues& m_queues;
    graphics::Layer m_layer = graphics::Layer::base0();
};

// The application's drawing hook for game items and its own pictures; rectangles in whole physical px.
class SpritePainter {
public:
    virtual ~SpritePainter() = default;
    // Item reference: bits 0-15 id, 16-31 count, 32-39 kind, 40 shown faded, 48 context faded (the only bit the
    // toolkit sets).
    virtual void item(Canvas& canvas, std::uint64_t item_ref, const Rect& rect) = 0;
    // Picture code: an ASCII tag letter in the top byte, a 24-bit index below.
    virtual void host(Canvas& canvas, std::uint32_t code, const Rect& rect) = 0;
};

class NoSprites final : public SpritePainter {
public:
    void item(Canvas&, std::uint64_t, const Rect&) override {}
    void host(Canvas&, std::uint32_t, const Rect&) override {}
};

inline constexpr std::uint64_t CONTEXT_FADED_BIT = std::uint64_t{1} << 48;

// hovered, pressed, focused.
struct Interaction {
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
    bool operator==(const Interaction&) const = default;
};

class PaintCx {
public:
    PaintCx(Canvas& canvas, SpritePainter& sprites, const tokens::Theme& theme, const text::TextMetrics& metrics,
            float scale)
        : canvas(canvas), sprites(sprites), theme(theme), metrics(metrics), scale(scale) {}

    Canvas& canvas;
    SpritePainter& sprites;
    const tokens::Theme& theme;
    const text::TextMetrics& metrics;
    float scale = 1;
    float fade = 1;
    // The text colour an ancestor hands down.
    std::optional<Srgb8> ink;
    Interaction interaction;

    // Clamped to 0..1; NaN counts as 1.
    void set_fade(float f);

    // Nothing unless w > 0 and h > 0.
    void fill(const Rect& r, Srgb8 c);
    // Lines (Canvas::line): a rule `length` long and one px thick, across or down; a separator's whole area.
    void rule(Srgb8 c, float x, float y, float length);
    void rule_v(Srgb8 c, float x, float y, float length);
    void line(const Rect& r, Srgb8 c);
    // A one-px frame just outside the rectangle: top, bottom, left, right.
    void ring(const Rect& r, Srgb8 c);
    // Raised (light top-left) or pressed (colours swapped) frame inside the rectangle.
    void bevel(const Rect& r, bool pressed, Srgb8 light, Srgb8 dark, float thickness);
    // Sunken frame: right and bottom in b, then top and left in a.
    void inset(const Rect& r, Srgb8 a, Srgb8 b, float thickness);
    void text(const strings::Text& text, scale::TextSize size, bool bold, Srgb8 c, float x, float y);
    void text_str(std::string_view s, scale::TextSize size, bool bold, Srgb8 c, float x, float y);
    // The text over an outline in the outline colour one physical px around it.
    void outlined_text(std::string_view s, scale::TextSize size, bool bold, Srgb8 c, float x, float y, Srgb8 outline);
    void art(const art::PixelArt& a, const Rect& r) { art_rows(a, r, 0, 0xFFFF); }
    // Art rows first .. first + count - 1, placed from the rectangle's top.
    void art_rows(const art::PixelArt& a, const Rect& r, std::uint8_t first, std::uint16_t count);
    // The art as a stencil filled with one colour.
    void mask(const art::PixelArt& a, const Rect& r, Srgb8 c);
    // Corners kept, edges and middle tiled (never stretched); inside the tint rectangle pixels blend towards
    // the tint colour by their alpha.
    void art_nine_slice(const art::PixelArt& a, const Rect& r, std::uint32_t corner,
                        std::optional<std::pair<Rect, Srgb8>> tint = std::nullopt);
    void item(std::uint64_t item_ref, const Rect& r);
    void host(std::uint32_t code, const Rect& r);

private:
    graphics::Color faded(Srgb8 c) const;
    void fill_physical(const Rect& snapped, Srgb8 c);
    void queue_text(std::string_view s, scale::TextSize size, bool bold, Srgb8 c, float x, float y);
    template <class Emit>
    void art_runs(const art::PixelArt& a, const Rect& r, Emit&& emit) const;
};

}  // namespace kemu::ui::paint
