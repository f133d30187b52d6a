// The Options window's keys while it is the window the keyboard serves: the defaults question, the capture
// of a Ctrl shortcut's new combination, the capture of a hotkey line's key, and Escape. UI thread.

#include <fmt/format.h>

#include <variant>

#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/hotkey_model/key_combo.hpp"
#include "client/input_model/shortcuts.hpp"

namespace vandel::app::options {

using input_model::TakerResult;
namespace in = kemu::platform::input;
using kemu::platform::Key;

namespace {
constexpr std::uint8_t kNoCapture = 255;
}

TakerResult OptionsFeature::options_keys(const kemu::platform::InputEvent& event) {
    auto& hotkeys = core.feature<app::hotkeys::HotkeysFeature>();
    if (!window.open || hotkeys.windows.assign_open || core.feature<app::item_selector::ItemSelectorFeature>().open()) {
        return TakerResult::NotTaken;
    }
    auto& page = hotkey_page;
    const auto* key = std::get_if<in::Key>(&event);
    // The question to reset the keys in use holds every key and typed character; pointer events reach it.
    if (page.defaults_confirm) {
        if (key && key->pressed && key->code == Key::Escape) page.defaults_confirm = false;
        return key || std::holds_alternative<in::Text>(event) ? TakerResult::Taken : TakerResult::NotTaken;
    }
    if (!key) return TakerResult::NotTaken;
    if (key->pressed) {
        if (page.usage_capture != kNoCapture) {
            capture_shortcut_key(key->code, key->modifiers);
        } else if (page.rebinding) {
            if (key->code == Key::Escape || key->code == Key::Backspace) {
                page.rebinding.reset();
            } else if (hotkey_model::key_name(key->code)) {
                hotkeys.rebind_hotkey(*page.rebinding, key->code, key->modifiers);
            }
        } else if (key->code == Key::Escape) {
            close_options();
        }
    }
    // The window keeps every other key from the world.
    return TakerResult::Taken;
}

void OptionsFeature::capture_shortcut_key(Key code, kemu::platform::Modifiers modifiers) {
    using input_model::shortcuts::CtrlShortcut;
    auto& page = hotkey_page;
    const auto shortcut = static_cast<CtrlShortcut>(page.usage_capture);
    const auto end_capture = [&] {
        page.usage_capture = kNoCapture;
        page.rebind_error.reset();
    };
    if (code == Key::Escape || code == Key::Backspace) return end_capture();
    if (!hotkey_model::key_name(code)) return;
    const hotkey_model::KeyCombo combo{std::uint8_t(modifiers.ctrl), std::uint8_t(modifiers.shift), std::uint8_t(modifiers.alt), code};
    auto& overrides = core.settings.shortcut_overrides;
    if (const auto it = overrides.find(shortcut); it != overrides.end() && it->second == combo) return end_capture();

    // Without its own entry the shortcut's default may be what was pressed: the default comes back.
    auto previous = overrides;
    overrides.erase(shortcut);
    if (input_model::shortcuts::shortcut_for(overrides, code, modifiers) == shortcut) {
        core.save_settings();
        return end_capture();
    }
    // The shortcut's current combination does not count against it while the check runs.
    const auto check = core.feature<app::hotkeys::HotkeysFeature>().check_combo(combo, std::nullopt, std::nullopt, std::nullopt);
    if (std::holds_alternative<app::hotkeys::Free>(check)) {
        overrides[shortcut] = combo;
        core.save_settings();
        return end_capture();
    }
    overrides = std::move(previous);
    if (const auto* refused = std::get_if<app::hotkeys::Refused>(&check)) {
        page.rebind_error = refused->text;
    } else {
        // A cell's key is never taken over by a shortcut.
        page.rebind_error = fmt::format("{} is used by an action bar slot.", hotkey_model::combo_label(combo));
    }
}

}  // namespace vandel::app::options
