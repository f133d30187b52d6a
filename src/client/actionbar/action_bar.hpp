#pragma once
// One action bar: twelve cells that may each hold an action and a key, the edits the player makes to
// them, the text a bar is saved as, and the one-time migrations that give the first bar its F-keys.
//
// A cell's key lives in exactly one place: in its binding while the cell is filled, in `keys` while it
// is empty. Keys stay with cell positions, not with actions.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/text.hpp"
#include "client/hotkey_model/hotkey.hpp"
#include "client/spell_model/spell.hpp"

namespace vandel::actionbar {

inline constexpr std::size_t kCells = 12;

// The most characters a cell's text holds, and the most a cell says when it fires: what the chat line takes. A
// longer text would go out as a line no player could have typed.
inline constexpr std::size_t kTextLimit = 255;
// `text` as a cell holds and says it: its first kTextLimit characters, never cutting one in two.
std::string say_text(std::string_view text);

enum class BattleAction : std::uint8_t { Next, Prev, Stop };

struct ItemSlot {
    std::uint16_t id = 0;
    std::uint8_t count = 1;
    bool operator==(const ItemSlot&) const = default;
};
struct SpellSlot {
    std::string words;
    std::string name;  // derived from the words, never saved
    bool operator==(const SpellSlot&) const = default;
};
struct TextSlot {
    std::string text;
    bool send = false;
    bool operator==(const TextSlot&) const = default;
};
struct BattleSlot {
    BattleAction action = BattleAction::Next;
    bool operator==(const BattleSlot&) const = default;
};
using ActionSlot = std::variant<ItemSlot, SpellSlot, TextSlot, BattleSlot>;

struct ActionBinding {
    std::string param;  // a spell's parameter; empty for none and for every other kind
    ActionSlot slot;
    std::optional<hotkey_model::KeyCombo> key;
    hotkey_model::ItemUseMode mode = hotkey_model::ItemUseMode::Use;
    bool operator==(const ActionBinding&) const = default;
};

struct ActionBarConfig {
    std::array<std::optional<ActionBinding>, kCells> cells;
    std::array<std::optional<hotkey_model::KeyCombo>, kCells> keys;  // only for empty cells
    bool default_keys_filled = false;
    bool manager_keys_moved = false;

    // Stores a binding in a cell, which takes the cell's empty-cell key; the binding's own key and the
    // cell's old binding are dropped.
    void put_payload(std::size_t index, std::optional<ActionBinding> binding);
    std::size_t bound() const;
    // The key of a cell, wherever it lives.
    std::optional<hotkey_model::KeyCombo> key_of(std::size_t index) const;

    bool operator==(const ActionBarConfig&) const = default;
};

// The cell keeps its key; the parameter is cleared; an item's mode survives only an item replacing it.
void set_payload(ActionBarConfig& bar, std::size_t index, ActionSlot slot);
// The cell keeps its key in `keys`.
void clear_slot(ActionBarConfig& bar, std::size_t index);
// The bindings trade places; each cell keeps its key.
void swap_slots(ActionBarConfig& bar, std::size_t a, std::size_t b);
// Spell cells only: the text without double quotes, trimmed; empty means no parameter.
void set_spell_param(ActionBarConfig& bar, std::size_t index, std::string_view text);
// A spell of the built-in table (by row) into a cell, as set_payload does; a row past the table does nothing.
void assign_spell(ActionBarConfig& bar, std::size_t index, std::size_t row);
// Whether a spell's words (trimmed, ASCII case ignored) are followed by a parameter when spoken.
bool spell_takes_parameter(std::string_view words);

struct OutOfRange {};
struct TakenByHotkey {
    std::size_t line = 0;  // the first hotkey-manager line with that combination
};
struct Bound {};
using BindResult = std::variant<OutOfRange, TakenByHotkey, Bound>;
// Moves `combo` to one cell of this bar, unless a hotkey-manager line has it.
BindResult bind_combo(ActionBarConfig& bar, std::size_t index, hotkey_model::KeyCombo combo,
                      const hotkey_model::HotkeyConfig& hotkeys);

// The first cell, filled or not, whose key is exactly the press.
std::optional<std::size_t> slot_for_combo(const ActionBarConfig& bar, kemu::platform::Key key,
                                          kemu::platform::Modifiers mods);

// The table name of the spell with these words (ASCII case ignored), else the words themselves.
std::string spell_name_for(std::span<const spell_model::Spell> table, std::string_view words);

// '#', the item's catalogue name without a leading "a " or "an " (else its id), then " x<count>" for
// counts above 1.
std::string item_label(std::uint16_t id, std::uint8_t count);
// What a cell shows for its action.
std::string slot_label(const ActionSlot& slot);

std::string encode_action_bar(const ActionBarConfig& bar);
// Never fails: lines that do not parse are skipped. Spell names come from `table`. `lines`, when given,
// counts the lines taken and those skipped (a cell line whose key does not read is used without its key,
// and counted as skipped).
ActionBarConfig decode_action_bar(std::string_view text, std::span<const spell_model::Spell> table = {},
                                  kemu::base::Decoded* lines = nullptr);

// The keys of bars 1 to 8, each bar's cells in order, for the migrations of bar 0. Both return false
// when their flag was already set; the caller saves bar 0 (and, for the second, the hotkeys) on true.
std::vector<hotkey_model::KeyCombo> other_keys(std::span<const ActionBarConfig> bars);
bool fill_default_cell_keys(ActionBarConfig& bar, const hotkey_model::HotkeyConfig& hotkeys,
                            std::span<const hotkey_model::KeyCombo> other);
bool move_manager_fkeys_to_cells(ActionBarConfig& bar, hotkey_model::HotkeyConfig& hotkeys,
                                 std::span<const hotkey_model::KeyCombo> other);
// A hotkey-manager line as a cell's binding (without a key).
ActionBinding binding_from_hotkey(const hotkey_model::Hotkey& line);

}  // namespace vandel::actionbar
