// The hotkeys and action bars of a character entering the world, in the steps app/features.cpp declares: the
// hotkey-manager lines, bar 0, bars 1 to 8, bar 0's one-time migrations and the lines left over moved into free
// cells. A file that cannot be read is never saved over this session; with bar 0 unreadable the bars and lines
// stay as their files hold them.

#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/persist/action_bar.hpp"
#include "client/persist/hotkeys.hpp"
#include "client/persist/paths.hpp"
#include "client/spell_model/table.hpp"

namespace vandel::app::hotkeys {

void HotkeysFeature::load_hotkeys() {
    const auto& who = *core.character;
    const auto keys_path = persist::hotkeys_path_for(who.world, who.character);
    persist::migrate_from_assets(persist::legacy_assets_copy("hotkeys", who.world, who.character, ".txt"), keys_path);
    auto keys = persist::load_hotkeys_from(keys_path);
    state.hotkeys = std::move(keys.config);
    state.hotkeys_path = keys.unreadable ? std::nullopt : std::optional(keys_path);
    state.unsaved_notice_shown.clear();
}

void HotkeysFeature::load_bar0() {
    const auto& who = *core.character;
    const auto bar_path = persist::action_bar_path_for(who.world, who.character);
    auto bar = persist::load_action_bar_from(bar_path, spell_model::table());
    state.bar0 = std::move(bar.bar);
    state.bar0_path = bar.unreadable ? std::nullopt : std::optional(bar_path);
}

void HotkeysFeature::load_other_bars() {
    // Bar 0 unreadable: nothing of the bars moves this session.
    if (!state.bar0_path) return;
    ensure_action_bars();
}

void HotkeysFeature::migrate_bar0() {
    if (!state.bar0_path) return;
    // Bar 0 is saved first: the hotkeys file loses the lines that moved only once bar 0 holds them on disk;
    // otherwise both stay as they were.
    const auto other = actionbar::other_keys(state.bars);
    const auto hotkeys_before = state.hotkeys;
    const auto bar_before = state.bar0;
    const bool moved = actionbar::move_manager_fkeys_to_cells(state.bar0, state.hotkeys, other);
    const bool filled = actionbar::fill_default_cell_keys(state.bar0, state.hotkeys, other);
    if (moved || filled) {
        const bool saved = persist::save_action_bar_to(state.bar0, *state.bar0_path).has_value();
        if (!saved) {
            state.bar0 = bar_before;
            state.hotkeys = hotkeys_before;
        } else if (moved && state.hotkeys_path) {
            (void)persist::save_hotkeys_to(*state.hotkeys_path, state.hotkeys);
        }
    }
}

void HotkeysFeature::move_hotkey_lines_to_cells() {
    if (!state.bar0_path) return;
    // One by one into free cells of shown bars. A line leaves the list only when its bar was saved with it; a
    // bar that cannot be saved this session takes none.
    bool moved_any = false;
    while (!state.hotkeys.lines.empty()) {
        std::optional<CellRef> free;
        for (std::size_t n = 0; n < kBars && !free; ++n) {
            if (!bar_shown(n) || !bar_saveable(n)) continue;
            const auto& cfg = state.bar(n);
            for (std::size_t cell = 0; cell < actionbar::kCells; ++cell) {
                if (!cfg.cells[cell] && !cfg.keys[cell]) {
                    free = CellRef{n, cell};
                    break;
                }
            }
        }
        if (!free) break;
        const auto& line = state.hotkeys.lines.front();
        const auto before = state.bar(free->bar);
        auto cfg = before;
        cfg.keys[free->cell] = line.combo;
        cfg.put_payload(free->cell, actionbar::binding_from_hotkey(line));
        if (!set_action_bar_cfg(free->bar, std::move(cfg))) {
            // Not on disk: the bar returns to what its file holds and the line stays where it is.
            state.bar(free->bar) = before;
            break;
        }
        state.hotkeys.lines.erase(state.hotkeys.lines.begin());
        moved_any = true;
    }
    if (moved_any && state.hotkeys_path) (void)persist::save_hotkeys_to(*state.hotkeys_path, state.hotkeys);
}

void HotkeysFeature::clear_bar0_cooldowns() { state.cooldown_until[0].clear(); }

}  // namespace vandel::app::hotkeys
