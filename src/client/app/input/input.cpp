// Input events from the platform layer. Every event first passes a fixed bookkeeping step, then is offered
// to the takers of the current screen in a fixed order; the first that takes it ends the routing. The order
// is also the priority between windows open together. In the game world every key release and pointer
// release still reaches the key-to-action mapper, even when an earlier taker took it, so no key stays held
// and no button pressed; on the login screens a key release never reaches it.
//
// The numbered steps below are that order; every taker in it is in place, the cyclopedia's spell drag (armed
// by a press on its spell list, ended by the next left release) included.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/cyclopedia/spells/archive.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/input/field_keys.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/minimap/fullmap_window.hpp"
#include "client/app/minimap/map_view_input.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/ui_host/hud_sync.hpp"
#include "client/windows/context_menu/menu_window.hpp"
#include "graphics/renderer.hpp"
#include "ui/layout.hpp"
#include "ui/tree.hpp"

namespace vandel {

using input::TakerResult;
namespace in = kemu::platform::input;
namespace action = kemu::input::action;
using kemu::platform::Key;
using kemu::ui::input::BandRange;

// The UI bands the routing offers events to: the windows, dialogs and menus (the modal band and the overlay
// with them), and the docked panels' base band.
constexpr BandRange window_bands{kemu::graphics::Layer::window(1), kemu::graphics::Layer::top()};
constexpr BandRange base_band{kemu::graphics::Layer::base0(), kemu::graphics::Layer::base0()};

namespace {

bool is_key_release(const kemu::platform::InputEvent& event) {
    const auto* key = std::get_if<in::Key>(&event);
    return key && !key->pressed;
}

const in::Key* key_press(const kemu::platform::InputEvent& event) {
    const auto* key = std::get_if<in::Key>(&event);
    return key && key->pressed ? key : nullptr;
}

bool types_character(Key key) {
    const auto k = static_cast<int>(key);
    return k <= static_cast<int>(Key::Digit9) ||
           (k >= static_cast<int>(Key::Numpad0) && k <= static_cast<int>(Key::Numpad9)) || key == Key::Space ||
           key == Key::Equal || key == Key::Minus;
}

std::string debug_form(const kemu::platform::InputEvent& event) {
    return std::visit(
        [](const auto& e) -> std::string {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, in::Key>) {
                // A key that types a character is not named: the log never learns what was typed.
                return fmt::format("Key({}, pressed={})",
                                   types_character(e.code) ? "character" : kemu::platform::key_text(e.code), e.pressed);
            } else if constexpr (std::is_same_v<E, in::MouseMoved>) {
                return fmt::format("MouseMoved({}, {})", e.x, e.y);
            } else if constexpr (std::is_same_v<E, in::MouseButton>) {
                return fmt::format("MouseButton({}, pressed={})", static_cast<int>(e.button.kind), e.pressed);
            } else if constexpr (std::is_same_v<E, in::MouseWheel>) {
                return fmt::format("MouseWheel({}, {})", e.dx, e.dy);
            } else if constexpr (std::is_same_v<E, in::Text>) {
                return "Text";  // never the character: it may belong to a private message
            } else if constexpr (std::is_same_v<E, in::FocusLost>) {
                return "FocusLost";
            } else {
                return "CloseRequested";
            }
        },
        event);
}

// The kinds of side panel the HUD pass draws itself rather than the UI (trade, the two trackers): where one
// floats, the UI's docked panels beneath it must not take the pointer.
bool drawn_by_hud(std::uint64_t panel) {
    return panel == dock::trade_panel || panel == dock::quest_tracker_panel || panel == dock::bestiary_tracker_panel;
}

// Whether a pointer event at (x, y) must pass the UI's base band by: something that takes the pointer stands
// over the docked panels there, or a window, menu or crosshair owns the pointer everywhere.
bool base_band_covered_at(const ClientApp& app, float x, float y) {
    using app::containers::contains;
    // A fill the modal band queued this frame (left and top edges in, inside its clip too).
    if (app.renderer) {
        const auto within = [&](const kemu::graphics::Rect& r) { return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h; };
        if (std::ranges::any_of(app.renderer->queued_modal_fills(), [&](const kemu::graphics::FillEntry& fill) {
                return within(fill.area) && (!fill.clip || within(*fill.clip));
            })) {
            return true;
        }
    }
    if (app.modal_open_except(255) || app.feature<app::context_menu::ContextMenuFeature>().menu ||
        app.feature<app::map_pick::MapPickFeature>().crosshair.kind != app::map_pick::crosshair_none ||
        app.feature<app::hotkeys::HotkeysFeature>().windows.select_pick) {
        return true;
    }
    // The top-most container window under the pointer, where its root is not laid out.
    if (const auto* window =
            app::containers::topmost_window_at(app.feature<app::containers::ContainersFeature>().windows, x, y)) {
        if (!app.ui_rect_holds(fmt::format("hud/containers/{}/window", window->container_id), x, y)) return true;
    } else {
        // A floating panel the HUD draws.
        for (const auto& item : app.feature<app::dock::DockFeature>().dock.items) {
            if (!item.floating || item.kind.is_container() || !drawn_by_hud(item.kind.number)) continue;
            if (!app.dock_kind_visible(item.kind)) continue;
            if (const auto f = app.dock_item_frame(item.kind); f && contains(f->frame, x, y)) return true;
        }
    }
    // A feature's window that stands over the docked panels.
    return app.features.covers_docked_panels(x, y);
}

}  // namespace

