// The action bars of the character in play: loading bars 1 to 8 once per identity, storing an edited bar,
// the lock that stops the player's editors, the check that a key combination is free, rebinding a hotkey
// line from the Options window, the cell under a drag and the rows of the "My hotkeys" list.

#include "client/app/hotkeys/hotkeys.hpp"

#include <spdlog/spdlog.h>

#include "base/overloaded.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/hotkeys/capture_answer.hpp"
#include "client/app/hotkeys/hotkey_bar.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/input_model/reserved_keys.hpp"
#include "client/persist/action_bar.hpp"
#include "client/persist/hotkeys.hpp"
#include "client/spell_model/table.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::hotkeys {

bool bar_shown(std::size_t bar, std::uint8_t bottom, std::uint8_t left, std::uint8_t right) {
    if (bar >= kBars) return false;
    const std::uint8_t count = bar < 3 ? bottom : bar < 6 ? left : right;
    return bar % 3 < count;
}

namespace {

std::string bar_record(std::size_t bar) { return fmt::format("action_bar_{}", bar + 1); }

using kemu::base::Overloaded;

// A cell of a bar on screen, from a widget path; none for anything else or numbers past the bars.
std::optional<CellRef> cell_at_path(std::string_view path) {
    const auto cell = parse_action_cell(path);
    if (!cell || cell->first >= kBars || cell->second >= actionbar::kCells) return std::nullopt;
    return CellRef{static_cast<std::size_t>(cell->first), static_cast<std::size_t>(cell->second)};
}

}  // namespace

void HotkeysFeature::ensure_action_bars() {
    if (!core.character) return;
    if (state.bars_loaded_for == core.character) return;
    for (std::size_t n = 1; n < kBars; ++n) {
        const auto text = core.char_blob_load(bar_record(n));
        kemu::base::Decoded lines;
        state.bars[n - 1] =
            text ? actionbar::decode_action_bar(*text, spell_model::table(), &lines) : actionbar::ActionBarConfig{};
        // A record of which no line decodes leaves the empty bar it is read over.
        if (text) core.char_blob_decoded(bar_record(n), *text, lines);
    }
    state.bars_loaded_for = core.character;
}

bool HotkeysFeature::bar_saveable(std::size_t bar) const {
    if (bar == 0) return state.bar0_path.has_value();
    if (bar >= kBars) return false;
    return !core.character || !core.unreadable_records.contains(*core.character, bar_record(bar));
}

bool HotkeysFeature::set_action_bar_cfg(std::size_t bar, actionbar::ActionBarConfig cfg) {
    if (bar >= kBars) return false;
    // An edit of a bar that cannot be saved this session is kept in memory; the player hears it once.
    if (!bar_saveable(bar) && core.character) {
        if (state.unsaved_notice_shown.insert(bar).second) {
            core.status_message(fmt::format("Action bar {} could not be read, so changes to it are not saved.", bar + 1));
        }
    }
    if (bar == 0) {
        state.bar0 = std::move(cfg);
        if (!state.bar0_path) return false;
        return persist::save_action_bar_to(state.bar0, *state.bar0_path).has_value();
    }
    state.bars[bar - 1] = std::move(cfg);
    auto saved = core.char_blob_save(bar_record(bar), actionbar::encode_action_bar(state.bars[bar - 1]));
    if (!saved) {
        spdlog::error("action bar: saving the slots failed e={} bar={}", saved.error().message(), bar + 1);
        return false;
    }
    return true;
}

bool HotkeysFeature::bars_locked_notice() {
    if (!core.settings.action_bars_locked) return false;
    core.status_message("Action bars are locked. Unlock them in Options to change them.");
    spdlog::info("action bars: locked, nothing changed");
    return true;
}

bool HotkeysFeature::bar_shown(std::size_t bar) const {
    return hotkeys::bar_shown(bar, core.settings.action_bars_bottom, core.settings.action_bars_left,
                              core.settings.action_bars_right);
}

