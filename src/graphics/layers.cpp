/*
 * Queues draw calls instead of painting them: a call picks a band through queue_index, or one of
 * the overhead lists, and appends an entry there. Except for world sprites, an entry takes a copy
 * of the clip in force at that moment, so push_clip and pop_clip must bracket the calls they apply
 * to. Texts and their styles sit in parallel lists that are pushed and cleared together. Clearing
 * is split, so fills can be queued anew while the texts of the lower bands stay.
 */
#include "graphics/layers.hpp"

#include <algorithm>
#include <cmath>

namespace kemu::graphics {

// Window(0) lands on 2 and Window(31) on 33; Window(200) is capped to 31 and also gives 33, so no
// window index can run into Overlay at 34.
std::size_t queue_index(Layer layer) {
    switch (layer.tag) {
        case Layer::Tag::Base0: return 0;
        case Layer::Tag::Base1: return 1;
        case Layer::Tag::Window: return 2 + std::min<std::size_t>(layer.index, 31);
        case Layer::Tag::Overlay: return 34;
        case Layer::Tag::Top: return 35;
    }
    // Reached only by a tag value outside the enumerators; the result still lies within the 36
    // bands.
    return 0;
}

namespace {
// max and min that ignore a NaN operand and take the other.
float max_ignoring_nan(float a, float b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b); }
float min_ignoring_nan(float a, float b) { return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b); }
}  // namespace

// Works on edges rather than sizes: {0, 0, 100, 50} with {80, 10, 40, 100} starts at (80, 10),
// ends at (100, 50) and gives {80, 10, 20, 40}. Disjoint rectangles give a zero width or height,
// never a negative one.
Rect intersect_clip(const Rect& t, const Rect& r) {
    const float sx = max_ignoring_nan(t.x, r.x);
    const float sy = max_ignoring_nan(t.y, r.y);
    const float ex = min_ignoring_nan(t.x + t.w, r.x + r.w);
    const float ey = min_ignoring_nan(t.y + t.h, r.y + r.h);
    return {sx, sy, max_ignoring_nan(ex - sx, 0.0f), max_ignoring_nan(ey - sy, 0.0f)};
}

DrawQueues::DrawQueues() = default;

// The stored rectangle is already cut by the clips below it, so current_clip needs only the top
// entry.
void DrawQueues::push_clip(const Rect& r) {
    // Always exactly one entry, even for an empty intersection, so every push pairs with one pop.
    m_clips.push_back(m_clips.empty() ? r : intersect_clip(m_clips.back(), r));
}

void DrawQueues::pop_clip() {
    if (!m_clips.empty()) m_clips.pop_back();
}

// No value means unclipped, which differs from a clip of zero size.
std::optional<Rect> DrawQueues::current_clip() const {
    if (m_clips.empty()) return std::nullopt;
    return m_clips.back();
}

void DrawQueues::clear_fills() {
    for (Band& band : m_bands) {
        band.fills.clear();
        band.images.clear();
    }
    // These are the numbers queue_index gives Overlay and Top and must change along with it. Texts
    // in bands 0 to 33 survive until clear_texts.
    for (std::size_t i : {std::size_t{34}, std::size_t{35}}) {
        m_bands[i].texts.clear();
        m_bands[i].styles.clear();
    }
    overhead.fills.clear();
    overhead.sprites.clear();
    overhead.images.clear();
    // Drops pushes left without a pop, so they cannot narrow what is queued next.
    m_clips.clear();
}

void DrawQueues::clear_texts() {
    for (Band& band : m_bands) {
        band.texts.clear();
        band.styles.clear();
    }
    overhead.texts.clear();
    overhead.styles.clear();
}

void DrawQueues::fill(Layer layer, const Rect& area, const Color& color) {
    m_bands[queue_index(layer)].fills.push_back({area, color, current_clip()});
}

void DrawQueues::image(Layer layer, const Rect& source, const Rect& dest, float alpha) {
    m_bands[queue_index(layer)].images.push_back({source, dest, alpha, current_clip()});
}

void DrawQueues::text(Layer layer, std::string_view text, FontStyle style, const Color& color, float x, float y,
                      float size) {
    Band& band = m_bands[queue_index(layer)];
    // The text is copied, so the caller's view need not outlive the call.
    band.texts.push_back({std::string(text), x, y, size, color, current_clip(), std::nullopt});
    band.styles.push_back(style);
}

