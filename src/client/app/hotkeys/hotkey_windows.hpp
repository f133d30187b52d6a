#pragma once
// The small hotkey windows the player edits keys and lines in: the assign window ("hotkey_assign", on a
// hotkey-manager line or an action-bar cell), the add-hotkey capture ("add_key"), the cell-key capture
// ("slot_key") and the select-object pick of the assign window's "Choose". UI thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/hotkey_model/hotkey.hpp"
#include "client/hotkey_model/key_combo.hpp"
#include "client/input_model/focused_field.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::app::hotkeys {

inline constexpr std::string_view kAssignRoot = "hotkey_assign";
inline constexpr std::string_view kAddKeyRoot = "add_key";
inline constexpr std::string_view kSlotKeyRoot = "slot_key";
inline constexpr float kCaptureWidth = 300;
inline constexpr float kAddKeyHeight = 96;
inline constexpr float kSlotKeyHeight = 116;

enum class AssignFocus : std::uint8_t { Say, Item };

struct HotkeyWindows {
    // The assign window: open, and what it edits (a hotkey line or a cell (bar, cell)).
    bool assign_open = false;
    std::optional<std::size_t> assign_line;
    std::optional<std::pair<std::size_t, std::size_t>> assign_cell;
    std::string assign_text;
    kemu::ui::widgets::field::cursor::TextField assign_editor;
    bool assign_send = true;
    std::string assign_item_text;
    // What of the item field is selected: its whole text once Tab came to it.
    input_model::FieldCaret assign_item_caret;
    std::uint8_t assign_count = 1;
    AssignFocus assign_focus = AssignFocus::Say;
    hotkey_model::ItemUseMode assign_mode = hotkey_model::ItemUseMode::Use;
    // The window edits the parameter of a spell cell ("Set parameter").
    bool assign_param_mode = false;

    // The cell-key capture: open for (bar, cell) while set, with its last refusal or question.
    std::optional<std::pair<std::size_t, std::size_t>> cell_key_capture;
    std::optional<std::string> key_capture_message;
    std::optional<hotkey_model::KeyCombo> key_capture_pending;
    std::optional<hotkey_model::KeyCombo> key_capture_captured;

    // The text the key that completed the add-hotkey capture produces must not reach the assign window's
    // field that opens at the same moment.
    bool swallow_text = false;

    // A select-object pick pending for this hotkey-manager line.
    std::optional<std::size_t> select_pick;

    // What the open roots were built from.
    std::optional<std::string> assign_root_key, add_key_root_key, slot_key_root_key;
};

// The assign window's item text as an item id: trimmed, decimal, an optional leading '+', 16-bit and not 0.
std::optional<std::uint16_t> assign_item_from(std::string_view text);

// Where a capture window of `height` sits when it is a dialog of the Options window at (x, y, w, h).
std::pair<float, float> capture_window_origin(float x, float y, float w, float h, float height);

}  // namespace vandel::app::hotkeys
