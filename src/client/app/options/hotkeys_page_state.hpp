#pragma once
// The Options window's hotkeys page as the application keeps it: the selected row, the key captures the
// page runs and the rows of its "My hotkeys" list.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/clock.hpp"
#include "client/hotkey_model/hotkey.hpp"

namespace vandel::app::options {

// A row that stands for something: an action-bar cell (bar 0-8, cell 0-11) or a hotkey-manager line.
struct CellRow {
    std::size_t bar = 0;
    std::size_t cell = 0;
    bool operator==(const CellRow&) const = default;
};
struct HotkeyRow {
    std::size_t line = 0;
    bool operator==(const HotkeyRow&) const = default;
};
using LineRef = std::variant<CellRow, HotkeyRow>;

// One row of the hotkeys page's list, keyed by `id`: a header (with its text), a "My hotkeys" row (with the
// line it stands for) or a "Keys in use" row (with its shortcut id, 255 for a walking key).
struct HotkeyLine {
    std::optional<LineRef> line;
    std::string id;
    std::string key_label;
    std::string action_label;
    std::optional<std::string> header;
    bool empty = false;  // the action label is exactly "Empty"
    std::uint8_t shortcut = 255;
    bool operator==(const HotkeyLine&) const = default;
};

struct HotkeyManagerState {
    // The hotkey-manager line shown as selected.
    std::optional<std::size_t> selected_line;
    // The row the page's edit and clear buttons act on.
    std::optional<LineRef> selection;
    // The previous click on a row, for double clicks.
    std::optional<std::pair<kemu::base::SteadyTime, LineRef>> last_click;
    // The hotkey-manager line whose key the next press gives it.
    std::optional<std::size_t> rebinding;
    // The refusal or question shown on the page.
    std::optional<std::string> rebind_error;
    // A combination a cell holds, pressed once: pressed again, it is taken from the cell.
    std::optional<hotkey_model::KeyCombo> rebind_pending;
    // The add-hotkey capture: open while set, with its last refusal or question.
    std::optional<std::optional<std::string>> add_capture;
    std::optional<hotkey_model::KeyCombo> add_pending;
    std::optional<hotkey_model::KeyCombo> add_captured;

    // The page as shown: 0 "My hotkeys", 1 "Keys in use", and the rows of that list (replaced only when
    // they differ).
    std::uint8_t sub_page = 0;
    std::vector<HotkeyLine> lines;
    // "Keys in use": the selected shortcut, and the shortcut whose key the next press gives it (255: none).
    std::uint8_t selected_usage = 255;
    std::uint8_t usage_capture = 255;
    // The question that puts every key in use back on its default is open.
    bool defaults_confirm = false;
};

// One row of the "My hotkeys" list.
struct MineHeading {
    std::string text;
    bool operator==(const MineHeading&) const = default;
};
struct MineCell {
    std::size_t bar = 0;
    std::size_t cell = 0;
    std::string key_label;  // "-" for a cell without a key
    std::string action_label;  // "Empty" for an empty cell
    bool operator==(const MineCell&) const = default;
};
struct MineHotkey {
    std::size_t line = 0;
    std::string key_label;
    std::string action_label;
    bool operator==(const MineHotkey&) const = default;
};
using MineLine = std::variant<MineHeading, MineCell, MineHotkey>;

// What a hotkey-manager line does, as its row says it: "use item #<label>" with " self", " target" or
// " crosshair" for the aimed uses, or the say text cut to 14 characters.
std::string hotkey_manager_label(const hotkey_model::Hotkey& line);

}  // namespace vandel::app::options
