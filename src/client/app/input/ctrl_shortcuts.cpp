#include "client/app/input/ctrl_shortcuts.hpp"

#include <algorithm>
#include <variant>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/input_model/shortcuts.hpp"

namespace vandel::app::input {

using input_model::TakerResult;
using input_model::shortcuts::CtrlShortcut;

void toggle_displays(settings::Settings& s) {
    if (s.show_names && s.show_health_bars && s.display_mana) {
        s.show_names = false;
    } else if (s.show_health_bars) {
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
    if (app.modal_open_except(exempt) || app.feature<chat::ChatFeature>().chat_line_open()) return TakerResult::NotTaken;
    // Logging out, the character list and the zoom act on every press, the platform's repeats included.
    const bool repeats = *shortcut == CtrlShortcut::Logout || *shortcut == CtrlShortcut::CharacterList ||
                         *shortcut == CtrlShortcut::FightMode || *shortcut == CtrlShortcut::ChaseMode ||
                         *shortcut == CtrlShortcut::BugReport || *shortcut == CtrlShortcut::ZoomIn ||
                         *shortcut == CtrlShortcut::ZoomOut;
    if (*shortcut == CtrlShortcut::BugReport) {
        app.feature<reports::ReportsFeature>().open_bug();
        return TakerResult::Taken;
    }
    const bool repeat = !app.held_keys.insert(key.code).second;
    if (repeat && !repeats) return TakerResult::Taken;
    auto& zoom = app.scene.map_zoom_level;
    switch (*shortcut) {
        case CtrlShortcut::Logout: app.safe_logout(); break;
        case CtrlShortcut::CharacterList: app.open_char_window(); break;
        case CtrlShortcut::FightMode: app.cycle_fight_mode(); break;
        case CtrlShortcut::ChaseMode: app.toggle_chase_mode(); break;
        case CtrlShortcut::BattleList: app.apply_topmenu_toggle(ToggleId::Battle); break;
        case CtrlShortcut::VipList: app.apply_topmenu_toggle(ToggleId::Vip); break;
        case CtrlShortcut::Minimap: app.apply_topmenu_toggle(ToggleId::MapView); break;
        case CtrlShortcut::FullMap: app.apply_topmenu_toggle(ToggleId::FullMap); break;
        case CtrlShortcut::Displays:
            toggle_displays(app.settings);
            app.save_settings();
            break;
        case CtrlShortcut::TopMenu:
            app.feature<hud_frame::HudFrameFeature>().toggle_top_menu();
            app.sync_hud_roots();
            break;
        case CtrlShortcut::Fullscreen:
            app.settings.fullscreen = !app.settings.fullscreen;
            app.save_settings();
            break;
        case CtrlShortcut::ClearTexts: app.clear_map_texts(); break;
        case CtrlShortcut::ChannelList: app.open_channel_picker(); break;
        case CtrlShortcut::ZoomIn: zoom = std::min<std::uint32_t>(zoom + 1, 3); break;
        case CtrlShortcut::ZoomOut: zoom = zoom == 0 ? 0 : zoom - 1; break;
        case CtrlShortcut::HelpChannel:
            if (app.net) app.net->send(net::cmd::OpenChannel{7});
            break;
        default: break;
    }
    return TakerResult::Taken;
}

}  // namespace vandel::app::input
