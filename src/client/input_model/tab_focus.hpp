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

// Where `focus` stands among `fields`; none for no field or one not among them.
template <std::ranges::random_access_range Fields>
std::optional<std::size_t> field_index(const Fields& fields, const std::optional<std::ranges::range_value_t<Fields>>& focus) {
    if (!focus) return std::nullopt;
    const auto it = std::ranges::find(fields, *focus);
    if (it == std::ranges::end(fields)) return std::nullopt;
    return static_cast<std::size_t>(it - std::ranges::begin(fields));
}

// The field that has the focus after Tab among `fields`, the window's text fields as it shows them now, in their
// order. From no field, or from one not shown, the first (going back, the last); with no field the focus stays.
template <std::ranges::random_access_range Fields>
std::optional<std::ranges::range_value_t<Fields>> tab_focus(const Fields& fields,
                                                            std::optional<std::ranges::range_value_t<Fields>> focus,
                                                            bool back) {
    const auto next = kemu::ui::input::tab_step(static_cast<std::size_t>(std::ranges::size(fields)), field_index(fields, focus), back);
    if (!next) return focus;
    return std::ranges::begin(fields)[static_cast<std::ptrdiff_t>(*next)];
}

// Tab by `tab_focus`, and when the keyboard came to another field than the one that had it, `enter(field)`,
// which selects that field's text. A Tab that leaves it where it was (a window with one field) changes nothing.
// The field with the keyboard afterwards. The field entered is read from `fields`, never from `focus`.
template <std::ranges::random_access_range Fields, class Enter>
std::optional<std::ranges::range_value_t<Fields>> tab_enter(const Fields& fields,
                                                            std::optional<std::ranges::range_value_t<Fields>> focus,
                                                            bool back, Enter&& enter) {
    const auto at = field_index(fields, focus);
    const auto next = kemu::ui::input::tab_step(static_cast<std::size_t>(std::ranges::size(fields)), at, back);
    if (!next) return focus;
    const auto field = std::ranges::begin(fields)[static_cast<std::ptrdiff_t>(*next)];
    if (next != at) enter(field);
    return field;
}

}  // namespace vandel::input_model
