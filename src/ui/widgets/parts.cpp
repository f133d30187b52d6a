/*
 * Small building blocks for panels: text lines, flex containers, a frame, title buttons and plain
 * buttons. The free functions fill in a widget and its layout and wrap both in an element. Text
 * lines and title buttons can hold cached values: binding evaluates them against the application,
 * and measuring and painting then read the last result. Both button kinds share left_click() to
 * decide when to hand out their message.
 */
#include "ui/widgets/parts.hpp"

#include <cmath>

#include "ui/text.hpp"

namespace kemu::ui::widgets::parts {

Srgb8 tone_colour(const tokens::Theme& theme, Tone tone) {
    static constexpr std::size_t TOKENS[] = {88, 89, 90, 91, 92, 93, 54, 61, 63, 64, 57, 65};
    // The tone's number is the index into the table, so the table must follow the order of the
    // Tone enumerators; index 6, for instance, gives token 54. A number past the end falls back to
    // token 88.
    const auto i = static_cast<std::size_t>(tone);
    return theme[i < std::size(TOKENS) ? TOKENS[i] : 88];
}

// ---- TextLine ----

std::pair<float, float> TextLine::measure(const layout::MeasureCx& cx) const {
    const float px = scale::TextSize{size}.px();
    // Before the text has a value the line is 0 px wide but keeps its full line height.
    const float w = text.last() ? cx.metrics->measure(text.last()->resolve().view(), px) : 0.0f;
    return {w, cx.metrics->line_height(px)};
}

void TextLine::paint(paint::PaintCx& cx, const Rect& r) {
    if (!text.last()) return;
    // An ink set in the paint context overrides the line's own tone.
    const Srgb8 colour = cx.ink ? *cx.ink : tone_colour(cx.theme, tone);
    const strings::Resolved whole = text.last()->resolve();
    const scale::TextSize ts{size};
    const text::Truncated cut = cx.metrics.truncate(whole.view(), ts, r.w);
    float x = r.x;
    // Measures the cut text, not the whole one, so that what is drawn ends at the right edge.
    if (right) x = r.x + r.w - cx.metrics.measure(cut.text, ts.px());
    cx.text_str(cut.text, ts, false, colour, x, r.y);
}

std::optional<std::string> TextLine::tooltip(const Rect& r, const layout::MeasureCx& cx) const {
    if (!text.last()) return std::nullopt;
    const strings::Resolved whole = text.last()->resolve();
    // The whole text is offered only when it is wider than the rectangle; an exact fit gives no
    // tooltip.
    if (r.w < cx.metrics->measure(whole.view(), scale::TextSize{size}.px())) return whole.str();
    return std::nullopt;
}

tree::WidgetState TextLine::state() const {
    tree::WidgetState s;
    s.text = text.last() ? text.last()->resolve().str() : std::string();
    return s;
}

Element label(Text text, Tone tone, std::int8_t size) {
    TextLine w;
    w.text = Cached<Text>::constant(std::move(text));
    w.tone = tone;
    w.size = size;
    return Element::make(std::move(w));
}

Element label_bound(std::function<Text(AppRef)> text, Tone tone, std::int8_t size) {
    TextLine w;
    w.text = Cached<Text>::from(std::move(text));
    w.tone = tone;
    w.size = size;
    return Element::make(std::move(w));
}

// ---- Flex ----

Element row(float gap, layout::Justify justify) {
    tree::Common c;
    c.layout.direction = layout::Direction::Row;
    c.layout.gap = gap;
    c.layout.justify = justify;
    return Element::make(Flex{}, std::move(c));
}

Element column(float gap) {
    Flex f;
    f.column = true;
    tree::Common c;
    c.layout.direction = layout::Direction::Column;
    c.layout.gap = gap;
    return Element::make(std::move(f), std::move(c));
}

void paint_frame(paint::PaintCx& cx, const Rect& r, bool titled) {
    cx.fill(r, cx.theme[0]);
    cx.bevel(r, false, cx.theme[1], cx.theme[2], 2);
    // Leaves 2 px free at either side: a 200 px frame gets a 196 px rule.
    if (titled) cx.rule(cx.theme[52], r.x + 2, r.y + 16, r.w - 4);
}

// ---- Title buttons ----

std::uint8_t TitleButtonWidget::bind(AppRef app) {
    // A changed value is copied into glyph, which is what paint() reads; a button without a bound
    // function keeps the glyph it was made with.
    if (!glyph_prop.eval(app)) return bind::UNCHANGED;
    glyph = *glyph_prop.last();
    return bind::REPAINT;
}

void TitleButtonWidget::paint(paint::PaintCx& cx, const Rect& r) {
    cx.fill(r, cx.theme[84]);
    // The first fill stays visible as a 1 px border around this one, so a 13 px button has an 11
    // px inner square.
    const Rect inner{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    cx.fill(inner, cx.theme[cx.interaction.hovered ? 85 : 83]);
    std::string_view text;
    switch (glyph) {
        case TitleGlyph::Collapse: text = "-"; break;
        case TitleGlyph::Expand: text = "+"; break;
        case TitleGlyph::Close: text = "\u00d7"; break;
        case TitleGlyph::Up: text = "^"; break;
        // Other glyphs leave just the filled box, without a sign.
        default: return;
    }
    const scale::TextSize size{10};
    const float w = cx.metrics.measure_styled(true, text, size.px());
    // Rounding down keeps the sign's offset on whole pixels: a 6 px sign in the 11 px square
    // starts 2 px in, not 2.5.
    cx.text_str(text, size, true, cx.theme[91], inner.x + std::floor((inner.w - w) / 2),
                inner.y + std::floor((inner.h - size.px()) / 2));
}

std::optional<Msg> TitleButtonWidget::event(const input::WidgetEvent& e) {
    if (left_click(e) && message) return *message;
    return std::nullopt;
}

Element title_button(std::string_view static_name, TitleGlyph glyph, Str tooltip, std::optional<Msg> message,
                     std::function<TitleGlyph(AppRef)> glyph_of) {
    TitleButtonWidget w;
    w.message = std::move(message);
    w.glyph = glyph;
    // An empty function is not bound, so the fixed glyph above stays in use.
    if (glyph_of) w.glyph_prop = Cached<TitleGlyph>::from(std::move(glyph_of));
    tree::Common c;
    c.key = id::Segment::name(static_name);
    c.tooltip = Text(tooltip);
    c.layout.width = layout::Size::fixed(13);
    c.layout.height = layout::Size::fixed(13);
    return Element::make(std::move(w), std::move(c));
}

// ---- Plain buttons ----

std::pair<float, float> ButtonWidget::measure(const layout::MeasureCx& cx) const {
    const float w = cx.metrics->measure(label.resolve().view(), scale::TextSize{10}.px());
    // Adds 12 px around the label and never goes below 48: a 30 px label gives 48, a 50.2 px label
    // gives 63.
    return {std::fmax(std::ceil(w + 12), 48.0f), 16.0f};
}

void ButtonWidget::paint(paint::PaintCx& cx, const Rect& r) {
    const bool pressed = cx.interaction.pressed;
    // Pressing wins over hovering: a held button returns to the plain fill and its bevel is
    // inverted.
    cx.fill(r, cx.theme[cx.interaction.hovered && !pressed ? 73 : 72]);
    cx.bevel(r, pressed, cx.theme[1], cx.theme[2], 1);
    const strings::Resolved text = label.resolve();
    const scale::TextSize size{10};
    const float w = cx.metrics.measure(text.view(), size.px());
    cx.text_str(text.view(), size, false, cx.theme[88], r.x + std::floor((r.w - w) / 2),
                r.y + std::floor((r.h - size.px()) / 2));
}

std::optional<Msg> ButtonWidget::event(const input::WidgetEvent& e) {
    if (left_click(e) && msg) return *msg;
    return std::nullopt;
}

tree::WidgetState ButtonWidget::state() const {
    tree::WidgetState s;
    s.text = label.resolve().str();
    return s;
}

Element button(std::string_view static_name, Text label, std::optional<Msg> msg) {
    ButtonWidget w(std::move(label));
    w.msg = std::move(msg);
    tree::Common c;
    c.key = id::Segment::name(static_name);
    // Just the height is fixed here; the width comes from measure(), which depends on the label.
    c.layout.height = layout::Size::fixed(16);
    return Element::make(std::move(w), std::move(c));
}

bool left_click(const input::WidgetEvent& e) {
    const auto* click = std::get_if<input::WidgetEvent::Click>(&e.value);
    // get_if yields null for an event that is not a click, and the test stops there before reading
    // the button.
    return click && click->button.kind == platform::MouseButton::Kind::Left;
}

layout::Anchor from_left(float offset) { return {std::nullopt, offset, layout::Edge::Left}; }
layout::Anchor from_right(float offset) { return {std::nullopt, offset, layout::Edge::Right}; }
layout::Anchor from_top(float offset) { return {std::nullopt, offset, layout::Edge::Top}; }
layout::Anchor from_bottom(float offset) { return {std::nullopt, offset, layout::Edge::Bottom}; }

}  // namespace kemu::ui::widgets::parts