bool HotkeysFeature::release_owner(const ComboCheck& check) {
    const auto* take = std::get_if<TakeFromCell>(&check);
    if (!take || take->cell.bar >= kBars || take->cell.cell >= actionbar::kCells) return false;
    // Taking a key is an edit of its bar: locked bars keep their keys.
    if (bars_locked_notice()) return false;
    ensure_action_bars();
    const auto [bar, cell] = take->cell;
    auto cfg = state.bar(bar);
    if (cfg.cells[cell]) {
        cfg.cells[cell]->key.reset();
    } else {
        cfg.keys[cell].reset();
    }
    set_action_bar_cfg(bar, std::move(cfg));
    return true;
}

std::optional<CellRef> HotkeysFeature::free_bar_cell() {
    ensure_action_bars();
    for (std::size_t bar = 0; bar < kBars; ++bar) {
        if (!bar_shown(bar)) continue;
        const auto& cfg = state.bar(bar);
        for (std::size_t cell = 0; cell < actionbar::kCells; ++cell) {
            if (!cfg.cells[cell] && !cfg.keys[cell]) return CellRef{bar, cell};
        }
    }
    return std::nullopt;
}

void HotkeysFeature::edit_bar(std::size_t bar, std::size_t cell, const BarEdit& edit) {
    if (bars_locked_notice()) return;
    if (bar >= kBars) return;
    // Bars 1 to 8 may still belong to the previous character: an edit never stores a stale bar.
    ensure_action_bars();
    auto cfg = state.bar(bar);
    std::visit(Overloaded{
                   [&](const SetCellKey& set) {
                       if (cell >= actionbar::kCells) return;
                       (cfg.cells[cell] ? cfg.cells[cell]->key : cfg.keys[cell]) = set.combo;
                   },
                   [&](const AssignSpell& spell) { actionbar::assign_spell(cfg, cell, spell.row); },
               },
               edit);
    set_action_bar_cfg(bar, std::move(cfg));
}

ComboCheck HotkeysFeature::check_combo(const hotkey_model::KeyCombo& combo, std::optional<std::size_t> skip_line,
                                       std::optional<CellRef> skip_cell,
                                       std::optional<hotkey_model::KeyCombo> pending) {
    using namespace app::hotkeys;
    ensure_action_bars();
    const std::string label = hotkey_model::combo_label(combo);

    // 1. Backspace goes back, with any modifiers.
    if (combo.key == kemu::platform::Key::Backspace) return Refused{fmt::format("{} is reserved for going back.", label)};

    // 2. The client's own keys.
    if (const auto action = input_model::reserved_keys::reserved_label(combo, core.settings.wasd_walking, core.settings.shortcut_overrides)) {
        return Refused{fmt::format("{} is reserved for \"{}\".", label, *action)};
    }

    // 3. A hotkey-manager line keeps its combination.
    const auto& lines = state.hotkeys.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != skip_line && lines[i].combo == combo) return Refused{fmt::format("{} is already used by hotkey {}.", label, i + 1)};
    }

    // 4. A cell of any bar, shown or hidden, gives its key up when it is pressed twice in a row.
    for (std::size_t bar = 0; bar < kBars; ++bar) {
        const auto& cfg = state.bar(bar);
        for (std::size_t cell = 0; cell < actionbar::kCells; ++cell) {
            if (skip_cell == CellRef{bar, cell} || cfg.key_of(cell) != combo) continue;
            if (pending == combo) return TakeFromCell{CellRef{bar, cell}};
            return AskAgain{fmt::format("{} is used by action bar {}, slot {}. Press it again to replace.", label, bar + 1,
                                        cell + 1)};
        }
    }
    return Free{};
}

