// How the hotkey windows open: the assign window on an action-bar cell ("Assign text" in its menu), on a say
// line and on an item line of the hotkey manager (its Edit button); the add-hotkey capture from the Options
// window's Add, and the cell-key capture ("Set key" in a cell's menu), each also with the question a key already
// in use asks; and the action bars on every side. UI thread only.

#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkey_bar.hpp"
#include "client/app/hotkeys/hotkey_windows.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/options/options_msg.hpp"

namespace vandel::app::hotkeys {

namespace {

// F5 pressed and let go, as the key captures receive it.
void press_f5(HotkeysFeature& hotkeys, input_model::TakerResult (HotkeysFeature::*capture)(const kemu::platform::InputEvent&)) {
    kemu::platform::input::Key key;
    key.code = kemu::platform::Key::F5;
    key.pressed = true;
    (hotkeys.*capture)(kemu::platform::InputEvent{key});
    key.pressed = false;
    (hotkeys.*capture)(kemu::platform::InputEvent{key});
}

}  // namespace

void HotkeysFeature::window_roots(std::vector<RootOpening>& roots) {
    const std::string assign(kAssignRoot);
    roots.push_back({assign, "cell", false, [this] { open_action_text_assign_on(0, 1); }});
    const auto line = [this](hotkey_model::HotkeyAction action) {
        return [this, action] {
            state.hotkeys.lines.push_back({{1, 0, 0, kemu::platform::Key::F9}, action});
            open_hotkey_assign(state.hotkeys.lines.size() - 1);
        };
    };
    roots.push_back({assign, "say line", false, line(hotkey_model::Say{"exura", true})});
    roots.push_back({assign, "item line", false, line(hotkey_model::Item{2874, 1, hotkey_model::ItemUseMode::OnSelf})});

    const auto add_key = [this] {
        if (!core.feature<options::OptionsFeature>().window.open) core.features.apply(ui_bridge::UiMsg{options::ToggleOptions{}});
        options::OptionsMsg add;
        add.kind = options::OptionsMsg::Kind::AddHotkey;
        core.features.apply(ui_bridge::UiMsg{add});
    };
    roots.push_back({std::string(kAddKeyRoot), "", false, add_key});
    roots.push_back({std::string(kAddKeyRoot), "key in use", false, [this, add_key] {
                         add_key();
                         press_f5(*this, &HotkeysFeature::hotkey_add_capture_keys);
                     }});
    roots.push_back({std::string(kSlotKeyRoot), "", false, [this] { open_cell_key_capture(0, 1); }});
    roots.push_back({std::string(kSlotKeyRoot), "key in use", false, [this] {
                         open_cell_key_capture(0, 1);
                         press_f5(*this, &HotkeysFeature::action_key_capture_input);
                     }});
    roots.push_back({std::string(kActionBarsRoot), "", false, [this] {
                         core.settings.action_bars_bottom = 3;
                         core.settings.action_bars_left = 3;
                         core.settings.action_bars_right = 3;
                     }});
}

}  // namespace vandel::app::hotkeys
