// The two key captures: the cell-key capture gives one action-bar cell its key, the add-hotkey capture of
// the Options window's hotkeys page makes a new binding (the first free cell of a shown bar, else a new
// hotkey line) and opens the assign window for it. Both take the game world's keys before anything else.
// UI thread.

#include <spdlog/spdlog.h>

#include <variant>

#include "client/app/core.hpp"
#include "client/app/hotkeys/capture_answer.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/persist/hotkeys.hpp"

namespace vandel::app::hotkeys {

using input_model::TakerResult;
namespace in = kemu::platform::input;
using kemu::platform::Key;

namespace {

hotkey_model::KeyCombo combo_of(const in::Key& key) {
    return {std::uint8_t(key.modifiers.ctrl), std::uint8_t(key.modifiers.shift), std::uint8_t(key.modifiers.alt), key.code};
}

}  // namespace

void HotkeysFeature::abandon_action_key_capture() {
    windows.cell_key_capture.reset();
    windows.key_capture_message.reset();
}

void HotkeysFeature::open_cell_key_capture(std::size_t bar, std::size_t slot) {
    if (bar >= kBars || slot >= actionbar::kCells) return;
    auto& w = windows;
    w.cell_key_capture = std::pair{bar, slot};
    w.key_capture_message.reset();
    w.key_capture_pending.reset();
    w.key_capture_captured.reset();
}

TakerResult HotkeysFeature::action_key_capture_input(const kemu::platform::InputEvent& event) {
    auto& w = windows;
    if (!w.cell_key_capture) return TakerResult::NotTaken;
    // A report being written, or the death dialog, ends the capture: its keys belong to them.
    if (core.feature<app::reports::ReportsFeature>().composing() || core.dead) {
        abandon_action_key_capture();
        return TakerResult::NotTaken;
    }
    if (const auto* button = std::get_if<in::MouseButton>(&event)) {
        if (!button->pressed || button->button.kind != kemu::platform::MouseButton::Kind::Left) return TakerResult::NotTaken;
        abandon_action_key_capture();
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
    if (!key || !key->pressed) return TakerResult::NotTaken;
    if (key->code == Key::Escape || key->code == Key::Backspace) {
        abandon_action_key_capture();
        return TakerResult::Taken;
    }
    if (!hotkey_model::key_name(key->code)) return TakerResult::Taken;
    if (bars_locked_notice()) {
        abandon_action_key_capture();
        return TakerResult::Taken;
    }
    const auto [bar, cell] = *w.cell_key_capture;
    const auto combo = combo_of(*key);
    w.key_capture_captured = combo;
    const auto check = check_combo(combo, std::nullopt, CellRef{bar, cell}, w.key_capture_pending);
    if (capture_goes_on(check, combo, w.key_capture_message, w.key_capture_pending)) return TakerResult::Taken;
    release_owner(check);
    if (bar >= kBars) {
        abandon_action_key_capture();
        return TakerResult::Taken;
    }
    ensure_action_bars();
    auto cfg = state.bar(bar);
    const auto bound = actionbar::bind_combo(cfg, cell, combo, state.hotkeys);
    if (const auto* taken = std::get_if<actionbar::TakenByHotkey>(&bound)) {
        w.key_capture_message = fmt::format("{} is already hotkey {}", hotkey_model::combo_label(combo), taken->line + 1);
        return TakerResult::Taken;
    }
    if (std::holds_alternative<actionbar::Bound>(bound)) {
        // The combination belongs to this one cell: no other bar keeps it.
        for (std::size_t other = 0; other < kBars; ++other) {
            if (other == bar) continue;
            auto copy = state.bar(other);
            bool changed = false;
            for (std::size_t c = 0; c < actionbar::kCells && !changed; ++c) {
                auto& slot_key = copy.cells[c] ? copy.cells[c]->key : copy.keys[c];
                if (slot_key == combo) {
                    slot_key.reset();
                    changed = true;
                }
            }
            if (changed) set_action_bar_cfg(other, std::move(copy));
        }
        set_action_bar_cfg(bar, std::move(cfg));
    }
    abandon_action_key_capture();
    return TakerResult::Taken;
}

TakerResult HotkeysFeature::hotkey_add_capture_keys(const kemu::platform::InputEvent& event) {
    auto& w = windows;
    auto& options = core.feature<app::options::OptionsFeature>();
    auto& page = options.hotkey_page;
    const auto* key = std::get_if<in::Key>(&event);
    // The character of the key that completed the capture never reaches the field that opened with it.
    if (w.swallow_text) {
        if (std::holds_alternative<in::Text>(event)) {
            w.swallow_text = false;
            return TakerResult::Taken;
        }
        const bool release = key && !key->pressed;
        if (!release && !std::holds_alternative<in::MouseMoved>(event)) w.swallow_text = false;
    }
    if (!page.add_capture) return TakerResult::NotTaken;
    if (!options.window.open || w.assign_open || core.feature<app::item_selector::ItemSelectorFeature>().open() || w.select_pick ||
        core.feature<app::reports::ReportsFeature>().composing() || core.dead) {
        page.add_capture.reset();
        return TakerResult::NotTaken;
    }
    if (std::holds_alternative<in::Text>(event)) return TakerResult::Taken;
    if (!key) return TakerResult::NotTaken;
    if (!key->pressed) return TakerResult::Taken;
    if (key->code == Key::Escape || key->code == Key::Backspace) {
        page.add_capture.reset();
        return TakerResult::Taken;
    }
    if (!hotkey_model::key_name(key->code)) return TakerResult::Taken;
    const auto combo = combo_of(*key);
    page.add_captured = combo;
    const auto check = check_combo(combo, std::nullopt, std::nullopt, page.add_pending);
    if (capture_goes_on(check, combo, *page.add_capture, page.add_pending)) return TakerResult::Taken;
    // Locked bars keep their keys: the capture stays open and nothing changes.
    if (std::holds_alternative<TakeFromCell>(check) && !release_owner(check)) {
        page.add_pending.reset();
        return TakerResult::Taken;
    }
    page.add_capture.reset();
    page.rebinding.reset();
    w.swallow_text = true;

    // The first free cell of a shown bar takes the key; only with every shown cell in use does it become
    // a hotkey line.
    if (const auto free = free_bar_cell()) {
        if (bars_locked_notice()) return TakerResult::Taken;
        edit_bar(free->bar, free->cell, SetCellKey{combo});
        page.sub_page = 0;
        page.selection = app::options::CellRow{free->bar, free->cell};
        open_action_text_assign_on(free->bar, free->cell);
        return TakerResult::Taken;
    }
    auto& lines = state.hotkeys.lines;
    lines.emplace_back(combo, hotkey_model::Say{"", false});
    const std::size_t index = lines.size() - 1;
    page.selected_line = index;
    page.selection = app::options::HotkeyRow{index};
    if (state.hotkeys_path) {
        if (auto saved = persist::save_hotkeys_to(*state.hotkeys_path, state.hotkeys); !saved) {
            spdlog::error("hotkeys: saving the new line failed e={}", saved.error().message());
        }
    }
    open_hotkey_assign(index);
    return TakerResult::Taken;
}

void HotkeysFeature::routes(MessageRoutes& routes) {
    routes.add(*this, &HotkeysFeature::apply_assign_msg);
    routes.add(*this, &HotkeysFeature::apply_action_bar_message);
}

input_model::TakerResult HotkeysFeature::take_keys(const kemu::platform::InputEvent& event) {
    if (const auto r = action_key_capture_input(event); r != input_model::TakerResult::NotTaken) return r;
    return hotkey_add_capture_keys(event);
}

bool HotkeysFeature::covers_world(float, float) {
    const auto& page = core.feature<options::OptionsFeature>().hotkey_page;
    return windows.assign_open || windows.cell_key_capture || page.add_capture;
}

bool HotkeysFeature::modal_open(std::optional<ToggleId>) const { return windows.assign_open || windows.cell_key_capture.has_value(); }

bool HotkeysFeature::window_open() const {
    return core.feature<options::OptionsFeature>().hotkey_page.add_capture.has_value();
}

void HotkeysFeature::leave_game() {
    // The hotkey windows and the page's captures go; the page itself stays as it was.
    windows = {};
    auto& page = core.feature<options::OptionsFeature>().hotkey_page;
    page.rebinding.reset();
    page.usage_capture = 255;
    page.defaults_confirm = false;
    drop_hotkey_capture();
}

}  // namespace vandel::app::hotkeys