bool ClientApp::input(const kemu::platform::InputEvent& event) {
    const auto* button = std::get_if<in::MouseButton>(&event);
    routing.event_at = button ? button->at : std::nullopt;
    const bool end = route_input(event);
    routing.event_at.reset();
    return end;
}


bool ClientApp::route_input(const kemu::platform::InputEvent& event) {
    const auto now = clock.now();

    // 1. Bookkeeping for every event, before any taker; a move also refreshes the cursor. (The held hotkey's
    //    repeat and the trackers' press join here with the hotkeys and the trackers.)
    if (const auto* key = std::get_if<in::Key>(&event); key && !key->pressed) {
        held_keys.erase(key->code);
        if (key->code == Key::Space) routing.space_press_at.reset();
        feature<app::hotkeys::HotkeysFeature>().hotkey_key_release(key->code);
    } else if (const auto* moved = std::get_if<in::MouseMoved>(&event)) {
        const auto& last = routing.last_move;
        if (!last || std::abs(moved->x - last->second.x) > 2.0f || std::abs(moved->y - last->second.y) > 2.0f) {
            routing.last_move = std::pair{now, input::PointerPos{moved->x, moved->y}};
        }
        routing.pointer_pos = {moved->x, moved->y};
        pointer = {moved->x, moved->y};
        update_hover_cursor();
    } else if (const auto* button = std::get_if<in::MouseButton>(&event)) {
        if (button->button.kind == kemu::platform::MouseButton::Kind::Left) routing.left_held = button->pressed;
        routing.button_modifiers = button->modifiers;
    } else if (std::holds_alternative<in::FocusLost>(event)) {
        routing.left_held = false;
        mapper.process(event);
        routing.base_press = false;
        held_keys.clear();
        cancel_drags();
    }

    // 2. The rest follows the screen as it is now; the login roots are brought up to date first, so that a
    //    click never lands on a stale root.
    const Screen noted = screen;
    sync_login_roots();
    if (noted == Screen::InGame) return static_cast<std::uint8_t>(route_in_game(event)) & 1;

    // 3. The login form and the character list.
    if (const auto r = route_to_ui_host(event, BandRange::all()); r != TakerResult::NotTaken) {
        return static_cast<std::uint8_t>(r) & 1;
    }
    // An entry dialog stands over the login screens and swallows their keys.
    if (!entry_modals_wanted().empty()) return false;
    if (noted == Screen::Login) {
        login_keys(event);
    } else {
        char_list_keys(event);
    }
    return false;
}

