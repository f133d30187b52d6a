#pragma once
// A slider picks an integer in a closed range by pressing and dragging along a horizontal groove. It reports
// each new value through a message built by the application; the knob follows the application's value, not
// the pointer.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::slider {

using tree::Element;

// The value under the pointer: low + round((high - low) x t), t the pointer's place along the groove in 0..1
// (0 for a groove without width), saturated to the 32-bit range.
std::int32_t value_at(std::int32_t low, std::int32_t high, float pointer_x, const graphics::Rect& groove);

// Kind "slider".
struct SliderWidget final : tree::Widget {
    // The last value sent and not yet seen in the bound value: a drag never sends one value twice.
    std::optional<std::int32_t> sent;
    bind::Prop<std::int32_t> value{0};  // not read yet: shown as `low`
    std::shared_ptr<const std::function<Msg(std::int32_t)>> on_change;
    std::int32_t low = 0;
    std::int32_t high = 0;  // never below low

    std::string_view kind() const override { return "slider"; }
    std::uint8_t bind(AppRef app) override;
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::uint8_t hit() const override { return input::Solid; }
    bool focusable() const override { return true; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    tree::WidgetState state() const override;

    std::int32_t current() const { return value.value_or(low); }
};

struct Slider : Builder<Slider> {
    SliderWidget widget;

    // `value` reads the current value from the application of type A; a high end below low is raised to low.
    // The slider is 8 px high; its width comes from its parent or the caller.
    template <class A, class F>
    static Slider make(std::string_view static_name, std::int32_t low, std::int32_t high, F value) {
        Slider s;
        s.common.key = id::Segment::name(static_name);
        s.common.layout.height = layout::Size::fixed(8);
        s.widget.low = low;
        s.widget.high = high < low ? low : high;
        s.widget.value = bind::Prop<std::int32_t>::bound<A>(std::move(value));
        return s;
    }
    template <class F>
    Slider on_change(F f) && {
        widget.on_change = std::make_shared<const std::function<Msg(std::int32_t)>>(std::move(f));
        return std::move(*this);
    }
    Element build() && { return Element::make(std::move(widget), std::move(common)); }
    operator Element() && { return std::move(*this).build(); }  // NOLINT: a builder converts where an element goes
};

}  // namespace kemu::ui::widgets::slider