namespace {

void push_outlined(std::vector<TextEntry>& texts, std::vector<FontStyle>& styles, std::string_view text,
                   FontStyle style, const Color& color, const Color& outline, float x, float y, float size,
                   std::optional<Rect> clip) {
    // An opaque outline travels inside the text's own entry; otherwise nine entries follow, each
    // with its own style so the two lists stay aligned.
    if (outline_in_one_pass(outline)) {
        texts.push_back({std::string(text), x, y, size, color, clip, outline});
        styles.push_back(style);
        return;
    }
    constexpr float offsets[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& o : offsets) {
        texts.push_back({std::string(text), x + o[0], y + o[1], size, outline, clip, std::nullopt});
        styles.push_back(style);
    }
    // Queued after the eight copies so that the text follows its outline in the list. For a text
    // at (10, 20) the copies span (9, 19) to (11, 21).
    texts.push_back({std::string(text), x, y, size, color, clip, std::nullopt});
    styles.push_back(style);
}

}  // namespace

void DrawQueues::outlined_text(Layer layer, std::string_view text, FontStyle style, const Color& color,
                               const Color& outline, float x, float y, float size) {
    Band& band = m_bands[queue_index(layer)];
    push_outlined(band.texts, band.styles, text, style, color, outline, x, y, size, current_clip());
}

// Width and height should be at least 4, since the interior is inset by 2 on each side: a 100 by
// 60 frame leaves 96 by 56. The dark edges are queued after the light ones, and so come later in
// the two corners where they overlap.
void DrawQueues::panel_frame(Layer layer, const Rect& r, const PanelStyle& s, std::string_view title) {
    fill(layer, {r.x, r.y, r.w, 2}, s.light_edge);
    fill(layer, {r.x, r.y, 2, r.h}, s.light_edge);
    fill(layer, {r.x, r.y + r.h - 2, r.w, 2}, s.dark_edge);
    fill(layer, {r.x + r.w - 2, r.y, 2, r.h}, s.dark_edge);
    fill(layer, {r.x + 2, r.y + 2, r.w - 4, r.h - 4}, s.fill);
    if (title.empty()) return;
    fill(layer, {r.x + 2, r.y + 16, r.w - 4, 1}, s.title_rule);
    text(layer, title, FontStyle::Regular, s.title_text, r.x + 6, r.y + 3, 12);
}

// Ignores the clip stack, and the list is emptied by clear_sprites, not by clear_fills.
void DrawQueues::world_sprite(const Rect& source, const Rect& dest, const Color& color, SpriteKind kind) {
    world.push_back({source, dest, color, kind});
}

void DrawQueues::overhead_fill(const Rect& area, const Color& color) {
    overhead.fills.push_back({area, color, current_clip()});
}

// The strips lie inside the rectangle: at height 30 and thickness 2 the bottom one starts 28 down.
// Each corner belongs to two strips.
void DrawQueues::overhead_stroke(const Rect& r, const Color& c, float t) {
    overhead_fill({r.x, r.y, r.w, t}, c);
    overhead_fill({r.x, r.y + r.h - t, r.w, t}, c);
    overhead_fill({r.x, r.y, t, r.h}, c);
    overhead_fill({r.x + r.w - t, r.y, t, r.h}, c);
}

void DrawQueues::overhead_sprite(const Rect& source, const Rect& dest, float alpha) {
    overhead.sprites.push_back({source, dest, alpha, current_clip()});
}

// Here dest comes before source, the reverse of overhead_sprite; both are Rect, so the compiler
// will not catch a swap.
void DrawQueues::overhead_image(std::uint64_t key, const Rect& dest, const Rect& source, const Color& color) {
    overhead.images.push_back({key, dest, source, color, current_clip()});
}

void DrawQueues::overhead_text(std::string_view text, const Color& color, FontStyle style, float x, float y,
                               float size) {
    overhead.texts.push_back({std::string(text), x, y, size, color, current_clip(), std::nullopt});
    overhead.styles.push_back(style);
}

// The style comes after the colours here but before them in push_outlined.
void DrawQueues::overhead_outlined_text(std::string_view text, const Color& color, const Color& outline,
                                        FontStyle style, float x, float y, float size) {
    push_outlined(overhead.texts, overhead.styles, text, style, color, outline, x, y, size, current_clip());
}

}  // namespace kemu::graphics
