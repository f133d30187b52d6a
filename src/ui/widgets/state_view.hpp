#pragma once
// The centred notice shown where a list or a page has nothing to show: a message and, under it, an optional
// action. It is a Column that takes all the space its parent gives it.

#include "ui/widgets/button.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/label.hpp"

namespace kemu::ui::widgets::state_view {

struct StateView {
    static flex::Column with(strings::Text message, label::Tone tone, std::optional<Element> extra);
    // The muted message with an optional action button.
    static flex::Column empty(strings::Text message, std::optional<button::Button> action = std::nullopt) {
        std::optional<Element> extra;
        if (action) extra = std::move(*action);
        return with(std::move(message), label::Tone::Muted, std::move(extra));
    }
};

}  // namespace kemu::ui::widgets::state_view
