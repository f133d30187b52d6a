/*
 * Matches a key press to a Ctrl shortcut, checks that no window or feature blocks it and fires it,
 * and holds the steps for displays, full screen and map zoom. Steps that change settings save them
 * at once, while zoom changes only the scene. Releases of held keys are handled elsewhere, in the
 * event bookkeeping.
 */
#include "client/app/input/ctrl_shortcuts.hpp"

#include <algorithm>
#include <variant>

#include "client/app/client_app.hpp"
#include "client/input_model/shortcuts.hpp"

namespace vandel::app::input {

using input_model::TakerResult;
using input_model::shortcuts::CtrlShortcut;

void toggle_displays(settings::Settings& s) {
    if (s.show_names && s.show_health_bars && s.display_mana) {
        s.show_names = false;
    } else if (s.show_health_bars) {
        // Also reached with names and bars on but mana off: that mix drops both bars and lands on
        // names only.
        s.show_health_bars = false;
        s.display_mana = false;
    } else if (s.show_names) {
        s.show_health_bars = true;
        s.display_mana = true;
    } else {
        s.show_names = true;
    }
}

TakerResult ctrl_shortcut_keys(ClientApp& app, const kemu::platform::InputEvent& event) {
    const auto* pressed = std::get_if<kemu::platform::input::Key>(&event);
    if (!pressed || !pressed->pressed) return TakerResult::NotTaken;
    const auto& key = *pressed;
    const auto shortcut = input_model::shortcuts::shortcut_for(app.settings.shortcut_overrides, key.code, key.modifiers);
    if (!shortcut) return TakerResult::NotTaken;
    // The full map's own shortcut still works while the full map is the open window.
    const auto exempt = *shortcut == CtrlShortcut::FullMap ? std::optional{ToggleId::FullMap} : std::nullopt;
    // Tested before the key enters held_keys, so a press refused here is not recorded by this
    // step, and the next one can still count as a first press.
    if (app.modal_open_except(exempt) || app.features.holds_ctrl_shortcuts()) return TakerResult::NotTaken;
    // A repeat of a one-shot shortcut's held key is swallowed.
    const bool repeat = !app.held_keys.insert(key.code).second;
    app.ctrl_shortcuts.fire(*shortcut, repeat);
    return TakerResult::Taken;
}

void log_out(ClientApp& app) { app.safe_logout(); }

void cycle_displays(ClientApp& app) {
    toggle_displays(app.settings);
    app.save_settings();
}

void toggle_fullscreen(ClientApp& app) {
    app.settings.fullscreen = !app.settings.fullscreen;
    app.save_settings();
}

void clear_map_texts(ClientApp& app) { app.clear_map_texts(); }

void zoom_in(ClientApp& app) {
    auto& zoom = app.scene.map_zoom_level;
    zoom = std::min<std::uint32_t>(zoom + 1, 3);
}

void zoom_out(ClientApp& app) {
    auto& zoom = app.scene.map_zoom_level;
    // Testing for 0 first keeps the subtraction from wrapping below the lowest level.
    zoom = zoom == 0 ? 0 : zoom - 1;
}

}  // namespace vandel::app::input