void ClientApp::login_keys(const kemu::platform::InputEvent& event) {
    auto& login = feature<app::login::LoginFeature>();
    if (const auto* text = std::get_if<in::Text>(&event)) {
        // Refuses what the focused field does not take (a seventh digit or a letter in the two-factor code)
        // and clears an inline error when the text changed.
        login.type_char(text->c);
        return;
    }
    const auto* key = key_press(event);
    if (!key) return;
    if (key->code == Key::Enter) {
        submit_login();
    } else if (key->code == Key::Tab) {
        // Account, password, two-factor code, and round again; each field keeps its caret and selection.
        login.form.focus = static_cast<std::uint8_t>((login.form.focus + 1) % 3);
    } else if (auto copied = login_field_key(key->code, key->modifiers)) {
        copy_to_clipboard(*copied);
    }
}

void ClientApp::char_list_keys(const kemu::platform::InputEvent& event) {
    auto& charlist = feature<app::charlist::CharListFeature>();
    const auto* key = key_press(event);
    if (!key) return;
    switch (key->code) {
        case Key::Up: charlist.selected = charlist.selected > 0 ? charlist.selected - 1 : 0; break;
        case Key::Down:
            if (charlist.selected + 1 < charlist.characters.size()) ++charlist.selected;
            break;
        case Key::Enter: play_selected(); break;
        case Key::Escape: char_list_escape(); break;
        default: break;
    }
}

