// The UI host: the tree's slot, the per-frame UI pass, input offered to the tree and painting. Everything
// here runs on the UI thread; the slot's InUse state is the guard against re-entrance.

#include "client/ui_bridge/host.hpp"

#include <algorithm>
#include <any>

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/ui_host/host_steps.hpp"
#include "client/app/ui_host/hud_sync.hpp"
#include "client/chrome/item_sprites.hpp"
#include "client/chrome/torch.hpp"
#include "graphics/renderer.hpp"
#include "ui/dnd.hpp"
#include "ui/paint.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/tokens.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {

namespace {

using State = ui_bridge::UiSlot::State;
using kemu::ui::tree::Ui;

// Ctrl+V alone: the key the focused field pastes with.
bool is_paste_key(const kemu::platform::InputEvent& event) {
    const auto* key = std::get_if<kemu::platform::input::Key>(&event);
    return key && key->pressed && key->code == kemu::platform::Key::V && key->modifiers.ctrl &&
           !key->modifiers.shift && !key->modifiers.alt;
}

float text_zoom_for(std::uint8_t ui_scale) { return ui_scale == 0 ? 1.0f : ui_scale == 1 ? 1.25f : 1.5f; }

// The tree's remembered positions differ from what the settings hold.
bool positions_moved(const Ui& tree, const settings::Settings& settings) {
    return tree.remembered_positions() != settings::tree_positions(settings);
}

}  // namespace

void ClientApp::frame_ui(kemu::base::SteadyTime now) {
    // 1. The roots the screen and state want; the first call of the run makes the tree.
    sync_login_roots();
    sync_hud_roots();
    if (ui.state != State::Ready) return;

    // 2. Text zoom, viewport and the map area the roots anchor to.
    kemu::ui::scale::set_text_zoom(text_zoom_for(settings.ui_scale));
    // The renderer's surface; without one the window's size, as the HUD and the dock take it.
    const auto [vw, vh] = renderer ? std::pair{static_cast<float>(renderer->width()), static_cast<float>(renderer->height())}
                                   : window_size();
    const kemu::graphics::Rect viewport{0, 0, vw, vh};
    // Centred roots prefer the map while a world is drawn, the whole window otherwise (a reconnect's banner
    // over the login backdrop stands at the middle of the window, not at its left edge).
    const kemu::graphics::Rect map_area = in_world ? hud(vw, vh).map : viewport;

    // 3. The text the features lay out themselves (the console's lines), with the tree's text metrics.
    features.lay_out({ui.tree->metrics, vw, vh, screen == Screen::InGame});

    // 4. First tree run: the widgets tick; their messages are applied once the tree is back in its slot.
    std::vector<kemu::ui::Msg> produced;
    with_ui([&](ClientApp&, Ui& tree) { produced = tree.tick(now); });
    for (auto& msg : produced) {
        if (auto* ui_msg = std::any_cast<ui_bridge::UiMsg>(&msg)) apply_ui_message(std::move(*ui_msg));
    }

    // 5. Roots those messages opened or closed follow at once.
    sync_hud_roots();

    // 6. Second tree run: bind every root and lay out what changed.
    with_ui([&](ClientApp& app, Ui& tree) {
        if (tree.scale != 1.0f) tree.scale = 1.0f;
        if (!(tree.viewport == viewport) || !(tree.center_area == map_area)) {
            tree.viewport = viewport;
            tree.center_area = map_area;
            tree.relayout = true;
        }
        tree.frame(kemu::ui::AppRef(std::as_const(app)), now);
    });
    // 7. The side panels' row rectangles, as just laid out, for the mouse routing.
    refresh_panel_hits();
}

