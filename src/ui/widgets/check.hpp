#pragma once
// Check boxes and radio buttons: a 12 px tick box with a label beside it. The checked state is always read
// from the application; a click only sends the stored message and the box follows once the state changed.

#include <optional>
#include <string_view>

#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::check {

using strings::Text;
using tree::Element;

// A 12 x 12 tick box with its top-left corner at (x, y): a sunken square with a gold dot, or a disc drawn row by
// row with a round dot. Menu rows draw theirs with it too.
void paint_tick_box(paint::PaintCx& cx, bool radio, bool checked, float x, float y);

// Kind "check", or "radio" with the radio flag.
struct CheckWidget final : tree::Widget {
    Text label;
    std::optional<Msg> msg;
    bind::Prop<bool> checked{false};   // not read yet: unchecked
    bind::Prop<bool> disabled{false};  // not read yet: enabled
    bool radio = false;

    explicit CheckWidget(Text label) : label(std::move(label)) {}
    std::string_view kind() const override { return radio ? "radio" : "check"; }
    std::uint8_t bind(AppRef app) override;
    std::pair<float, float> measure(const layout::MeasureCx& cx) const override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    tree::WidgetState state() const override;

    bool is_checked() const { return checked.value_or(false); }
    bool is_disabled() const { return disabled.value_or(false); }
};

struct Check : Builder<Check> {
    CheckWidget widget;

    explicit Check(CheckWidget w) : widget(std::move(w)) {}

    // `checked` reads the state from the application of type A.
    template <class A, class F>
    static Check make(std::string_view static_name, strings::Str label, F checked) {
        Check c{CheckWidget(Text(label))};
        c.common.key = id::Segment::name(static_name);
        c.widget.checked = bind::Prop<bool>::bound<A>(std::move(checked));
        return c;
    }
    template <class A, class F>
    Check disabled(F f) && {
        widget.disabled = bind::Prop<bool>::bound<A>(std::move(f));
        return std::move(*this);
    }
    Check on_click(Msg m) && {
        widget.msg = std::move(m);
        return std::move(*this);
    }
    Check as_radio(bool on = true) && {
        widget.radio = on;
        return std::move(*this);
    }
    Element build() && { return Element::make(std::move(widget), std::move(common)); }
    operator Element() && { return std::move(*this).build(); }  // NOLINT: a builder converts where an element goes
};

}  // namespace kemu::ui::widgets::check