input::TakerResult ClientApp::route_in_game(const kemu::platform::InputEvent& event) {
    auto& context_menu = feature<app::context_menu::ContextMenuFeature>();
    auto& dock = feature<app::dock::DockFeature>();
    auto& cyclopedia = feature<app::cyclopedia::CyclopediaFeature>();
    auto& chat = feature<app::chat::ChatFeature>();
    // A taker that takes a release hands it to the mapper too, so the key or button is not left held there.
    auto forward_release = [&](TakerResult r) {
        const auto* button = std::get_if<in::MouseButton>(&event);
        if (is_key_release(event) || std::holds_alternative<in::MouseMoved>(event) || (button && !button->pressed)) {
            mapper.process(event);
        }
        return r;
    };

    // 4.1 The HUD's roots follow the state as it is now, before anything is offered the event: what changed
    //     since the last frame is what the event meets. The window roots follow at 4.4, once for the event.
    app::ui_host::sync_hud_own_roots(*this);
    // 4.2 The features' key captures in their order: the action bars' and the hotkeys page's.
    if (const auto r = features.take_keys(event); r != TakerResult::NotTaken) return forward_release(r);
    // 4.3 The text field that has the keyboard (the market's offer and search fields, the shop's amount): what is
    //     typed into it and its editing keys, select all included, act on it before any window or the chat line.
    if (auto field = features.focused_field()) {
        const auto r = app::input::edit_field(*this, *field, event);
        if (r != TakerResult::NotTaken) return forward_release(r);
    }
    // 4.4 The window roots follow the state before the UI sees the event. Each window whose keys the modal
    //     keys serve lets keys and typed text pass (the text windows, the report composers and the server's
    //     dialog the wheel too), so their fixed order, not the window on top, decides which one takes them.
    const bool keyboard = std::holds_alternative<in::Key>(event) || std::holds_alternative<in::Text>(event);
    features.sync_roots({app::SyncPass::Kind::Event, keyboard, std::holds_alternative<in::MouseWheel>(event)});
    // 4.5 A right press on the open context menu closes it and goes no further. 4.6 A left press while the
    //     cyclopedia is open takes the keyboard from its search fields and notes its open pop-up menus; 4.7
    //     on a row of its spell list it arms the spell drag.
    if (const auto* button = std::get_if<in::MouseButton>(&event);
        context_menu.menu && button && button->pressed &&
        button->button.kind == kemu::platform::MouseButton::Kind::Right) {
        bool on_menu = false;
        with_ui([&](ClientApp& app, kemu::ui::tree::Ui& tree) {
            const auto r = tree.logical_rect(windows::context_menu::root_name);
            const auto [x, y] = app.routing.pointer_pos;
            on_menu = r && app::containers::contains(kemu::ui::layout::physical(*r, tree.scale), x, y);
        });
        if (on_menu) {
            context_menu.close_context_menu();
            return TakerResult::Taken;
        }
    }
    if (const auto* button = std::get_if<in::MouseButton>(&event);
        button && button->pressed && button->button.kind == kemu::platform::MouseButton::Kind::Left) {
        cyclopedia.cyclopedia_left_press();
    }
    if (const auto* button = std::get_if<in::MouseButton>(&event);
        button && button->button.kind != kemu::platform::MouseButton::Kind::Left) {
        routing.other_button_held = button->pressed;
        cyclopedia.ui.houses.secondary_button_held = button->pressed;
    } else if (std::holds_alternative<in::FocusLost>(event)) {
        routing.other_button_held = false;
        cyclopedia.ui.houses.secondary_button_held = false;
    }

    // 4.6 The context menu as it stands before the UI sees the event.
    const auto menu_before = context_menu.menu;

    // 4.8-4.10 The UI's window bands (every window, dialog and menu). After them a left release ends the
    //          spell carried from the cyclopedia's list. A left release elsewhere that the UI took closes a
    //          context menu it left as it was; a press over the top menu closes it too. An item the mouse
    //          routes carry passes over the action bars' cells to those routes, which drop it on the cell: the
    //          cells would take its moves and its release for themselves. A left press starts a gesture of its
    //          own: an item an earlier one carried, whose release a window took, is carried no more.
    const auto* left_button = std::get_if<in::MouseButton>(&event);
    if (left_button && left_button->button.kind != kemu::platform::MouseButton::Kind::Left) left_button = nullptr;
    if (left_button && left_button->pressed) item_drag.reset();
    const bool carried_over_bars =
        item_drag && !routing.base_press &&
        ((std::holds_alternative<in::MouseMoved>(event) && routing.left_held) || (left_button && !left_button->pressed)) &&
        feature<app::hotkeys::HotkeysFeature>().cell_under(routing.pointer_pos.x, routing.pointer_pos.y);
    const auto window_taken = carried_over_bars ? TakerResult::NotTaken : route_to_ui_host(event, window_bands);
    if (const auto* button = std::get_if<in::MouseButton>(&event);
        button && !button->pressed && button->button.kind == kemu::platform::MouseButton::Kind::Left) {
        app::cyclopedia::spells::drop_spell_drag(*this, routing.pointer_pos.x, routing.pointer_pos.y);
    }
    if (const auto r = window_taken; r != TakerResult::NotTaken) {
        if (cyclopedia.ui.open) refresh_cyclopedia_menus();
        const auto* button = std::get_if<in::MouseButton>(&event);
        const bool left = button && button->button.kind == kemu::platform::MouseButton::Kind::Left;
        if (left && !button->pressed) {
            routing.base_press = false;
            const auto& menu = context_menu.menu;
            if (menu && menu_before && menu->x == menu_before->x && menu->y == menu_before->y &&
                menu->rows == menu_before->rows) {
                context_menu.close_context_menu();
            }
        }
        if (button && button->pressed && context_menu.menu &&
            over_topmenu(routing.pointer_pos.x, routing.pointer_pos.y)) {
            context_menu.close_context_menu();
        }
        return forward_release(r);
    }

    // 4.11 The keys of open modal windows and dialogs.
    if (const auto r = modal_keys(event); r != TakerResult::NotTaken) return forward_release(r);

    // 4.12 Keys and text for the UI's base band (the docked panels).
    if (keyboard) {
        if (const auto r = route_to_ui_host(event, base_band); r != TakerResult::NotTaken) return forward_release(r);
        // A text field of the top window that shows its caret keeps even the keys it has no use for (arrows,
        // letters) from the world; their releases still reach the mapper. Nothing else that once had the
        // focus, and nothing without a caret to show it, holds keys back.
        if (ui.state == ui_host::UiSlot::State::Ready) {
            if (const auto focus = ui.tree->focused_in(window_bands)) {
                const auto kind = ui.tree->node(*focus).widget->kind();
                if (kind == "field" || kind == "text_area") return forward_release(TakerResult::Taken);
            }
        }
    }

    // 4.13 Pointer events and the base band. Nothing behind a modal window, a menu or a crosshair, and nothing
    //      under what stands over the docked panels at the pointer, is offered; the left press that the base
    //      band took owns the moves and the release that follow it.
    const bool pointer = std::holds_alternative<in::MouseMoved>(event) ||
                         std::holds_alternative<in::MouseButton>(event) || std::holds_alternative<in::MouseWheel>(event);
    if (pointer && !base_band_covered_at(*this, routing.pointer_pos.x, routing.pointer_pos.y)) {
        // The dock first: presses on its buttons, strips and titles, and the drags they started.
        if (const auto r = dock.route_dock_pointer(event); r != TakerResult::NotTaken) return forward_release(r);
        const auto* button = std::get_if<in::MouseButton>(&event);
        const bool left = button && button->button.kind == kemu::platform::MouseButton::Kind::Left;
        const bool left_press = left && button->pressed;
        const bool left_release = left && !button->pressed;
        const bool moved = std::holds_alternative<in::MouseMoved>(event);
        bool offer = true;
        if (routing.left_held && !routing.base_press) {
            offer = !(moved || left_release);
        } else if (!routing.base_press) {
            offer = !left_release;
        }
        if (offer) {
            const auto r = route_to_ui_host(event, base_band);
            const bool taken = r != TakerResult::NotTaken;
            if (left_press || (routing.base_press && left)) routing.base_press = taken && button->pressed;
            if (taken) return forward_release(r);
        }
    }

    // 4.14-4.18 The console's tab keys and its input line (app/chat/chat_app.cpp).
    if (const auto r = chat.chat_keys(event); r != TakerResult::NotTaken) return forward_release(r);
    // 4.19 Escape ends the use-with crosshair and closes the context menu.
    if (const auto* key = key_press(event);
        key && key->code == Key::Escape &&
        (context_menu.menu ||
         feature<app::map_pick::MapPickFeature>().crosshair.kind != app::map_pick::crosshair_none)) {
        feature<app::map_pick::MapPickFeature>().crosshair.kind = app::map_pick::crosshair_none;
        context_menu.close_context_menu();
        return TakerResult::Taken;
    }

    // 4.20 Held keys in the game world and the hotkeys a first press fires (app/hotkeys/held_keys.cpp);
    //      never takes the event.
    if (in_world) {
        if (const auto* key = key_press(event)) feature<app::hotkeys::HotkeysFeature>().hotkey_key_press(*key);
    }

    // 4.21 Walking with the letter keys: the settings reach the mapper before it sees the key; in chat mode
    //      letters type instead.
    walk_pacing.apply_settings(mapper, {settings.smart_walk, settings.wasd_walking, chat.console.chat_on}, clock.now());

    // 4.22 The wheel over a container window scrolls or pages it.
    if (const auto* wheel = std::get_if<in::MouseWheel>(&event);
        wheel && !modal_open_except(255) &&
        feature<app::containers::ContainersFeature>().wheel_container_window(this->pointer.first, this->pointer.second,
                                                                             wheel->dy)) {
        return TakerResult::Taken;
    }
    // 4.22 The wheel over the console's rows scrolls its view.
    if (const auto* wheel = std::get_if<in::MouseWheel>(&event);
        wheel && chat.chat_wheel(this->pointer.first, this->pointer.second, wheel->dy)) {
        return TakerResult::Taken;
    }
    // 4.22-4.23 The wheel over the Map View zooms it or steps its floor; over another docked panel's body it
    //           scrolls that panel. Alt and an arrow pan the Map View.
    if (const auto* wheel = std::get_if<in::MouseWheel>(&event); wheel && !modal_open_except(255) &&
        app::minimap::map_view_wheel(*this, this->pointer.first, this->pointer.second, *wheel) == TakerResult::Taken) {
        return TakerResult::Taken;
    }
    if (const auto* wheel = std::get_if<in::MouseWheel>(&event); wheel && !modal_open_except(255)) {
        if (const auto panel = dock.docked_panel_body_at(routing.pointer_pos.x, routing.pointer_pos.y)) {
            dock.scroll_dock_panel(*panel, wheel->dy);
            return TakerResult::Taken;
        }
    }
    if (const auto* key = std::get_if<in::Key>(&event);
        key && !modal_open_except(255) && app::minimap::map_view_alt_pan(*this, *key) == TakerResult::Taken) {
        return TakerResult::Taken;
    }

    // 4.24 Last, the key-to-action mapper and the mouse routes.
    const auto mapped = mapper.process(event);
    if (std::holds_alternative<action::None>(mapped)) {
        // Formed only when traced: every key press and release passes here.
        if (spdlog::should_log(spdlog::level::trace)) spdlog::trace("vandel::input: input event={}", debug_form(event));
        return TakerResult::Taken;
    }
    if (std::holds_alternative<action::Walk>(mapped) || std::holds_alternative<action::WalkDiagonal>(mapped) ||
        std::holds_alternative<action::Turn>(mapped) || std::holds_alternative<action::TurnRepeat>(mapped) ||
        std::holds_alternative<action::TurnRelease>(mapped) || std::holds_alternative<action::Stop>(mapped) ||
        std::holds_alternative<action::Pan>(mapped) || std::holds_alternative<action::Wheel>(mapped)) {
        return map_key_action(mapped);
    }
    return route_mouse_action(mapped);
}

