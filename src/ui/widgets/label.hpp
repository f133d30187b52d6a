#pragma once
// One line of text in a tone of the theme or a colour of its own, constant or read from the application every
// frame. A text wider than its rectangle is cut with "…" and offered whole as the label's tooltip; a label
// with a floor draws it smaller first, down to that floor.

#include <variant>

#include "graphics/font.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::label {

// The twelve text tones; each is a theme token (see tone_token).
enum class Tone : std::uint8_t {
    Normal = 0, Bright = 1, Muted = 2, Grey = 3, White = 4, Faint = 5,
    Gold = 6, Green = 7, Red = 8, Amber = 9, Black = 10, Blue = 11,
};

std::size_t tone_token(Tone tone);
inline tokens::Srgb8 tone_colour(const tokens::Theme& theme, Tone tone) { return theme[tone_token(tone)]; }

// Where a label's colour comes from: its tone, a fixed colour, or a function of the application.
struct ToneColour {};
using Colour = std::variant<ToneColour, tokens::Srgb8, bind::Prop<tokens::Srgb8>>;

struct LabelWidget final : tree::Widget {
    // A bound text not yet evaluated counts as no text.
    bind::Prop<strings::Text> text{strings::Text::literal("")};
    Colour colour;
    graphics::FontStyle style = graphics::FontStyle::Regular;
    bool right = false;
    bool outline = false;
    Tone tone = Tone::Normal;  // also the colour of a bound colour not yet evaluated
    std::int8_t size = 10;
    // With a floor: a text wider than the rectangle is first drawn at smaller sizes, one step at a time while
    // the text stays at least this many pixels high, and only then cut. 0: cut at once.
    float floor_px = 0;

    std::string_view kind() const override { return "label"; }
    std::uint8_t bind(AppRef app) override;
    std::pair<float, float> measure(const layout::MeasureCx& mcx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    // The whole text, exactly when the rectangle is narrower than it (the painted text was cut).
    std::optional<std::string> tooltip(const graphics::Rect& r, const layout::MeasureCx& mcx) const override;
    tree::WidgetState state() const override;

    // The colour the text is drawn in, an ancestor's ink aside.
    tokens::Srgb8 own_colour(const tokens::Theme& theme) const;
    // The size the text is drawn at in a rectangle `width` wide: `size`, or a smaller one down to the floor.
    std::int8_t fitted_size(std::string_view text, float width, const text::TextMetrics& metrics) const;
};

struct Label : Builder<Label> {
    LabelWidget widget;

    static Label of(strings::Text text);
    // The text read from the application every frame.
    template <class F>
    static Label bound(F f) {
        Label l;
        l.widget.text = widgets::bound<strings::Text>(std::move(f));
        return l;
    }

    Label colour(tokens::Srgb8 c) && {
        widget.colour = c;
        return self();
    }
    // Replaces any earlier colour; the colour is the tone's until the first evaluation.
    template <class F>
    Label colour_bound(F f) && {
        widget.colour = widgets::bound<tokens::Srgb8>(std::move(f));
        return self();
    }
    Label tone(Tone t) && {
        widget.tone = t;
        return self();
    }
    Label text_size(std::int8_t s) && {
        widget.size = s;
        return self();
    }
    Label style(graphics::FontStyle s) && {
        widget.style = s;
        return self();
    }
    Label bold() && {
        widget.style = graphics::FontStyle::Bold;
        return self();
    }
    Label right_aligned(bool on = true) && {
        widget.right = on;
        return self();
    }
    Label outlined(bool on = true) && {
        widget.outline = on;
        return self();
    }
    // Shrinks a text too wide for the label before cutting it, never below `px` pixels.
    Label shrink_to_fit(float px) && {
        widget.floor_px = px;
        return self();
    }
    operator Element() && { return Element::make(std::move(widget), std::move(common)); }
};

}  // namespace kemu::ui::widgets::label
