/*
 * Paints a list's background and scroll bar, and turns wheel movement and presses into messages
 * made by the owner's callbacks. One bound triple serves both sides: the bar is drawn from it, and
 * a press is mapped through its last value. The well does not change the offset itself, it only
 * asks for a new one.
 */
#include "client/chrome/list_well.hpp"

#include <algorithm>
#include <cmath>

#include "ui/widgets/scrollbar.hpp"

namespace vandel::chrome {

namespace ku = kemu::ui;
using kemu::graphics::Rect;

namespace {
constexpr std::size_t well_token = 4;
constexpr float bar_width = 6, bar_hit_width = 9;
}  // namespace

std::optional<float> scroll_offset_at(const ScrollTriple& t, float y) {
    const float h = t[1], c = t[2];
    // Written as negated comparisons so that NaN is rejected too.
    if (!(h > 0) || !(c - h > 0)) return std::nullopt;
    const float thumb = std::max(ku::widgets::scrollbar::MIN_THUMB, h * h / c);
    // Centres the thumb on the press. With h 340, c 680 and a 170 px thumb, y 170 gives (170 - 85)
    // / 170 = 0.5, so offset 170. The floor of 1 keeps the divisor positive when the thumb fills
    // the track.
    const float fraction = std::clamp((y - thumb / 2) / std::max(h - thumb, 1.0f), 0.0f, 1.0f);
    return (c - h) * fraction;
}

std::uint8_t ListWell::bind(ku::AppRef app) { return scroll.eval(app) ? ku::bind::REPAINT : ku::bind::UNCHANGED; }

void ListWell::paint(ku::paint::PaintCx& cx, const Rect& r) { cx.fill(r, cx.theme[well_token]); }

void ListWell::paint_over(ku::paint::PaintCx& cx, const Rect& r) {
    const ScrollTriple t = scroll.value_or(ScrollTriple{0, viewport_height, 0});
    // In whole pixels: the painter counts units.
    const auto px = [](float v) { return static_cast<std::size_t>(std::max(0.0f, std::round(v))); };
    ku::widgets::scrollbar::paint_scrollbar(cx, {r.x + r.w - bar_width, r.y, bar_width, r.h}, px(t[0]), px(t[1]), px(t[2]));
}

std::uint8_t ListWell::hit() const { return ku::input::Solid; }

std::optional<ku::Msg> ListWell::event(const ku::input::WidgetEvent& e) {
    const auto* w = std::get_if<ku::input::WidgetEvent::Wheel>(&e.value);
    if (!w || w->dy == 0 || !wheel) return std::nullopt;
    return wheel(w->dy);
}

std::optional<ku::Msg> ListWell::press(const Rect& r, const ku::layout::MeasureCx&, std::pair<float, float> pointer) {
    // The strip that takes presses reaches 3 px further left than the painted bar.
    if (!scroll_to || !scroll.last() || pointer.first < r.x + r.w - bar_hit_width) return std::nullopt;
    const auto offset = scroll_offset_at(*scroll.last(), pointer.second - r.y);
    if (!offset) return std::nullopt;
    return scroll_to(*offset);
}

}  // namespace vandel::chrome
