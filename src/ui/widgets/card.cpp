/*
 * Draws a card's face and lays out its one-line choice form. The bound selected flag, evaluated in
 * bind, drives the fill, the ink handed to the labels and the reported state, so the three agree
 * within a frame. A click yields the stored message and leaves the flag alone.
 */
#include "ui/widgets/card.hpp"

#include "ui/widgets/flex.hpp"
#include "ui/widgets/picture.hpp"

namespace kemu::ui::widgets::card {

namespace {
constexpr std::size_t SELECTED_FILL = 56, FILL = 72, FILL_HOT = 73, LIGHT = 1, DARK = 2, SELECTED_INK = 57;
}

Card Card::choice_toned(strings::Text label_text, strings::Text value, label::Tone tone) {
    // The empty row between the two labels also fills, so it takes up the spare width and pushes
    // the value to the right edge.
    return Card{}
        .size(Size::fill(1), Size::fixed(20))
        .padding(6, 0, 6, 0)
        .gap(6)
        .row()
        .align(Align::Center)
        .justify(Justify::Start)
        .child(label::Label::of(std::move(label_text)).named("label"))
        .child(flex::Row{}.width(Size::fill(1)))
        .child(label::Label::of(std::move(value)).tone(tone).right_aligned().named("value"));
}

void CardWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    // Returning here means a selected card has neither hover fill nor inset edge.
    if (selected.value_or(false)) {
        cx.fill(r, cx.theme[SELECTED_FILL]);
        return;
    }
    cx.fill(r, cx.theme[cx.interaction.hovered ? FILL_HOT : FILL]);
    cx.inset(r, cx.theme[LIGHT], cx.theme[DARK], 1);
}

std::optional<tokens::Srgb8> CardWidget::ink(const tokens::Theme& theme) const {
    if (selected.value_or(false)) return theme[SELECTED_INK];
    return std::nullopt;
}

std::optional<Msg> CardWidget::event(const input::WidgetEvent& e) { return picture::left_click(msg, e); }

tree::WidgetState CardWidget::state() const {
    tree::WidgetState s;
    s.selected = selected.value_or(false);
    return s;
}

}  // namespace kemu::ui::widgets::card
