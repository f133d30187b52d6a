#pragma once
// A raised, clickable container that can be marked selected; while selected it fills light and hands black ink
// to the labels inside it.

#include "ui/widgets/builder.hpp"
#include "ui/widgets/label.hpp"

namespace kemu::ui::widgets::card {

struct CardWidget final : tree::Widget {
    std::optional<Msg> msg;
    bind::Prop<bool> selected{false};  // not yet evaluated: not selected

    std::string_view kind() const override { return "card"; }
    std::uint8_t bind(AppRef app) override { return selected.eval(app) ? bind::REPAINT : bind::UNCHANGED; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::optional<tokens::Srgb8> ink(const tokens::Theme& theme) const override;
    // Always a target, so that a card without a message still highlights.
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
    tree::WidgetState state() const override;
};

struct Card : Builder<Card> {
    CardWidget widget;

    // The one-line choice card: the label at the left, the value in `tone` at the right edge, 20 px high.
    static Card choice_toned(strings::Text label, strings::Text value, label::Tone tone);

    Card on_click(Msg m) && {
        widget.msg = std::move(m);
        return self();
    }
    template <class F>
    Card selected(F f) && {
        widget.selected = widgets::bound<bool>(std::move(f));
        return self();
    }
    Card selected_const(bool on) && {
        widget.selected = on;
        return self();
    }
    // Its children are laid out along a row or a column, as the caller sets.
    Card row() && {
        common.layout.direction = layout::Direction::Row;
        return self();
    }
    Card column() && {
        common.layout.direction = layout::Direction::Column;
        return self();
    }
    operator Element() && { return Element::make(std::move(widget), std::move(common)); }
};

}  // namespace kemu::ui::widgets::card
