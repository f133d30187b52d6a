#pragma once
// Progress bars (health, mana, skill and bestiary progress): a track with the filled part in one of eight
// colours, optional equal segments, an optional centred label, and a styled look drawn from the shared art
// "ui/progressbar.png" (or a sheen when that art is missing).

#include <functional>
#include <memory>

#include "ui/art.hpp"
#include "ui/scale.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::bar {

// The label's text size, and the edge of the styled art around the track (the nine-slice border): a bar that
// holds its label within its track is at least the label's ink, its outline and this edge above and below.
inline constexpr scale::TextSize LABEL_SIZE{9};
inline constexpr std::uint32_t ART_BORDER = 2;

enum class BarColour : std::uint8_t { Red = 0, Blue = 1, Green = 2, Amber = 3, Crimson = 4, Gold = 5, Sky = 6, Grey = 7 };

std::size_t colour_token(BarColour c);

// The progress-bar art, decoded once per process on the first call; none for the whole run when the file is
// missing or does not decode.
std::shared_ptr<const art::PixelArt> progressbar_art();

struct BarWidget final : tree::Widget {
    std::optional<bind::Prop<std::string>> label;  // a bound label not yet evaluated is not drawn
    std::function<float(AppRef)> read;              // the fraction's source; unused when `fixed` is set
    std::optional<float> cached;                     // the last fraction read; none before the first
    std::optional<float> fixed;
    std::shared_ptr<const art::PixelArt> art;
    bool styled = false;
    BarColour colour = BarColour::Red;
    std::uint8_t segments = 0;  // 2 or more draws separators

    std::string_view kind() const override { return "bar"; }
    std::uint8_t bind(AppRef app) override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;

    // The fraction drawn: fixed or cached, 0 before the first evaluation, clamped to 0..1.
    float fraction() const;
};

struct Bar : Builder<Bar> {
    BarWidget widget;

    // Width automatic, 6 px high; the fraction read from the application every frame.
    template <class F>
    static Bar of(F f, BarColour colour) {
        Bar b = base(colour);
        using A = app_arg_t<F>;
        b.widget.read = [f = std::move(f)](AppRef app) -> float { return f(app.template get<A>()); };
        return b;
    }
    static Bar fixed(float fraction, BarColour colour) {
        Bar b = base(colour);
        b.widget.fixed = fraction;
        return b;
    }
    // Replaces an earlier label.
    template <class F>
    Bar label(F f) && {
        widget.label = widgets::bound<std::string>(std::move(f));
        return self();
    }
    Bar segments(std::uint8_t n) && {
        widget.segments = n;
        return self();
    }
    // The styled look with the shared progress-bar art.
    Bar styled() && {
        widget.styled = true;
        widget.art = progressbar_art();
        return self();
    }
    // The styled look with the art given (none: the sheen).
    Bar styled_with(std::shared_ptr<const art::PixelArt> art) && {
        widget.styled = true;
        widget.art = std::move(art);
        return self();
    }
    operator Element() && { return Element::make(std::move(widget), std::move(common)); }

private:
    static Bar base(BarColour colour) {
        Bar b;
        b.widget.colour = colour;
        b.common.layout.height = Size::fixed(6);
        return b;
    }
};

}  // namespace kemu::ui::widgets::bar
