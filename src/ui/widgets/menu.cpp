/*
 * Turns a list of entries into an element tree and draws its parts. build() finishes the frame's
 * layout, then adds a full-width child for each entry in order. A row's measure() and paint()
 * share the same insets and slots, so a change to one needs the same change in the other. A click
 * on an enabled row comes back as that row's message.
 */
#include "ui/widgets/menu.hpp"

#include <algorithm>
#include <cmath>

#include "ui/widgets/check.hpp"
#include "ui/widgets/picture.hpp"

namespace kemu::ui::widgets::menu {

namespace {
constexpr float INSET = 6;
constexpr float SLOT = 18;  // a tick box or an icon and the space after it
}  // namespace

void MenuFrame::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    cx.fill(r, cx.theme[0]);
    cx.bevel(r, false, cx.theme[1], cx.theme[2], 1);
}

// The text's pixel size is rounded up and 3 px added for its offset from the top: 10 px text needs
// 13 and stays at 16, while 15 px text gives 18.
float row_height() { return std::max(ROW_HEIGHT, std::ceil(scale::TextSize{10}.px()) + 3); }

std::pair<float, float> Row::measure(const layout::MeasureCx& cx) const {
    const float px = scale::TextSize{10}.px();
    // The 12 is INSET on both sides; the 12 added for a shortcut is the least gap between it and
    // the label.
    float w = cx.metrics->measure(item.label.resolve().view(), px) + 12;
    if (item.shortcut) w += cx.metrics->measure(item.shortcut->resolve().view(), px) + 12;
    if (item.tick != 0) w += SLOT;
    if (item.icon) w += SLOT;
    return {w, row_height()};
}

void Row::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    // 1. Background and colours, first matching case.
    const auto& t = cx.theme;
    const bool hovered = cx.interaction.hovered;
    std::optional<std::size_t> fill;
    std::size_t label = 88, shortcut = 90;
    // Must come before the plain disabled case, which would otherwise take these rows and drop
    // their light fill.
    if (item.disabled && item.current) {
        // Dimmer than an enabled current entry, yet still read on the light fill (contrast above 4.5).
        fill = 56, label = 83, shortcut = 57;
    } else if (item.disabled) {
        label = 90, shortcut = 90;
    } else if (item.current) {
        fill = 56, label = 57, shortcut = 57;
    } else {
        // Only enabled rows that are not current react to the pointer; without a fill the frame's
        // background shows through.
        if (hovered) fill = 55;
        label = item.on ? 54 : 88;
    }
    if (fill) cx.fill(r, t[*fill]);
    // 2-4. Tick box, icon, label from the left.
    float x = r.x + INSET;
    if (item.tick != 0) {
        check::paint_tick_box(cx, item.tick == 2, item.checked, x, r.y + 2);
        x += SLOT;
    }
    if (item.icon) {
        cx.mask(*item.icon, {x, r.y + 2, static_cast<float>(item.icon->width), static_cast<float>(item.icon->height)},
                t[label]);
        x += SLOT;
    }
    const scale::TextSize size{10};
    cx.text(item.label, size, false, t[label], x, r.y + 3);
    // 5. The shortcut, right-aligned.
    if (item.shortcut) {
        const strings::Resolved s = item.shortcut->resolve();
        const float w = cx.metrics.measure(s.view(), size.px());
        cx.text_str(s.view(), size, false, t[shortcut], r.x + r.w - INSET - w, r.y + 3);
    }
}

std::optional<Msg> Row::event(const input::WidgetEvent& e) {
    // Returns a copy, so the row keeps its message for later clicks.
    if (picture::is_left_click(e) && !item.disabled && item.msg) return *item.msg;
    return std::nullopt;
}

void Sep::paint(paint::PaintCx& cx, const graphics::Rect& r) { cx.rule(cx.theme[1], r.x, r.y + 2, r.w); }

Element Menu::build() && {
    layout::Layout& l = common.layout;
    // A wider minimum set by the caller is kept; a narrower one is raised.
    l.min_w = std::max(l.min_w.value_or(MIN_WIDTH), MIN_WIDTH);
    for (float& p : l.pad) p = PADDING;
    l.direction = layout::Direction::Column;
    // The layout must be complete here, because common is moved into the frame.
    Element frame = Element::make(MenuFrame{}, std::move(common));
    std::uint64_t index = 0;
    for (Entry& entry : entries) {
        tree::Common c;
        c.layout.width = layout::Size::fill(1);
        if (auto* item = std::get_if<MenuItem>(&entry)) {
            Element row = Element::make(Row(std::move(*item)), std::move(c)).keyed(index++);
            frame.common.children.push_back(std::move(row));
        } else {
            // Leaves 2 px above and below the line that Sep paints.
            c.layout.height = layout::Size::fixed(5);
            frame.common.children.push_back(Element::make(Sep{}, std::move(c)));
        }
    }
    return frame;
}

}  // namespace kemu::ui::widgets::menu
