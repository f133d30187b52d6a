#pragma once
// The centred notice shown where a list or a page has nothing to show: a message and, under it, an optional
// action. It is a Column that takes all the space its parent gives it.

#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"

namespace kemu::ui::widgets::state_view {

struct StateView {
    static flex::Column with(strings::Text message, label::Tone tone, std::optional<Element> extra);
    // The muted message with an optional action (a button, converted by the caller).
    static flex::Column empty(strings::Text message, std::optional<Element> action = std::nullopt) {
        return with(std::move(message), label::Tone::Muted, std::move(action));
    }
};

}  // namespace kemu::ui::widgets::state_view
