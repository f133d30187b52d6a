#pragma once
// The 36 ordered draw layers and their queues: what is drawn where, in which order, under which clip.
// Drawing is deferred: everything only queues, and the frame paints all queues once, in layer order.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/color.hpp"
#include "graphics/font.hpp"

namespace kemu::graphics {

// A tag byte and, for Window, an index byte.
struct Layer {
    enum class Tag : std::uint8_t { Base0 = 0, Base1 = 1, Window = 2, Overlay = 3, Top = 4 };
    Tag tag = Tag::Base0;
    std::uint8_t index = 0;

    static constexpr Layer base0() { return {Tag::Base0, 0}; }
    static constexpr Layer base1() { return {Tag::Base1, 0}; }
    // Window(0) is the modal band; Window(1..31) the toolkit's stacked roots; above 31 shares Window(31)'s queue.
    static constexpr Layer window(std::uint8_t n) { return {Tag::Window, n}; }
    static constexpr Layer overlay() { return {Tag::Overlay, 0}; }
    static constexpr Layer top() { return {Tag::Top, 0}; }

    bool operator==(const Layer&) const = default;
};

inline constexpr std::size_t layer_count = 36;

// The queue index, which is also the painting position.
std::size_t queue_index(Layer layer);


struct FillEntry {
    Rect area;
    Color color;
    std::optional<Rect> clip;
};

// An image from the sprite atlas: source in atlas pixels.
struct ImageEntry {
    Rect source;
    Rect dest;
    float alpha = 1;
    std::optional<Rect> clip;
};

struct TextEntry {
    std::string text;
    float x = 0;  // top-left corner of the line box
    float y = 0;
    float size = 0;
    Color color;
    std::optional<Rect> clip;
    // Drawn first, for the whole text, in this colour one pixel around every glyph (see Font::cached_outline).
    std::optional<Color> outline;
};

// Whether an outline in this colour is drawn as one glyph outline per glyph (opaque) or as eight offset copies.
inline bool outline_in_one_pass(const Color& outline) { return outline.a >= 1.0f; }

// One layer's queue for a frame; each list is emptied per frame but keeps its storage.
struct Band {
    std::vector<FillEntry> fills;
    std::vector<ImageEntry> images;
    std::vector<TextEntry> texts;
    std::vector<FontStyle> styles;  // one per text, same index
};

enum class SpriteKind : std::uint8_t { Tint = 0, Silhouette = 1, Aura = 2 };

// A world sprite; the list of them becomes the map. No clip.
struct PlacedSprite {
    Rect source;
    Rect dest;
    Color color;
    SpriteKind kind = SpriteKind::Tint;
};

// An overhead image from a keyed image: source in the image's texels.
struct KeyedImageEntry {
    std::uint64_t key = 0;
    Rect dest;
    Rect source;
    Color color;
    std::optional<Rect> clip;
};

// Drawn over the map after the light map and before the layers.
struct OverheadLists {
    std::vector<FillEntry> fills;
    std::vector<KeyedImageEntry> images;
    std::vector<ImageEntry> sprites;
    std::vector<TextEntry> texts;
    std::vector<FontStyle> styles;
};

// Six colours: fill, light edge, dark edge, a spare the frame does not use, title rule, title text.
struct PanelStyle {
    Color fill;
    Color light_edge;
    Color dark_edge;
    Color spare;
    Color title_rule;
    Color title_text;
};

// The intersection of two clips; a NaN operand of a max or min is ignored in favour of the other.
Rect intersect_clip(const Rect& top, const Rect& r);

// The queues of one renderer, without the GPU: bands, clip stack, world sprites and overhead lists.
class DrawQueues {
public:
    DrawQueues();

    void push_clip(const Rect& r);
    void pop_clip();
    std::optional<Rect> current_clip() const;
    std::size_t clip_depth() const { return m_clips.size(); }

    // Every band's fills and images, the Overlay and Top bands' texts, the overhead fills, sprites and
    // images, and the clip stack.
    void clear_fills();
    // Every band's texts and the overhead texts.
    void clear_texts();
    void clear_sprites() { world.clear(); }

    void fill(Layer layer, const Rect& area, const Color& color);
    void image(Layer layer, const Rect& source, const Rect& dest, float alpha);
    void text(Layer layer, std::string_view text, FontStyle style, const Color& color, float x, float y, float size);
    // The text over a one-pixel outline. An opaque outline is one entry; a translucent one stays eight offset
    // copies and the text, since the copies darken where they overlap and one coverage cannot say how much.
    void outlined_text(Layer layer, std::string_view text, FontStyle style, const Color& color, const Color& outline,
                       float x, float y, float size);
    // Five fills and, when the title is not empty, a rule and the title (Regular, size 12).
    void panel_frame(Layer layer, const Rect& frame, const PanelStyle& style, std::string_view title);

    void world_sprite(const Rect& source, const Rect& dest, const Color& color, SpriteKind kind);
    void overhead_fill(const Rect& area, const Color& color);
    void overhead_stroke(const Rect& r, const Color& color, float thickness);
    void overhead_sprite(const Rect& source, const Rect& dest, float alpha);
    void overhead_image(std::uint64_t key, const Rect& dest, const Rect& source, const Color& color);
    void overhead_text(std::string_view text, const Color& color, FontStyle style, float x, float y, float size);
    void overhead_outlined_text(std::string_view text, const Color& color, const Color& outline, FontStyle style,
                                float x, float y, float size);

    const Band& band(std::size_t index) const { return m_bands[index]; }
    std::span<const FillEntry> modal_fills() const { return m_bands[2].fills; }

    std::vector<PlacedSprite> world;
    OverheadLists overhead;

private:
    std::array<Band, layer_count> m_bands;
    std::vector<Rect> m_clips;
};

}  // namespace kemu::graphics
