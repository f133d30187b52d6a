/*
 * Draws the outfit window's picture cells and the well around them, and turns clicks and wheel
 * turns into messages. In both widgets bind re-evaluates one bound property and reports a repaint
 * or no change; the drawing code then reads the held value, or a default if there is none. Input
 * changes nothing in the widget itself: the scrollbar moves only once the bound triple does.
 */
#include "client/app/outfit/outfit_widgets.hpp"

#include "ui/layout.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/scrollbar.hpp"

namespace vandel::app::outfit {

namespace ku = kemu::ui;
using kemu::graphics::Rect;

namespace {
// Theme tokens of the well and its inset border (the picture well's).
constexpr std::size_t well_token = 4, border_light = 5, border_dark = 6;
constexpr float scrollbar_width = 6;
}  // namespace

std::uint8_t OutfitPic::bind(ku::AppRef app) { return selected.eval(app) ? ku::bind::REPAINT : ku::bind::UNCHANGED; }

void OutfitPic::paint(ku::paint::PaintCx& cx, const Rect& r) {
    ku::widgets::picture::paint_well(cx, r, false);
    ku::widgets::picture::paint_ring(cx, r, selected.value_or(false), message && cx.interaction.hovered);
    // The clip takes physical pixels, hence the scale, while host gets the unscaled rectangle.
    // Both are one pixel in on each side, so a 40 x 40 cell gives the picture 38 x 38.
    cx.canvas.push_clip(ku::layout::physical({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, cx.scale));
    cx.host(picture, {r.x + 1, r.y + 1, r.w - 2, r.h - 2});
    cx.canvas.pop_clip();
}

std::uint8_t OutfitPic::hit() const { return message ? ku::input::Solid : ku::input::Transparent; }

std::optional<ku::Msg> OutfitPic::event(const ku::input::WidgetEvent& e) {
    return ku::widgets::picture::left_click(message, e);
}

ku::tree::WidgetState OutfitPic::state() const {
    ku::tree::WidgetState s;
    s.selected = selected.value_or(false);
    return s;
}

std::uint8_t OutfitWell::bind(ku::AppRef app) { return scroll.eval(app) ? ku::bind::REPAINT : ku::bind::UNCHANGED; }

void OutfitWell::paint(ku::paint::PaintCx& cx, const Rect& r) {
    cx.fill(r, cx.theme[well_token]);
    if (border) cx.inset(r, cx.theme[border_light], cx.theme[border_dark], 1);
}

void OutfitWell::paint_over(ku::paint::PaintCx& cx, const Rect& r) {
    const ScrollTriple t = scroll.value_or(ScrollTriple{0, 1, 0});
    ku::widgets::scrollbar::paint_scrollbar(cx, {r.x + r.w - scrollbar_width, r.y, scrollbar_width, r.h}, t[0], t[1], t[2]);
}

std::uint8_t OutfitWell::hit() const { return ku::input::Solid; }

std::optional<ku::Msg> OutfitWell::event(const ku::input::WidgetEvent& e) {
    const auto* wheel = std::get_if<ku::input::WidgetEvent::Wheel>(&e.value);
    // The size of dy is ignored: -3 sends one later message, just as -1 does.
    if (!wheel || wheel->dy == 0) return std::nullopt;
    return wheel->dy < 0 ? later : earlier;
}

}  // namespace vandel::app::outfit
