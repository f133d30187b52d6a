/*
 * Paints the item browser's well with its scroll bar, and turns pointer input on the well and on
 * the header cells into messages. Binding evaluates the scroll triple from the app; the bar and
 * the thumb's hit test both read the value kept there, so a held pointer is measured against the
 * bound content height.
 */
#include "client/app/market/market_widgets.hpp"

#include <algorithm>
#include <cmath>

#include "client/chrome/list_well.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/scrollbar.hpp"

namespace vandel::app::market {

namespace {

namespace ku = kemu::ui;
using kemu::graphics::Rect;

constexpr std::size_t browse_well_token = 4;
constexpr float browse_bar_width = 6, browse_bar_reach = 9;

}  // namespace

std::uint8_t BrowseWell::bind(ku::AppRef app) { return scroll.eval(app) ? ku::bind::REPAINT : ku::bind::UNCHANGED; }

void BrowseWell::paint(ku::paint::PaintCx& cx, const Rect& r) { cx.fill(r, cx.theme[browse_well_token]); }

void BrowseWell::paint_over(ku::paint::PaintCx& cx, const Rect& r) {
    const BrowseScroll s = scroll.value_or(BrowseScroll{0, 1, 0});
    // Clamps before the cast, because converting a negative float to an unsigned type is
    // undefined.
    const auto whole = [](float v) { return static_cast<std::size_t>(std::max(0.0f, std::round(v))); };
    ku::widgets::scrollbar::paint_scrollbar(cx, {r.x + r.w - browse_bar_width, r.y, browse_bar_width, r.h},
                                            whole(s[0]), static_cast<std::size_t>(std::max(0.0f, s[1])), whole(s[2]));
}

std::optional<ku::Msg> BrowseWell::event(const ku::input::WidgetEvent& e) {
    if (const auto* turned = std::get_if<ku::input::WidgetEvent::Wheel>(&e.value)) {
        if (turned->dy == 0 || !wheel) return std::nullopt;
        return wheel(turned->dy);
    }
    const auto* held = std::get_if<ku::input::WidgetEvent::Held>(&e.value);
    if (!held || !scroll_to || !scroll.last()) return std::nullopt;
    const Rect& r = held->rect;
    // Only x is tested. For a well at x 100 that is 200 wide, the pointer counts from x = 291, 3
    // px left of the painted bar.
    if (held->pointer.first < r.x + r.w - browse_bar_reach) return std::nullopt;
    // The well's own height is the view the thumb moves in.
    const auto offset = chrome::scroll_offset_at({0, r.h, (*scroll.last())[2]}, held->pointer.second - r.y);
    if (!offset) return std::nullopt;
    return scroll_to(*offset);
}

std::optional<ku::Msg> SortCell::event(const ku::input::WidgetEvent& e) {
    if (!ku::widgets::picture::is_left_click(e)) return std::nullopt;
    return msg;
}

}  // namespace vandel::app::market
