#pragma once
// Small building blocks the framed widgets compose: cached values read from the application, the text tones, a
// one-line text, a row or column container, the window frame painter, a title-line button and a plain button.
// Panels, grids, banners and selects build their subtrees from these.
//
// The widget builders beside this file hold an element's settings and their widget's fields; each setter consumes
// the builder and returns it by value, so `b = std::move(b).setter(...)` is safe, and a builder converts into an
// `Element` wherever one is taken.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "ui/bind.hpp"
#include "ui/tree.hpp"

namespace kemu::ui::widgets::parts {

using graphics::Rect;
using strings::Str;
using strings::Text;
using tokens::Srgb8;
using tree::Element;

// A value the widget shows: a constant, or a function of the application state with the result of its last
// evaluation (none before the first one).
template <class T>
class Cached {
public:
    Cached() = default;
    static Cached constant(T v) {
        Cached c;
        c.m_last = std::move(v);
        return c;
    }
    template <class A, class F>
    static Cached bound(F f) {
        Cached c;
        c.m_read = [f = std::move(f)](AppRef app) -> T { return f(app.get<A>()); };
        return c;
    }
    static Cached from(std::function<T(AppRef)> read) {
        Cached c;
        c.m_read = std::move(read);
        return c;
    }
    // True when a bound value differs from the last one (or is read for the first time). Floats compare bit
    // for bit, so a value that stays NaN reports no change.
    bool eval(AppRef app) {
        if (!m_read) return false;
        T v = m_read(app);
        if (m_last && bind::same_value(*m_last, v)) return false;
        m_last = std::move(v);
        return true;
    }
    const std::optional<T>& last() const { return m_last; }
    bool is_bound() const { return static_cast<bool>(m_read); }

private:
    std::optional<T> m_last;
    std::function<T(AppRef)> m_read;
};

// The twelve text tones, each a theme token.
enum class Tone : std::uint8_t {
    Normal = 0, Bright = 1, Muted = 2, Grey = 3, White = 4, Faint = 5,
    Gold = 6, Green = 7, Red = 8, Amber = 9, Black = 10, Blue = 11,
};
Srgb8 tone_colour(const tokens::Theme& theme, Tone tone);

// One line of text drawn from the top of its rectangle, cut with "…" when it does not fit; a cut text offers
// itself whole as the tooltip. Kind "label".
struct TextLine final : tree::Widget {
    Cached<Text> text;
    Tone tone = Tone::Normal;
    std::int8_t size = 10;
    bool right = false;

    std::string_view kind() const override { return "label"; }
    std::uint8_t bind(AppRef app) override { return text.eval(app) ? bind::RELAYOUT : bind::UNCHANGED; }
    std::pair<float, float> measure(const layout::MeasureCx& cx) const override;
    void paint(paint::PaintCx& cx, const Rect& r) override;
    std::optional<std::string> tooltip(const Rect& r, const layout::MeasureCx& cx) const override;
    tree::WidgetState state() const override;
};

Element label(Text text, Tone tone, std::int8_t size);
Element label_bound(std::function<Text(AppRef)> text, Tone tone, std::int8_t size);

// A container laying its children along one axis; it paints nothing. Kind "row" or "column".
struct Flex final : tree::Widget {
    bool column = false;
    std::string_view kind() const override { return column ? "column" : "row"; }
};
Element row(float gap = 0, layout::Justify justify = layout::Justify::Start);
Element column(float gap = 0);

// The framed look of windows, panels and banners: fill token 0 and a raised 2 px bevel in tokens 1 and 2; when
// titled, the rule under the title line in token 52 at (x + 2, y + 16), w - 4 long.
void paint_frame(paint::PaintCx& cx, const Rect& r, bool titled);

// The glyph of a title-line button, by its column in the button sheet.
enum class TitleGlyph : std::uint8_t { Collapse = 0, Expand = 1, Close = 2, Up = 3, Extra = 6, Locked = 7, Unlocked = 8 };

// A 13 x 13 button of a title line drawn as a bordered box with its glyph as text. Kind "title_button".
struct TitleButtonWidget final : tree::Widget {
    std::optional<Msg> message;
    Cached<TitleGlyph> glyph_prop;
    TitleGlyph glyph = TitleGlyph::Close;

    std::string_view kind() const override { return "title_button"; }
    std::uint8_t bind(AppRef app) override;
    void paint(paint::PaintCx& cx, const Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
};

// Fixed name, 13 x 13, the tooltip as the element's tooltip; `glyph_of` follows the application when given.
Element title_button(std::string_view static_name, TitleGlyph glyph, Str tooltip, std::optional<Msg> message,
                     std::function<TitleGlyph(AppRef)> glyph_of = {});

// A plain label button: 16 px high, at least 48 px wide, raised face in tokens 72/73 (hovered) with a 1 px
// bevel in tokens 1 and 2, sunken while pressed; the label centred in token 88. Kind "button".
struct ButtonWidget final : tree::Widget {
    Text label;
    std::optional<Msg> msg;

    explicit ButtonWidget(Text label) : label(std::move(label)) {}
    std::string_view kind() const override { return "button"; }
    std::pair<float, float> measure(const layout::MeasureCx& cx) const override;
    void paint(paint::PaintCx& cx, const Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    tree::WidgetState state() const override;
};
Element button(std::string_view static_name, Text label, std::optional<Msg> msg);

// True for a click with the left button.
bool left_click(const input::WidgetEvent& e);

// Anchors on the parent's rectangle: the edge sits `offset` px inside the parent's same edge.
layout::Anchor from_left(float offset);
layout::Anchor from_right(float offset);
layout::Anchor from_top(float offset);
layout::Anchor from_bottom(float offset);

}  // namespace kemu::ui::widgets::parts
