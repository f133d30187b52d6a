/*
 * Builds a column that fills its parent and centres the message, placing the extra element, when
 * there is one, 6 units below.
 */
#include "ui/widgets/state_view.hpp"

namespace kemu::ui::widgets::state_view {

flex::Column StateView::with(strings::Text message, label::Tone tone, std::optional<Element> extra) {
    flex::Column c = flex::Column{}
                         .size(Size::fill(1), Size::fill(1))
                         .gap(6)
                         .align(Align::Center)
                         .justify(Justify::Center)
                         .child(label::Label::of(std::move(message)).tone(tone));
    // child() consumes the builder, so its result is assigned back.
    if (extra) c = std::move(c).child(std::move(*extra));
    return c;
}

}  // namespace kemu::ui::widgets::state_view
