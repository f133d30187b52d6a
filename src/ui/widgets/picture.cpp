/*
 * Draws a picture slot and turns clicks on it into a message. The binding pass evaluates the three
 * bound values and asks for a repaint when one changed; painting, the state and the list of shown
 * pictures then read those stored results without calling the application. The painting order
 * matters: well, selection ring, clipped content, then the target ring on top.
 */
#include "ui/widgets/picture.hpp"

#include <cmath>

#include "ui/layout.hpp"

namespace kemu::ui::widgets::picture {

namespace {
constexpr std::size_t WELL = 4, WELL_HOT = 55, FRAME_LIGHT = 5, FRAME_DARK = 6;
constexpr std::size_t RING_SELECTED = 54, RING_HOT = 53, TARGET_RED = 62, TARGET_GREEN = 60;
}  // namespace

void paint_well(paint::PaintCx& cx, const graphics::Rect& r, bool hot) {
    cx.fill(r, cx.theme[hot ? WELL_HOT : WELL]);
    cx.inset(r, cx.theme[FRAME_LIGHT], cx.theme[FRAME_DARK], 1);
}

void paint_ring(paint::PaintCx& cx, const graphics::Rect& r, bool selected, bool hot) {
    if (selected) cx.ring(r, cx.theme[RING_SELECTED]);
    else if (hot) cx.ring(r, cx.theme[RING_HOT]);
}

void paint_target(paint::PaintCx& cx, const graphics::Rect& r, Target target) {
    if (target == Target::None) return;
    // The ring lands just outside the rectangle it is given, so shrinking by 1 px a side puts it
    // on the border: a well at x 10, 32 wide, passes x 11, width 30.
    cx.ring({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, cx.theme[target == Target::Red ? TARGET_RED : TARGET_GREEN]);
}

bool is_left_click(const input::WidgetEvent& e) {
    const auto* click = std::get_if<input::WidgetEvent::Click>(&e.value);
    return click && click->button.kind == platform::MouseButton::Kind::Left;
}

std::optional<Msg> left_click(const std::optional<Msg>& msg, const input::WidgetEvent& e) {
    if (!is_left_click(e) || !msg) return std::nullopt;
    return *msg;
}

std::uint8_t PictureWidget::bind(AppRef app) {
    bool changed = pic.eval(app);
    // The evaluation stands left of the `||` so that an earlier change cannot short-circuit it and
    // leave this value stale.
    changed = selected.eval(app) || changed;
    changed = target.eval(app) || changed;
    return changed ? bind::REPAINT : bind::UNCHANGED;
}

void PictureWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    paint_well(cx, r, false);
    paint_ring(cx, r, selected.value_or(false), msg && cx.interaction.hovered);
    if (const Pic* p = pic.last()) {
        // Content larger than the well is cut at its edge. The clip must be popped before the
        // target ring is drawn.
        cx.canvas.push_clip(layout::physical(r, cx.scale));
        if (const auto* item = std::get_if<Pic::Item>(&p->value)) {
            // Rounding down keeps the offset whole: a size of 32 in a well 37 wide starts 2 px in,
            // and in one 20 wide at -6.
            cx.item(item->item_ref,
                    {r.x + std::floor((r.w - size) / 2), r.y + std::floor((r.h - size) / 2), size, size});
        } else if (const auto* a = std::get_if<Pic::Art>(&p->value); a && *a) {
            const auto w = static_cast<float>((*a)->width), h = static_cast<float>((*a)->height);
            cx.art_rows(**a, {r.x + std::floor((r.w - w) / 2), r.y + std::floor((r.h - h) / 2), w, h}, 0, 0xFFFF);
        }
        cx.canvas.pop_clip();
    }
    paint_target(cx, r, target.value_or(Target::None));
}

std::optional<Msg> PictureWidget::event(const input::WidgetEvent& e) { return left_click(msg, e); }

std::vector<tree::ShownPicture> PictureWidget::pictures() const {
    const Pic* p = pic.last();
    if (!p) return {};
    if (const auto* item = std::get_if<Pic::Item>(&p->value)) return {tree::ShownPicture::item(item->item_ref)};
    // Null art is reported as no picture, matching what is painted.
    if (const auto* a = std::get_if<Pic::Art>(&p->value); a && *a) return {tree::ShownPicture::art((*a)->width, (*a)->height)};
    return {};
}

tree::WidgetState PictureWidget::state() const {
    tree::WidgetState s;
    s.selected = selected.value_or(false);
    return s;
}

}  // namespace kemu::ui::widgets::picture
