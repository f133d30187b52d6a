/*
 * Builds two kinds of framed notice as element trees and runs the countdown of the second. Both
 * builds are rvalue-only and move settings and contents out of the builder, so a builder serves
 * for one element. In the undo notice the expiry message and start time go into the frame widget,
 * whose `tick` turns time into `remaining`, which `paint` draws as a line.
 */
#include "ui/widgets/banner.hpp"

#include <algorithm>
#include <cmath>

#include "ui/string_names.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"

namespace kemu::ui::widgets::banner {

namespace {

using label::Label;
using label::Tone;

void frame_settings(tree::Common& c, float gap, layout::Direction direction) {
    layout::Layout& l = c.layout;
    // Order is left, top, right, bottom. Padding, gap and direction set earlier on the builder are
    // overwritten here.
    l.pad[0] = 8, l.pad[1] = 6, l.pad[2] = 8, l.pad[3] = 6;
    l.gap = gap;
    l.direction = direction;
}

}  // namespace

Element Banner::build() && {
    frame_settings(common, 6, layout::Direction::Column);
    Element out = Element::make(BannerFrame{}, std::move(common));
    out.common.children.push_back(Label::of(std::move(text)));
    if (!actions.empty()) {
        flex::Row row = flex::Row{}.gap(4).justify(layout::Justify::End).width(layout::Size::fill(1));
        for (Element& a : actions) row = std::move(row).child(std::move(a));
        out.common.children.push_back(std::move(row));
    }
    return out;
}

Element undo_message(const Text& text, const std::optional<std::string>& highlight) {
    const std::string whole = text.resolve().str();
    // An empty highlight must be excluded, since `find` would match it at 0. In "Removed Bob!"
    // with "Bob", `at` is 8, leaving "Removed " and "!" around it.
    const std::size_t at = highlight && !highlight->empty() ? whole.find(*highlight) : std::string::npos;
    if (at == std::string::npos) return Label::of(text);
    flex::Row row;
    const std::string before = whole.substr(0, at);
    const std::string after = whole.substr(at + highlight->size());
    if (!before.empty()) row = std::move(row).child(Label::of(Text::literal(before)));
    row = std::move(row).child(Label::of(Text::literal(*highlight)).tone(Tone::White).named("name"));
    if (!after.empty()) row = std::move(row).child(Label::of(Text::literal(after)));
    return row;
}

Element UndoBanner::build() && {
    frame_settings(common, 8, layout::Direction::Row);
    common.layout.align = layout::Align::Center;
    UndoFrame frame;
    frame.msg = std::move(expire);
    frame.start = start;
    Element out = Element::make(std::move(frame), std::move(common));
    out.common.children.push_back(flex::Column{}.child(undo_message(text, highlight)));
    out.common.children.push_back(flex::Row{}.width(layout::Size::fill(1)));
    out.common.children.push_back(button::Button::label(Text(kemu::ui::strings::str::undo), std::move(undo)).named("undo"));
    return out;
}

std::optional<Msg> UndoFrame::tick(input::Instant now) {
    // A start later than `now` counts as no time elapsed, which keeps `remaining` at most 1.
    const auto elapsed = now > start ? now - start : input::Instant::duration::zero();
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // 2.5 s gives 0.5. The 5.0 repeats `UNDO_TIME`, so change both together.
    remaining = 1.0f - static_cast<float>(std::min(seconds / 5.0, 1.0));
    if (elapsed < UNDO_TIME || !msg) return std::nullopt;
    std::optional<Msg> out = std::move(msg);
    // A moved-from optional still holds a value; without the reset the message would go out again.
    msg.reset();
    return out;
}

void UndoFrame::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    window::paint_frame(cx, r, false, false);
    // At width 104 and half the time left, the line is 50 px.
    cx.fill({r.x + 2, r.y + r.h - 3, std::floor((r.w - 4) * remaining), 1}, cx.theme[53]);
}

}  // namespace kemu::ui::widgets::banner
