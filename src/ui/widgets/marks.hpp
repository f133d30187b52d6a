#pragma once
// The 6 x 6 status dot (green, red or grey) of lists and panels.

#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::marks {

// Colour indexes of a dot.
inline constexpr std::uint8_t DOT_GREEN = 0, DOT_RED = 1, DOT_GREY = 2;

struct DotWidget final : tree::Widget {
    bind::Prop<std::uint8_t> colour{DOT_GREY};  // not yet evaluated: grey

    std::string_view kind() const override { return "dot"; }
    std::uint8_t bind(AppRef app) override { return colour.eval(app) ? bind::REPAINT : bind::UNCHANGED; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
};

struct Dot : Builder<Dot> {
    DotWidget widget;

    // The caller gives the element its size.
    static Dot of(std::uint8_t colour) {
        Dot d;
        d.widget.colour = colour;
        return d;
    }
    template <class F>
    static Dot bound(F f) {
        Dot d;
        d.widget.colour = widgets::bound<std::uint8_t>(std::move(f));
        return d;
    }
    operator Element() && { return Element::make(std::move(widget), std::move(common)); }
};

}  // namespace kemu::ui::widgets::marks
