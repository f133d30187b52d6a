// The application's answer to every redraw: its main tick. Runs on the UI thread.
// The redraw is the record's own step, not the core's: its numbered steps are one fixed order through the core
// and a few features, written once here, so it asks those features by their type where the core's folders go
// through the host's hooks and lists.

#include <spdlog/spdlog.h>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/login/login_backdrop.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/update_gate/update_gate.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "client/chrome/chrome.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/persist/paths.hpp"
#include "client/ui_bridge/host.hpp"
#include "graphics/renderer.hpp"
#include "platform/window.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {

void ClientApp::redraw() {
    const auto now = clock.now();

    // 1. A chosen graphics API that has drawn long enough is trusted: the marker goes.
    if (marker_countdown.count) app::tick_marker(marker_countdown, persist::config_dir());

    // 2. Live display options.
    if (renderer) {
        renderer->smooth_map = settings.smooth;
        const auto hd = settings.hd_mode == 1   ? kemu::graphics::hd::HdMode::Xbr
                        : settings.hd_mode == 2 ? kemu::graphics::hd::HdMode::Omni
                                                : kemu::graphics::hd::HdMode::Off;
        if (renderer->hd_mode != hd) {
            renderer->hd_mode = hd;
            spdlog::debug("HD mode hd={}", static_cast<int>(hd));
        }
    }

    // 3. The measured frame rate, for the HUD.
    frame_loop.frame_rate.tick(now);

    // 4. The window title names the character while the game screen shows: not the character list opened over
    //    the world.
    if (window) {
        auto title = app::window_title(character ? std::optional(character->character) : std::nullopt,
                                       screen == Screen::InGame);
        if (frame_loop.title != title) {
            window->set_title(title);
            frame_loop.title = std::move(title);
        }
    }

    // 5. The login screens: a waiting list whose time has come is retried, and the list shows its selection.
    // In the world, an auto-walk whose re-plan time has come is routed again, and the features keep up (the
    // quest tracker's pace).
    // On the login form the site is asked for its published version every five minutes; its answer is taken
    // without waiting.
    if (screen == Screen::Login) {
        start_update_check_with([](const std::string& site) { return app::update_gate::fetch_latest(site); });
        poll_update_check();
    }
    if (screen != Screen::InGame) {
        feature<app::charlist::CharListFeature>().tick_waiting_list();
        feature<app::charlist::CharListFeature>().keep_selection_visible();
    } else {
        feature<app::walk::WalkFeature>().replan_autowalk(now);
        features.upkeep(now);
    }

    // 6. In the game world a walking key's step goes when the walk lock allows it.
    if (screen == Screen::InGame && in_world) feature<app::walk::WalkFeature>().walk_by_keys(now);
    // Delayed say lines whose time has come go out; a held hotkey fires again at its deadline.
    feature<app::hotkeys::HotkeysFeature>().tick_hotkeys(now);

    // 7. The game world, and the character list over a live session, draw the world; the HUD bars of the
    //    login screens use the progress-bar frame too. While a reconnect runs the game screen has no world
    //    to draw: it shows the login backdrop and the interface over it (the reconnect banner) below.
    if (in_world && (screen == Screen::InGame || screen == Screen::CharSelect)) {
        build_frame(now);
    } else {
        chrome::set_progressbar_art(feature<app::minimap::MinimapFeature>().mark_icons.progressbar);
    }

    // 8. The minimap goes to its saver at most once a minute.
    feature<app::minimap::MinimapFeature>().hand_off_minimap(false);

    // 9. The login screens' interface over their backdrop (in the game world the frame build runs the UI).
    if (renderer && !in_world) app::login::build_login_backdrop(*renderer);
    if (screen != Screen::InGame || !in_world) render_ui(now);

    // 10. Render and present; a failed frame is retried by the next one.
    if (!renderer) return;

    // The map view: in the game world the map takes a whole number of squares of at least 8 pixels, centred
    // in the HUD's map area; the renderer composes and upscales it there.
    renderer->map_view.reset();
    if (screen == Screen::InGame && in_world) {
        const auto [width, height] = window_size();
        const auto layout = hud(width, height);
        if (layout.map.w > 0 && layout.map.h > 0) {
            const auto geometry = frame::view_geometry(layout.map, scene.map_zoom_level);
            renderer->map_view = kemu::graphics::MapView{geometry.view, geometry.tile};
        }
    }
    std::optional<kemu::base::SteadyTime> handed_over;
    if (auto rendered = renderer->render([&] { handed_over = clock.now(); }); !rendered) {
        const auto text = kemu::graphics::to_string(rendered.error());
        if (frame_loop.reported_render_errors.insert(text).second) spdlog::warn("render error: {}", text);
        return;
    }
    // 11. What this frame showed for the first time counts as seen from the moment it was handed over to the
    //     screen: a press stamped later may have been aimed at it, though this thread may learn only much later
    //     that the frame went out.
    if (ui.state == ui_bridge::UiSlot::State::Ready) ui.tree->presented(handed_over.value_or(clock.now()));
}

std::optional<std::chrono::nanoseconds> ClientApp::frame_budget() { return app::frame_budget_for(settings.fps_limit); }

}  // namespace vandel