void HotkeysFeature::rebind_hotkey(std::size_t line, kemu::platform::Key key, kemu::platform::Modifiers flags) {
    using namespace app::hotkeys;
    auto& page = core.feature<app::options::OptionsFeature>().hotkey_page;
    const hotkey_model::KeyCombo combo{std::uint8_t(flags.ctrl), std::uint8_t(flags.shift), std::uint8_t(flags.alt), key};
    const ComboCheck check = check_combo(combo, line, std::nullopt, page.rebind_pending);
    if (capture_goes_on(check, combo, page.rebind_error, page.rebind_pending)) return;
    if (std::holds_alternative<TakeFromCell>(check)) {
        // Locked bars keep their keys, and a line never shares its key with a cell: the capture goes on.
        if (bars_locked_notice()) {
            page.rebind_pending.reset();
            return;
        }
        release_owner(check);
    }
    auto& lines = state.hotkeys.lines;
    if (line < lines.size()) lines[line].combo = combo;
    page.rebinding.reset();
    page.rebind_error.reset();
    page.rebind_pending.reset();
    if (state.hotkeys_path) (void)persist::save_hotkeys_to(*state.hotkeys_path, state.hotkeys);
}

void HotkeysFeature::drop_hotkey_capture() {
    auto& page = core.feature<app::options::OptionsFeature>().hotkey_page;
    page.rebinding.reset();
    page.add_capture.reset();
    page.rebind_error.reset();
    page.rebind_pending.reset();
}

input_model::TakerResult HotkeysFeature::carried_item_over_cells(input_model::GameEvent& game) {
    namespace in = kemu::platform::input;
    const auto* button = std::get_if<in::MouseButton>(&game.event);
    const bool left_release = button && button->button.kind == kemu::platform::MouseButton::Kind::Left && !button->pressed;
    const bool carried_move = std::holds_alternative<in::MouseMoved>(game.event) && core.routing.left_held;
    if (core.item_drag && !core.routing.base_press && (carried_move || left_release) &&
        cell_under(core.routing.pointer_pos.x, core.routing.pointer_pos.y)) {
        game.passes_windows = true;
    }
    return input_model::TakerResult::NotTaken;
}

std::optional<CellRef> HotkeysFeature::cell_under(float x, float y) {
    if (!core.feature<app::hud_frame::HudFrameFeature>().top_menu_action_bars ||
        app::containers::point_in_any(core.feature<app::containers::ContainersFeature>().windows, x, y)) {
        return std::nullopt;
    }
    std::optional<CellRef> cell;
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        if (const auto path = tree.hit(x, y)) cell = cell_at_path(path->text());
    });
    return cell;
}

void HotkeysFeature::refresh_action_drop() {
    auto& drop = state.action_drop_cell;
    drop.reset();
    // 1. A payload the widget tree carries, over a cell.
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        const auto& drag = tree.input_state.drag;
        if (drag && std::holds_alternative<kemu::ui::dnd::Drag::Carry>(drag->value)) {
            const auto [x, y] = tree.input_state.pointer_px;
            if (const auto path = tree.hit(x, y)) drop = cell_at_path(path->text());
        }
    });
    // 2. The application's own drags: an item or a spell over the shown bars, outside the container windows.
    if (!drop && core.pointer_dragging && (core.item_drag || core.spell_drag)) drop = cell_under(core.drag_pointer.first, core.drag_pointer.second);
}

std::vector<app::options::MineLine> HotkeysFeature::my_hotkey_lines() {
    using namespace app::options;
    ensure_action_bars();
    std::vector<MineLine> rows;
    for (std::size_t bar = 0; bar < kBars; ++bar) {
        if (!bar_shown(bar)) continue;
        rows.emplace_back(MineHeading{fmt::format("Action bar {}", bar + 1)});
        const auto& cfg = state.bar(bar);
        for (std::size_t cell = 0; cell < actionbar::kCells; ++cell) {
            const auto key = cfg.key_of(cell);
            rows.emplace_back(MineCell{bar, cell, key ? hotkey_model::combo_label(*key) : "-",
                                       cfg.cells[cell] ? actionbar::slot_label(cfg.cells[cell]->slot) : "Empty"});
        }
    }
    const auto& lines = state.hotkeys.lines;
    if (!lines.empty()) rows.emplace_back(MineHeading{"Other hotkeys"});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        rows.emplace_back(MineHotkey{i, hotkey_model::combo_label(lines[i].combo), hotkey_manager_label(lines[i])});
    }
    return rows;
}

bool HotkeysFeature::follow_drop_cell(const kemu::platform::InputEvent&) {
    refresh_action_drop();
    return false;
}

}  // namespace vandel::app::hotkeys
