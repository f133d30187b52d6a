#pragma once
// Tab in a window that has the keys: the keyboard moves to the window's next text field, with Shift to the one
// before, by the toolkit's rule for its focusable nodes (kemu::ui::input::tab_step). A window whose fields its
// feature edits itself keeps which of them has the focus; Tab moves that, and the caret and the drawn focus
// follow it. UI thread.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ranges>
#include <variant>

#include "platform/keys.hpp"
#include "ui/input.hpp"

namespace vandel::input_model {

// A pressed Tab: whether it goes back (Shift held). None for every other event.
inline std::optional<bool> tab_press(const kemu::platform::InputEvent& event) {
    const auto* key = std::get_if<kemu::platform::input::Key>(&event);
    if (!key || !key->pressed || key->code != kemu::platform::Key::Tab) return std::nullopt;
    return key->modifiers.shift;
}

// The field that has the focus after Tab among `fields`, the window's text fields as it shows them now, in their
// order. From no field, or from one not shown, the first (going back, the last); with no field the focus stays.
template <std::ranges::random_access_range Fields>
std::optional<std::ranges::range_value_t<Fields>> tab_focus(const Fields& fields,
                                                            std::optional<std::ranges::range_value_t<Fields>> focus,
                                                            bool back) {
    const auto n = static_cast<std::size_t>(std::ranges::size(fields));
    std::optional<std::size_t> at;
    if (focus) {
        if (const auto it = std::ranges::find(fields, *focus); it != std::ranges::end(fields)) {
            at = static_cast<std::size_t>(it - std::ranges::begin(fields));
        }
    }
    const auto next = kemu::ui::input::tab_step(n, at, back);
    if (!next) return focus;
    return std::ranges::begin(fields)[static_cast<std::ptrdiff_t>(*next)];
}

}  // namespace vandel::input_model
