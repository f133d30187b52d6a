/*
 * Draws one slot from the last evaluated state and answers a left click with its message. Painting
 * runs from back to front: well and ring, marked frames, item and count, cooldown shade and
 * seconds, bar, accent frame, target, so what comes later covers what came before. With no state
 * yet, only the well and the ring are drawn. The disabled flag acts in three places that must
 * agree: paint() drops hover and fades the item, pictures() reports the same faded item, and
 * event() sends nothing.
 */
#include "ui/widgets/slot.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/text.hpp"

namespace kemu::ui::widgets::slot {

namespace {
constexpr float SPRITE = 32;
constexpr std::size_t MARK = 65, ACCENT = 54, FRAME_LIGHT = 5, FRAME_DARK = 6, COOLDOWN = 67, FIGURES = 92,
                      OUTLINE = 15;

// A one-pixel frame inside r on all four sides.
void frame_inside(paint::PaintCx& cx, const graphics::Rect& r, tokens::Srgb8 c) { cx.inset(r, c, c, 1); }
}  // namespace

float cooldown_height(float fraction) {
    // std::clamp passes a NaN through, as every comparison with it is false, so it is caught here.
    if (std::isnan(fraction)) return 0;
    // 0.5 gives 16 rows, and 1.7 is held to 1 and gives 32.
    return std::round(std::clamp(fraction, 0.0f, 1.0f) * SPRITE);
}

void SlotWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    const SlotState* s = state.last();
    const bool hot = !disabled && cx.interaction.hovered;
    picture::paint_well(cx, r, hot);
    picture::paint_ring(cx, r, s && s->selected, hot);
    if (!s) return;
    if (s->marked) {
        frame_inside(cx, r, cx.theme[MARK]);
        cx.inset({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, cx.theme[FRAME_LIGHT], cx.theme[FRAME_DARK], 1);
    }
    const graphics::Rect sprite{r.x + 1, r.y + 1, SPRITE, SPRITE};
    if (s->item) {
        std::uint64_t ref = *s->item;
        if (disabled) ref |= ITEM_FADED_BIT;
        cx.item(ref, sprite);
        // 0x30064 holds a count of 3; 0 and 1 print no number.
        const auto count = static_cast<std::uint32_t>((*s->item >> 16) & 0xFFFF);
        if (count >= 2 && !s->hide_count) {
            const std::string text = std::to_string(count);
            const scale::TextSize size{10};
            const float tw = cx.metrics.measure(text, size.px());
            cx.outlined_text(text, size, false, cx.theme[FIGURES], r.x + r.w - 2 - tw, r.y + r.h - 1 - size.px(),
                             cx.theme[OUTLINE]);
        }
    }
    if (s->cooldown) {
        cx.fill({sprite.x, sprite.y, SPRITE, cooldown_height(s->cooldown->fraction)}, cx.theme[COOLDOWN]);
        const std::string text = std::to_string(s->cooldown->seconds);
        const scale::TextSize size{9};
        const float tw = cx.metrics.measure(text, size.px());
        cx.outlined_text(text, size, false, cx.theme[FIGURES], r.x + std::floor((r.w - tw) / 2),
                         r.y + r.h - 2 - size.px(), cx.theme[OUTLINE]);
    }
    if (s->bar) cx.fill({r.x + 1, r.y + r.h - 3, r.w - 2, 2}, *s->bar);
    if (s->accent) frame_inside(cx, r, cx.theme[ACCENT]);
    if (s->target) picture::paint_target(cx, r, *s->target);
}

std::vector<tree::ShownPicture> SlotWidget::pictures() const {
    const SlotState* s = state.last();
    if (!s || !s->item) return {};
    return {tree::ShownPicture::item(disabled ? *s->item | ITEM_FADED_BIT : *s->item)};
}

std::optional<Msg> SlotWidget::event(const input::WidgetEvent& e) {
    if (disabled) return std::nullopt;
    return picture::left_click(msg, e);
}

}  // namespace kemu::ui::widgets::slot
