// The action bars of the character in play: loading bars 1 to 8 once per identity, storing an edited bar,
// the lock that stops the player's editors and the first free cell.

#include "client/app/hotkeys.hpp"

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/persist/action_bar.hpp"
#include "client/spells/table.hpp"

namespace vandel::app::hotkeys {

// Bars come in groups of three: 0-2 bottom, 3-5 left, the rest right. Each setting says how many
// of its group show, first ones first: bar 4 is the second left bar (4 % 3 = 1), so it shows once
// `left` is 2 or more.
bool bar_shown(std::size_t bar, std::uint8_t bottom, std::uint8_t left, std::uint8_t right) {
    if (bar >= kBars) return false;
    const std::uint8_t count = bar < 3 ? bottom : bar < 6 ? left : right;
    return bar % 3 < count;
}

}  // namespace vandel::app::hotkeys

namespace vandel {

namespace {

// Record names count from one while indexes count from zero, so bar 1 is stored as "action_bar_2".
std::string bar_record(std::size_t bar) { return fmt::format("action_bar_{}", bar + 1); }

}  // namespace

void ClientApp::ensure_action_bars() {
    if (!character) return;
    auto& state = hotkey_state;
    // Loading again for the same character would overwrite edits that are held only in memory.
    if (state.bars_loaded_for == character) return;
    for (std::size_t n = 1; n < app::hotkeys::kBars; ++n) {
        const auto text = char_blob_load(bar_record(n));
        // A bar without a record becomes empty, so nothing of the previous character's bar stays
        // behind.
        state.bars[n - 1] = text ? actionbar::decode_action_bar(*text, spells::table()) : actionbar::ActionBarConfig{};
    }
    state.bars_loaded_for = character;
}

// Bar 0 lives in a file of its own and needs its path; the other bars are refused only when their
// record is marked unreadable for this character.
bool ClientApp::bar_saveable(std::size_t bar) const {
    if (bar == 0) return hotkey_state.bar0_path.has_value();
    if (bar >= app::hotkeys::kBars) return false;
    return !character || !unreadable_records.contains(*character, bar_record(bar));
}

// The edit always lands in memory for a valid bar; the result is true only when it was also
// written to disk.
bool ClientApp::set_action_bar_cfg(std::size_t bar, actionbar::ActionBarConfig cfg) {
    auto& state = hotkey_state;
    if (bar >= app::hotkeys::kBars) return false;
    // An edit of a bar that cannot be saved this session is kept in memory; the player hears it once.
    if (!bar_saveable(bar) && character) {
        // `insert` reports true only for a bar not yet in the set, which limits the message to one
        // per bar.
        if (state.unsaved_notice_shown.insert(bar).second) {
            status_message(fmt::format("Action bar {} could not be read, so changes to it are not saved.", bar + 1));
        }
    }
    if (bar == 0) {
        state.bar0 = std::move(cfg);
        if (!state.bar0_path) return false;
        return persist::save_action_bar_to(state.bar0, *state.bar0_path).has_value();
    }
    state.bars[bar - 1] = std::move(cfg);
    auto saved = char_blob_save(bar_record(bar), actionbar::encode_action_bar(state.bars[bar - 1]));
    if (!saved) {
        spdlog::error("action bar: saving the slots failed e={} bar={}", saved.error().message(), bar + 1);
        return false;
    }
    return true;
}

bool ClientApp::bars_locked_notice() {
    if (!settings.action_bars_locked) return false;
    status_message("Action bars are locked. Unlock them in Options to change them.");
    return true;
}

bool ClientApp::bar_shown(std::size_t bar) const {
    return app::hotkeys::bar_shown(bar, settings.action_bars_bottom, settings.action_bars_left,
                                   settings.action_bars_right);
}

bool ClientApp::release_owner(const app::hotkeys::ComboCheck& check) {
    const auto* take = std::get_if<app::hotkeys::TakeFromCell>(&check);
    // The cell reference is checked before it is used as an index below.
    if (!take || take->cell.bar >= app::hotkeys::kBars || take->cell.cell >= actionbar::kCells) return false;
    // Taking a key is an edit of its bar: locked bars keep their keys.
    if (bars_locked_notice()) return false;
    // Bars must be loaded before one is copied, or another character's bar could be edited and
    // saved under this one's name.
    ensure_action_bars();
    const auto [bar, cell] = take->cell;
    auto cfg = bar == 0 ? hotkey_state.bar0 : hotkey_state.bars[bar - 1];
    // A filled cell keeps its key inside its binding, an empty one in `keys`, so the key has to be
    // cleared where it is held.
    if (cfg.cells[cell]) {
        cfg.cells[cell]->key.reset();
    } else {
        cfg.keys[cell].reset();
    }
    set_action_bar_cfg(bar, std::move(cfg));
    return true;
}

// Searches shown bars in index order, so bar 0 is preferred and a hidden bar is never offered.
std::optional<app::hotkeys::CellRef> ClientApp::free_bar_cell() {
    ensure_action_bars();
    for (std::size_t bar = 0; bar < app::hotkeys::kBars; ++bar) {
        if (!bar_shown(bar)) continue;
        const auto& cfg = bar == 0 ? hotkey_state.bar0 : hotkey_state.bars[bar - 1];
        for (std::size_t cell = 0; cell < actionbar::kCells; ++cell) {
            // An empty cell that still has a key assigned does not count as free.
            if (!cfg.cells[cell] && !cfg.keys[cell]) return app::hotkeys::CellRef{bar, cell};
        }
    }
    return std::nullopt;
}

}  // namespace vandel
