#pragma once
// Tab in a window that has the keys: the keyboard moves to the window's next text field, with Shift to the one
// before, by the toolkit's rule for its focusable nodes (kemu::ui::input::tab_step). A window whose fields its
// feature edits itself keeps which of them has the focus; Tab moves that, and the caret and the drawn focus
// follow it. The field Tab comes to has its whole text selected, as the toolkit's own fields do
// (kemu::ui::widgets::field::cursor::TextField::select_all, FieldCaret::enter), so that what is typed replaces
// the value it held: Tab into an amount of 1, then "2", is 2. Only the fields that take text now are listed, so
// Tab passes over the others. UI thread.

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

// Tab by `tab_focus`, and when the keyboard came to another field than the one that had it, `enter(field)`,
// which selects that field's text. A Tab that leaves it where it was (a window with one field) changes nothing.
// The field with the keyboard afterwards.
template <std::ranges::random_access_range Fields, class Enter>
std::optional<std::ranges::range_value_t<Fields>> tab_enter(const Fields& fields,
                                                            std::optional<std::ranges::range_value_t<Fields>> focus,
                                                            bool back, Enter&& enter) {
    const auto next = tab_focus(fields, focus, back);
    if (next && next != focus) enter(*next);
    return next;
}

}  // namespace vandel::input_model
