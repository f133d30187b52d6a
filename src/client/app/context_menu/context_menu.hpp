#pragma once
// The client's one open context menu (rows and the point it opened at), its rows as the menu window shows
// them (hint texts, radio marks, separators between groups) and the memo key of the window's root.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/app/context_menu/context_action.hpp"

namespace vandel::app::context_menu {

// The client's one open context menu; the builders store it, the window shows it.
struct ContextMenu {
    Rows rows;
    float x = 0, y = 0;
};

// One shown row.
struct ContextRow {
    std::string label;
    std::optional<std::string> hint{};
    ContextAction action;
    std::uint8_t mark = 0;  // 0 none, 2 radio
    bool selected = false;
    bool separator_before = false;
    bool operator==(const ContextRow&) const = default;
};

// The memo key of the root: the shown rows and the point.
struct ContextMenuKey {
    std::vector<ContextRow> rows;
    float x = 0, y = 0;
    bool operator==(const ContextMenuKey&) const = default;
};

// The rows as shown. `use_mode_of(slot)` is the use mode of the item binding in that slot of the menu's bar,
// none when there is none; the radio row of that mode is selected.
std::vector<ContextRow> shown_rows(const Rows& rows, const std::function<std::optional<std::uint8_t>(std::uint8_t)>& use_mode_of);

}  // namespace vandel::app::context_menu
