/*
 * Keeps a copy of the application's scroll offset, view height and content height, draws the
 * scrollbar from it and answers pointer input with scroll messages. bind refreshes the copy, which
 * paint_over and event then read. event leaves offset alone: the page's state has to take the
 * message, and a later bind brings the new offset back.
 */
#include "client/app/cyclopedia/well.hpp"

#include <algorithm>
#include <cmath>

#include "ui/bind.hpp"
#include "ui/widgets/scrollbar.hpp"

namespace vandel::app::cyclopedia {

namespace {

namespace ku = kemu::ui;
using kemu::graphics::Rect;

// The fourth colour of the theme: the well's background.
constexpr std::size_t well_background = 3;
constexpr float scrollbar_width = 6;
// A press this close to the right edge lands on the scrollbar.
constexpr float scrollbar_reach = 9;

std::size_t whole(float v) { return kemu::base::saturating_cast<std::size_t>(v); }

}  // namespace

// The first bind asks for a layout even when the metrics equal the initial zeros, because bound is
// still Unbound. A Fixed well, or one without metrics, keeps the values it has.
std::uint8_t CycWell::bind(ku::AppRef app) {
    if (bound == Bound::Fixed || !metrics) return ku::bind::UNCHANGED;
    const auto [o, v, c] = metrics(app);
    if (bound == Bound::Bound && o == offset && v == view && c == content) return ku::bind::UNCHANGED;
    offset = o;
    view = v;
    content = c;
    bound = Bound::Bound;
    return ku::bind::RELAYOUT;
}

void CycWell::paint(ku::paint::PaintCx& cx, const Rect& r) { cx.fill(r, cx.theme[well_background]); }

void CycWell::paint_over(ku::paint::PaintCx& cx, const Rect& r) {
    const Rect strip{r.x + r.w - scrollbar_width, r.y, scrollbar_width, r.h};
    if (bound == Bound::Unbound) {
        ku::widgets::scrollbar::paint_scrollbar(cx, strip, 0, 1, 0);
        return;
    }
    ku::widgets::scrollbar::paint_scrollbar(cx, strip, whole(std::round(offset)), whole(std::trunc(view)),
                                            whole(std::round(content)));
}

std::uint8_t CycWell::hit() const { return ku::input::Solid; }

std::optional<ku::Msg> CycWell::event(const ku::input::WidgetEvent& e) {
    if (const auto* wheel = std::get_if<ku::input::WidgetEvent::Wheel>(&e.value)) {
        if (wheel->dy == 0 || !scroll) return std::nullopt;
        return scroll(wheel->dy);
    }
    const auto* held = std::get_if<ku::input::WidgetEvent::Held>(&e.value);
    if (!held || bound == Bound::Unbound || !scroll_to) return std::nullopt;
    const Rect& r = held->rect;
    const auto [x, y] = held->pointer;
    if (x < r.x + r.w - scrollbar_reach) return std::nullopt;
    const float h = r.h;
    const float range = std::max(content - h, 0.0f);
    // Past this check content is greater than h and h is above 0, so the division below is sound.
    if (h <= 0 || range == 0) return std::nullopt;
    // With h 100 and content 400 the thumb is 25 and the range 300; a press 50 down gives (50 -
    // 12.5) / 75 = 0.5, so offset 150. The thumb's middle goes to the pointer.
    const float thumb = std::max(h * h / content, 12.0f);
    const float f = std::clamp(((y - r.y) - thumb / 2) / std::max(h - thumb, 1.0f), 0.0f, 1.0f);
    return scroll_to(range * f);
}

}  // namespace vandel::app::cyclopedia
