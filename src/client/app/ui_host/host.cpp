// The UI host: the tree's slot, the per-frame UI pass, input offered to the tree and painting. Everything
// here runs on the UI thread; the slot's InUse state is the guard against re-entrance.

#include "client/app/chat/chat_feature.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/ui_host/host.hpp"

#include <algorithm>
#include <any>

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/ui_host/hud_sync.hpp"
#include "client/windows/containers/torch.hpp"
#include "client/windows/item_sprites.hpp"
#include "graphics/renderer.hpp"
#include "ui/dnd.hpp"
#include "ui/paint.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/tokens.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace {

using State = ui_host::UiSlot::State;
using kemu::ui::tree::Ui;

constexpr float default_viewport_w = 1280.0f, default_viewport_h = 720.0f;

// Ctrl+V alone: the key the focused field pastes with.
bool is_paste_key(const kemu::platform::InputEvent& event) {
    const auto* key = std::get_if<kemu::platform::input::Key>(&event);
    return key && key->pressed && key->code == kemu::platform::Key::V && key->modifiers.ctrl &&
           !key->modifiers.shift && !key->modifiers.alt;
}

float text_zoom_for(std::uint8_t ui_scale) { return ui_scale == 0 ? 1.0f : ui_scale == 1 ? 1.25f : 1.5f; }

// The tree's remembered positions differ from what the settings hold.
bool positions_moved(const Ui& tree, const settings::Settings& settings) {
    return tree.remembered_positions() != ui_host::window_positions(settings);
}

}  // namespace

void ClientApp::frame_ui(kemu::base::SteadyTime now) {
    // 1. The roots the screen and state want; the first call of the run makes the tree.
    sync_login_roots();
    sync_hud_roots();
    if (ui.state != State::Ready) return;

    // 2. Text zoom, viewport and the map area the roots anchor to.
    kemu::ui::scale::set_text_zoom(text_zoom_for(settings.ui_scale));
    const float vw = renderer ? static_cast<float>(renderer->width()) : default_viewport_w;
    const float vh = renderer ? static_cast<float>(renderer->height()) : default_viewport_h;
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
        if (auto* ui_msg = std::any_cast<ui_host::UiMsg>(&msg)) apply_ui_message(std::move(*ui_msg));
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

ui_host::UiAnswer ClientApp::ui_input(const kemu::platform::InputEvent& event, kemu::ui::input::BandRange bands) {
    using ui_host::UiAnswer;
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
        if (auto* ui_msg = std::any_cast<ui_host::UiMsg>(&msg)) apply_ui_message(std::move(*ui_msg));
    }
    // The action-bar cell under a drag follows this event, not the next frame: a release that comes before
    // any frame drops on the cell the pointer is over now.
    refresh_action_drop();

    // 4. A docked panel the tree carries follows the pointer: its floating place is the pointer less where it
    //    was taken.
    if (const auto* moved = std::get_if<kemu::platform::input::MouseMoved>(&event);
        moved && feature<app::dock::DockFeature>().dock.drag && ui.state == State::Ready) {
        const auto& drag = ui.tree->input_state.drag;
        const auto* carry = drag ? std::get_if<kemu::ui::dnd::Drag::Carry>(&drag->value) : nullptr;
        if (carry && std::holds_alternative<kemu::ui::dnd::Payload::DockPanel>(carry->payload.value)) {
            feature<app::dock::DockFeature>().dock_left_move(moved->x, moved->y);
        }
    }

    // 5. The top menu's overflow menu.
    feature<app::hud_frame::HudFrameFeature>().more_menu_open =
        ui.state == State::Ready && ui.tree->is_open("hud/topmenu/more_menu");

    // 6. A quit chosen during this event ends the run, whatever the tree did with the event.
    if (quit_requested) {
        quit_requested = false;
        return UiAnswer::Quit;
    }

    // 7. A release ends slider and window drags: their settings are saved now, once.
    if (const auto* button = std::get_if<kemu::platform::input::MouseButton>(&event); button && !button->pressed) {
        if (button->button.kind == kemu::platform::MouseButton::Kind::Left &&
            feature<app::options::OptionsFeature>().pending_slider_save) {
            feature<app::options::OptionsFeature>().pending_slider_save.reset();
            save_settings();
        }
        if (ui.state == State::Ready && positions_moved(*ui.tree, settings)) save_settings();
    }
    return outcome.consumed ? UiAnswer::Consumed : UiAnswer::Ignored;
}

void ClientApp::render_ui(kemu::base::SteadyTime now) {
    frame_ui(now);
    if (!renderer) return;
    // Item pictures need both the type table and the sprite store; without either no item is drawn.
    windows::ItemPainter painter(things.get(), sprites.get(),
                                 feature<app::containers::ContainersFeature>().torch_value(now));
    with_ui([&](ClientApp& app, Ui& tree) { tree.paint(*app.renderer, painter.get()); });
}

void app::ui_host::sync_hud_own_roots(ClientApp& app) {
    // The dock's panel roots and its own root; outside the game world their keys are absent and they close, and
    // the tooltip the game screen's band put up goes with them.
    if (app.screen == Screen::InGame || app.ui.state == State::Ready) {
        app.with_ui([](ClientApp& app, Ui& tree) {
            app.feature<app::hud_frame::HudFrameFeature>().sync_topmenu_root(tree);
            app.sync_panel_roots(tree);
            app.feature<app::dock::DockFeature>().sync_dock_root(tree);
            app.feature<app::chat::ChatFeature>().sync_chat_root(tree);
            if (app.screen != Screen::InGame) {
                tree.host_tooltip.reset();
                tree.host_tooltip_lead = false;
            }
        });
    }
}

void ClientApp::sync_hud_roots() {
    app::ui_host::sync_hud_own_roots(*this);
    // The window roots, in or out of the game world.
    features.sync_roots({});
}

}  // namespace vandel
