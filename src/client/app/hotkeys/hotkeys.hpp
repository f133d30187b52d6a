#pragma once
// The application's hotkey state for the character in play: the hotkey-manager lines and the nine action
// bars with the files they are saved to. Bar 0 is the per-character actionbar file; bars 1 to 8 are the
// records "action_bar_2" to "action_bar_9".

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/clock.hpp"
#include "client/actionbar/action_bar.hpp"
#include "client/app/hotkeys/bar_geom.hpp"
#include "client/app/options/hotkeys_page_state.hpp"
#include "client/hotkey_model/delayed_says.hpp"
#include "client/hotkey_model/hotkey.hpp"
#include "client/persist/paths.hpp"
#include "client/persist/records.hpp"

namespace vandel::app::hotkeys {

inline constexpr std::size_t kBars = 9;

// One action-bar cell: (bar 0-8, cell 0-11).
struct CellRef {
    std::size_t bar = 0;
    std::size_t cell = 0;
    bool operator==(const CellRef&) const = default;
};

struct State {
    hotkey_model::HotkeyConfig hotkeys;
    // Unset while the hotkeys file is unreadable: nothing is saved over it until the next entry.
    std::optional<persist::fs::path> hotkeys_path;
    actionbar::ActionBarConfig bar0;
    // Unset while the actionbar file is unreadable.
    std::optional<persist::fs::path> bar0_path;
    // Bars 1 to 8, index 0 here is bar 1.
    std::array<actionbar::ActionBarConfig, kBars - 1> bars{};
    std::optional<persist::CharacterKey> bars_loaded_for;
    // The cell under the pointer while something that may land on a cell is dragged; recomputed every
    // frame and every input pass, never left over from an earlier drag.
    std::optional<CellRef> action_drop_cell;
    // Per bar: cell index to the instant the cell may fire again.
    std::array<std::map<std::size_t, kemu::base::SteadyTime>, kBars> cooldown_until{};
    // Bars whose saved form could not be read this run and whose edits stay in memory; each one is
    // told once in the status line.
    std::set<std::size_t> unsaved_notice_shown;
    // Say lines waiting for the player's hotkey delay, and the buffer the frame loop takes due ones into
    // (kept so that sending allocates nothing beyond the commands).
    hotkey_model::DelayedSays delayed_says;
    std::vector<std::string> due_says;
    // The combination of the hotkey last pressed in the game world, and when it fires again while held
    // (none when it does not repeat).
    struct ComboRepeat {
        std::optional<kemu::base::SteadyTime> deadline;
        hotkey_model::KeyCombo combo;
    };
    std::optional<ComboRepeat> combo_repeat;
    // What the root "hud/actionbars" was last built from.
    std::optional<vandel::app::hotkeys::BarsKey> bars_root_key;

    // Bar `n` of 0 to 8, whichever member holds it; `n` must be below kBars.
    actionbar::ActionBarConfig& bar(std::size_t n) { return n == 0 ? bar0 : bars[n - 1]; }
    const actionbar::ActionBarConfig& bar(std::size_t n) const { return n == 0 ? bar0 : bars[n - 1]; }
};

// What the conflict check found for a key combination.
struct Free {};
struct TakeFromCell {
    CellRef cell;  // a cell uses it and the same combination was pressed twice in a row
};
struct Refused {
    std::string text;
};
struct AskAgain {
    std::string text;
};
using ComboCheck = std::variant<Free, TakeFromCell, Refused, AskAgain>;

// The edits a single cell takes through HotkeysFeature::edit_bar.
struct SetCellKey {
    hotkey_model::KeyCombo combo;  // in the cell's binding when filled, else its empty-cell key
};
struct AssignSpell {
    std::size_t row = 0;  // a row of the built-in spell table
};
using BarEdit = std::variant<SetCellKey, AssignSpell>;

// Why a drop on a cell changed nothing, said on the status line (the locked bars have their own notice): an
// item that no hotkey may use, and a spell dropped while another window stands open over the game.
inline constexpr std::string_view item_not_for_bars_text = "This item cannot be assigned to an action bar.";
inline constexpr std::string_view close_window_for_spell_text = "Close the other window before putting a spell on an action bar.";

// Bar n shows when n mod 3 is below the count of its side (bottom 0-2, left 3-5, right 6-8).
bool bar_shown(std::size_t bar, std::uint8_t bottom, std::uint8_t left, std::uint8_t right);

}  // namespace vandel::app::hotkeys
