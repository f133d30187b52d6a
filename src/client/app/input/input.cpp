// Input events from the platform layer. Every event first passes a fixed bookkeeping step, then is offered
// to the takers of the current screen in a fixed order; the first that takes it ends the routing. The order
// is also the priority between windows open together. In the game world every key release and pointer
// release still reaches the key-to-action mapper, even when an earlier taker took it, so no key stays held
// and no button pressed; on the login screens a key release never reaches it.
//
// Takers that belong to parts of the client not built yet are marked where they stand in the order; each
// takes nothing until it arrives.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <variant>

#include "client/app/client_app.hpp"
#include "client/app/input/window_key_passing.hpp"
#include "client/app/minimap/fullmap_window.hpp"
#include "client/app/minimap/map_view_input.hpp"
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

}  // namespace

bool ClientApp::input(const kemu::platform::InputEvent& event) {
    const auto now = clock.now();

    // 1. Bookkeeping for every event, before any taker; a move also refreshes the cursor. (The held hotkey's
    //    repeat and the trackers' press join here with the hotkeys and the trackers.)
    if (const auto* key = std::get_if<in::Key>(&event); key && !key->pressed) {
        held_keys.erase(key->code);
        if (key->code == Key::Space) routing.space_press_at.reset();
        hotkey_key_release(key->code);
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
    if (const auto* text = std::get_if<in::Text>(&event)) {
        // Refuses what the focused field does not take (a seventh digit or a letter in the two-factor code)
        // and clears an inline error when the text changed.
        login_type_char(text->c);
        return;
    }
    const auto* key = key_press(event);
    if (!key) return;
    if (key->code == Key::Enter) {
        submit_login();
    } else if (key->code == Key::Tab) {
        // Account, password, two-factor code, and round again; each field keeps its caret and selection.
        login.focus = static_cast<std::uint8_t>((login.focus + 1) % 3);
    } else if (auto copied = login_field_key(key->code, key->modifiers)) {
        if (services.set_clipboard_text) services.set_clipboard_text(*copied);
    }
}

void ClientApp::char_list_keys(const kemu::platform::InputEvent& event) {
    const auto* key = key_press(event);
    if (!key) return;
    switch (key->code) {
        case Key::Up: selected_char = selected_char > 0 ? selected_char - 1 : 0; break;
        case Key::Down:
            if (selected_char + 1 < characters.size()) ++selected_char;
            break;
        case Key::Enter: play_selected(); break;
        case Key::Escape: char_list_escape(); break;
        default: break;
    }
}

input::TakerResult ClientApp::route_in_game(const kemu::platform::InputEvent& event) {
    // A taker that takes a release hands it to the mapper too, so the key or button is not left held there.
    auto forward_release = [&](TakerResult r) {
        const auto* button = std::get_if<in::MouseButton>(&event);
        if (is_key_release(event) || std::holds_alternative<in::MouseMoved>(event) || (button && !button->pressed)) {
            mapper.process(event);
        }
        return r;
    };

    // 4.1-4.3 The key captures of the action bars and the hotkeys page come first, then typing into the
    //         market's focused field.
    if (const auto r = action_key_capture_input(event); r != TakerResult::NotTaken) return forward_release(r);
    if (const auto r = hotkey_add_capture_keys(event); r != TakerResult::NotTaken) return forward_release(r);
    if (const auto* key = key_press(event);
        market.ui.focus != 0 && (std::holds_alternative<in::Text>(event) || (key && key->code == Key::Backspace))) {
        if (const auto r = market_keys(event); r != TakerResult::NotTaken) return r;
    }
    // 4.4 The window roots follow the state before the UI sees the event. Keys and typed text pass every
    //     window whose keys the modal keys serve (and the wheel the server dialog's), so their fixed order,
    //     not the window on top, decides which one takes them.
    const bool keyboard = std::holds_alternative<in::Key>(event) || std::holds_alternative<in::Text>(event);
    sync_options_root(keyboard);
    sync_move_root();
    sync_text_roots();
    sync_vip_add_root();
    sync_vip_edit_root();
    sync_map_mark_root();
    sync_outfit_root();
    sync_item_select_root(keyboard);
    sync_market_root(keyboard);
    sync_shop_root(keyboard);
    sync_quest_roots(keyboard);
    sync_report_roots();
    app::minimap::sync_fullmap_root(*this, keyboard);
    sync_modal_dialog_root(keyboard || std::holds_alternative<in::MouseWheel>(event));
    sync_undo_root();
    sync_chat_windows(keyboard);
    app::input::pass_keys_to_window_keys(*this, keyboard);
    // 4.5 A right press on the open context menu closes it and goes no further. (4.6-4.7, the cyclopedia's
    //     spell drag, are not built yet.)
    if (const auto* button = std::get_if<in::MouseButton>(&event);
        context_menu && button && button->pressed && button->button.kind == kemu::platform::MouseButton::Kind::Right) {
        bool on_menu = false;
        with_ui([&](ClientApp& app, kemu::ui::tree::Ui& tree) {
            const auto r = tree.logical_rect(windows::context_menu::root_name);
            const auto [x, y] = app.routing.pointer_pos;
            on_menu = r && app::containers::contains(kemu::ui::layout::physical(*r, tree.scale), x, y);
        });
        if (on_menu) {
            close_context_menu();
            return TakerResult::Taken;
        }
    }
    if (const auto* button = std::get_if<in::MouseButton>(&event);
        button && button->button.kind != kemu::platform::MouseButton::Kind::Left) {
        routing.other_button_held = button->pressed;
    } else if (std::holds_alternative<in::FocusLost>(event)) {
        routing.other_button_held = false;
    }

    // 4.8-4.10 The UI's window bands (every window, dialog and menu).
    if (const auto r = route_to_ui_host(event, window_bands); r != TakerResult::NotTaken) {
        const auto* button = std::get_if<in::MouseButton>(&event);
        if (button && !button->pressed && button->button.kind == kemu::platform::MouseButton::Kind::Left) {
            routing.base_press = false;
        }
        return forward_release(r);
    }

    // 4.11 The keys of open modal windows and dialogs.
    if (const auto r = modal_keys(event); r != TakerResult::NotTaken) return forward_release(r);

    // 4.12 Keys and text for the UI's base band (the docked panels).
    if (keyboard) {
        if (const auto r = route_to_ui_host(event, base_band); r != TakerResult::NotTaken) return forward_release(r);
        // A field of the interface that holds the keyboard keeps even the keys it has no use for (arrows,
        // letters) from the world; their releases still reach the mapper.
        if (ui.state == ui_host::UiSlot::State::Ready && ui.tree->input_state.focus &&
            ui.tree->is_live(*ui.tree->input_state.focus)) {
            return forward_release(TakerResult::Taken);
        }
    }

    // 4.13 Pointer events and the base band. Nothing behind a modal window, or under a fill the modal band
    //      queued this frame, is offered; the left press that the base band took owns the moves and the
    //      release that follow it.
    const bool pointer = std::holds_alternative<in::MouseMoved>(event) ||
                         std::holds_alternative<in::MouseButton>(event) || std::holds_alternative<in::MouseWheel>(event);
    const auto over_band_fill = [&] {
        if (!renderer) return false;
        const float x = routing.pointer_pos.x, y = routing.pointer_pos.y;
        const auto within = [&](const kemu::graphics::Rect& r) { return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h; };
        return std::ranges::any_of(renderer->queued_modal_fills(), [&](const kemu::graphics::FillEntry& fill) {
            return within(fill.area) && (!fill.clip || within(*fill.clip));
        });
    };
    if (pointer && !modal_open_except(255) && !over_band_fill()) {
        // The dock first: presses on its buttons, strips and titles, and the drags they started.
        if (const auto r = route_dock_pointer(event); r != TakerResult::NotTaken) return forward_release(r);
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
    if (const auto r = chat_keys(event); r != TakerResult::NotTaken) return forward_release(r);
    // 4.19 Escape ends the use-with crosshair and closes the context menu.
    if (const auto* key = key_press(event);
        key && key->code == Key::Escape &&
        (context_menu || pending_crosshair.kind != app::map_pick::crosshair_none)) {
        pending_crosshair.kind = app::map_pick::crosshair_none;
        close_context_menu();
        return TakerResult::Taken;
    }

    // 4.20 Held keys in the game world and the hotkeys a first press fires (app/hotkeys/held_keys.cpp);
    //      never takes the event.
    if (in_world) {
        if (const auto* key = key_press(event)) hotkey_key_press(*key);
    }

    // 4.21 Walking with the letter keys: the settings reach the mapper before it sees the key; in chat mode
    //      letters type instead.
    mapper.smart_walk = settings.smart_walk;
    if (mapper.set_wasd_walking(settings.wasd_walking && !console.chat_on)) {
        walk_pacing.lock_walk_until(clock.now() + std::chrono::milliseconds(100));
    }

    // 4.22 The wheel over a container window scrolls or pages it.
    if (const auto* wheel = std::get_if<in::MouseWheel>(&event);
        wheel && !modal_open_except(255) && wheel_container_window(this->pointer.first, this->pointer.second, wheel->dy)) {
        return TakerResult::Taken;
    }
    // 4.22 The wheel over the console's rows scrolls its view.
    if (const auto* wheel = std::get_if<in::MouseWheel>(&event);
        wheel && chat_wheel(this->pointer.first, this->pointer.second, wheel->dy)) {
        return TakerResult::Taken;
    }
    // 4.22-4.23 The wheel over the Map View zooms it or steps its floor; Alt and an arrow pan it. Not built
    //           yet: the wheel over the docked panels.
    if (const auto* wheel = std::get_if<in::MouseWheel>(&event); wheel && !modal_open_except(255) &&
        app::minimap::map_view_wheel(*this, this->pointer.first, this->pointer.second, *wheel) == TakerResult::Taken) {
        return TakerResult::Taken;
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
    // The other gestures that can be under way join here as they are built (spell, slider and minimap drags,
    // panel moves, the console's selection).
    item_drag.reset();
    pointer_dragging = false;
    cancel_dock_drags();
    console_grip_drag = false;
    minimap_view.fullmap_drag.reset();
    minimap_view.fullmap_press.reset();
    routing.crosshair_press = false;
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
