/*
 * Maps a held pointer to an integer and draws the groove, fill and knob from the bound value. A
 * drag records each new value in `sent` before building its message, and a change in the bound
 * value clears that record.
 */
#include "ui/widgets/slider.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"

namespace kemu::ui::widgets::slider {

std::int32_t value_at(std::int32_t low, std::int32_t high, float pointer_x, const graphics::Rect& groove) {
    double t = 0;
    if (groove.w > 0) t = std::clamp((static_cast<double>(pointer_x) - groove.x) / groove.w, 0.0, 1.0);
    // A NaN passes through the clamp, so it is caught here, before rounding.
    if (std::isnan(t)) t = 0;
    // In 64 bits: the span of a full 32-bit range does not fit in 32.
    const std::int64_t span = std::int64_t{high} - low;
    const auto offset = base::saturating_cast<std::int64_t>(std::round(static_cast<double>(span) * t));
    return base::clamp_cast<std::int32_t>(std::int64_t{low} + offset);
}

std::uint8_t SliderWidget::bind(AppRef app) {
    if (!value.eval(app)) return bind::UNCHANGED;
    sent.reset();
    return bind::REPAINT;
}

std::optional<Msg> SliderWidget::event(const input::WidgetEvent& e) {
    const auto* held = std::get_if<input::WidgetEvent::Held>(&e.value);
    if (!held) return std::nullopt;
    const std::int32_t v = value_at(low, high, held->pointer.first, held->rect);
    // The bound value may lag behind a drag, so the last sent value takes precedence.
    const std::int32_t* compare = sent ? &*sent : value.last();
    if (compare && *compare == v) return std::nullopt;
    sent = v;
    if (on_change) return (*on_change)(v);
    return std::nullopt;
}

void SliderWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    const auto& t = cx.theme;
    cx.fill(r, t[3]);
    cx.bevel(r, true, t[6], t[5], 1);
    double fraction = 0;
    if (high != low) {
        // Subtracting as doubles avoids 32-bit overflow. A value of 12 in 0 to 10 fills the whole
        // groove.
        fraction = std::clamp((static_cast<double>(current()) - low) / (static_cast<double>(high) - low), 0.0, 1.0);
    }
    const auto filled = static_cast<float>(std::round(static_cast<double>(r.w) * fraction));
    cx.fill({r.x, r.y, filled, r.h}, t[53]);
    // The knob is centred on the end of the fill, so at the low end it reaches 2 px left of the
    // groove.
    cx.fill({r.x + filled - 2, r.y - 3, 4, r.h + 6}, t[88]);
}

tree::WidgetState SliderWidget::state() const {
    tree::WidgetState s;
    s.text = std::to_string(current());
    return s;
}

}  // namespace kemu::ui::widgets::slider