ui_bridge::UiAnswer ClientApp::ui_input(const kemu::platform::InputEvent& event, kemu::ui::input::BandRange bands) {
    using ui_bridge::UiAnswer;
    if (ui.state != State::Ready) return UiAnswer::Ignored;
    const auto now = clock.now();

    // 1. Ctrl+V into a focused field: the clipboard is read here, once, and handed to the tree.
    // 2. The tree routes the event.
    kemu::ui::input::Outcome outcome;
    with_ui([&](ClientApp& app, Ui& tree) {
        if (is_paste_key(event) && tree.focused_in(bands)) tree.input_state.paste = app.clipboard_text();
        outcome = tree.input(event, kemu::ui::AppRef(std::as_const(app)), bands, now);
    });
    if (const auto* moved = std::get_if<kemu::platform::input::MouseMoved>(&event)) pointer = {moved->x, moved->y};

    // 3. What a widget copied goes to the clipboard; its messages are applied in order.
    if (outcome.copy) copy_to_clipboard(*outcome.copy);
    for (auto& msg : outcome.msgs) {
        if (auto* ui_msg = std::any_cast<ui_bridge::UiMsg>(&msg)) apply_ui_message(std::move(*ui_msg));
    }
    // 4. What follows the event in the declared order (app/features.cpp): the action-bar cell under a drag, a
    //    docked panel the tree carries, the top menu's overflow menu; a quit chosen during this event ends the
    //    run there, whatever the tree did with the event; else a release saves what a slider or a window drag
    //    changed.
    if (after_ui_input.run(event)) return UiAnswer::Quit;
    return outcome.consumed ? UiAnswer::Consumed : UiAnswer::Ignored;
}

void ClientApp::render_ui(kemu::base::SteadyTime now) {
    frame_ui(now);
    if (!renderer) return;
    // Item pictures need both the type table and the sprite store; without either no item is drawn.
    chrome::ItemPainter painter(things.get(), sprites.get(), torch_value(now));
    with_ui([&](ClientApp& app, Ui& tree) { tree.paint(*app.renderer, painter.get()); });
}

}  // namespace vandel

namespace vandel::app::ui_host {

void sync_hud_own_roots(ClientApp& app) {
    // The top menu, the dock's panel roots and its own root, the console (app/features.cpp); outside the game
    // world their keys are absent and they close.
    if (app.screen == Screen::InGame || app.ui.state == State::Ready) {
        app.with_ui([](ClientApp& app, Ui& tree) { app.hud_root_steps.run(tree); });
    }
}

}  // namespace vandel::app::ui_host

namespace vandel {

void app::ui_host::drop_tooltip_off_game(ClientApp& app, Ui& tree) {
    // The band sets the tooltip on each frame that draws the world; a reconnect keeps the game screen but draws
    // the login backdrop, where the last square's tooltip has nothing left to belong to.
    if (app.screen != Screen::InGame || !app.in_world) {
        tree.host_tooltip.reset();
        tree.host_tooltip_lead = false;
    }
}

bool app::ui_host::quit_chosen(ClientApp& app, const kemu::platform::InputEvent&) {
    if (!app.quit_requested) return false;
    app.quit_requested = false;
    return true;
}

bool app::ui_host::save_moved_windows(ClientApp& app, const kemu::platform::InputEvent& event) {
    const auto* button = std::get_if<kemu::platform::input::MouseButton>(&event);
    if (button && !button->pressed && app.ui.state == State::Ready && positions_moved(*app.ui.tree, app.settings)) {
        app.save_settings();
    }
    return false;
}

}  // namespace vandel

namespace vandel::app {

std::uint32_t Core::torch_value(kemu::base::SteadyTime now) const {
    if (game == nullptr || !game->belongings->torch_color) return chrome::torch_none;
    return chrome::torch_flame(*game->belongings->torch_color,
                                            std::chrono::duration<double>(now.time_since_epoch()).count());
}

}  // namespace vandel::app

namespace vandel {

void ClientApp::sync_hud_roots() {
    app::ui_host::sync_hud_own_roots(*this);
    // The window roots, in or out of the game world.
    features.sync_roots({});
}

}  // namespace vandel