input::TakerResult ClientApp::route_mouse_action(const kemu::input::Action& mapped) {
    // The mouse routes: clicks, drags, both buttons, back and forward on what the client draws itself.
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, action::Click>) {
                route_click(a.modifiers, a.x, a.y);
            } else if constexpr (std::is_same_v<A, action::RightClick>) {
                route_right_click(a.modifiers, a.x, a.y);
            } else if constexpr (std::is_same_v<A, action::LeftDown>) {
                route_left_down(a.modifiers, a.x, a.y);
            } else if constexpr (std::is_same_v<A, action::LeftDrag>) {
                route_left_drag(a.x, a.y, a.dy);
            } else if constexpr (std::is_same_v<A, action::LeftUp>) {
                route_left_up();
            } else if constexpr (std::is_same_v<A, action::BothButtons>) {
                route_both_buttons(a.x, a.y);
            } else if constexpr (std::is_same_v<A, action::Back>) {
                mouse_back_container_window(a.x, a.y);
            } else if constexpr (std::is_same_v<A, action::Forward>) {
                mouse_forward_container_window(a.x, a.y);
            }
        },
        mapped);
    // What the routes opened or closed shows at once.
    sync_context_menu_root();
    sync_crosshair_root();
    return TakerResult::Taken;
}

void ClientApp::cancel_drags() {
    // 1. The item carried, and a slider held (its value is saved now, as its release would).
    item_drag.reset();
    if (std::exchange(feature<app::options::OptionsFeature>().pending_slider_save, std::nullopt)) save_settings();
    // 2. The spell carried from the cyclopedia, the minimap's and the full map's drags, a crosshair's press.
    spell_drag.reset();
    pointer_dragging = false;
    feature<app::minimap::MinimapFeature>().view.fullmap_drag.reset();
    feature<app::minimap::MinimapFeature>().view.fullmap_press.reset();
    routing.crosshair_press = false;
    // 3.-4. Panel moves and resizes (a moved panel goes back where it was), the console's top edge (its
    //       height is saved) and the console's selection.
    feature<app::dock::DockFeature>().cancel_dock_drags();
    if (std::exchange(feature<app::chat::ChatFeature>().grip_drag, false)) save_settings();
    feature<app::chat::ChatFeature>().selection.press.reset();
    // 5. What the dock looks like now is kept; the cursor follows.
    persist_dock();
    update_hover_cursor();
}

input::TakerResult ClientApp::route_to_ui_host(const kemu::platform::InputEvent& event, BandRange bands) {
    switch (ui_input(event, bands)) {
        case ui_host::UiAnswer::Consumed: return TakerResult::Taken;
        case ui_host::UiAnswer::Quit: return TakerResult::Quit;
        case ui_host::UiAnswer::Ignored: break;
    }
    return TakerResult::NotTaken;
}

}  // namespace vandel
