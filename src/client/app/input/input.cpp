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

#include "client/app/client_app.hpp"
#include "client/app/input/field_keys.hpp"
#include "client/app/input/world_steps.hpp"
#include "client/app/ui_host/hud_sync.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {

using input_model::TakerResult;
namespace in = kemu::platform::input;
namespace action = kemu::input::action;
using kemu::platform::Key;
using kemu::ui::input::BandRange;

namespace {

bool is_key_release(const kemu::platform::InputEvent& event) {
    const auto* key = std::get_if<in::Key>(&event);
    return key && !key->pressed;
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
            } else if constexpr (std::is_same_v<E, in::PointerLeft>) {
                return "PointerLeft";
            } else {
                return "CloseRequested";
            }
        },
        event);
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
        features.key_released(key->code);
    } else if (const auto* moved = std::get_if<in::MouseMoved>(&event)) {
        const auto& last = routing.last_move;
        if (!last || std::abs(moved->x - last->second.x) > 2.0f || std::abs(moved->y - last->second.y) > 2.0f) {
            routing.last_move = std::pair{now, input_model::PointerPos{moved->x, moved->y}};
        }
        routing.pointer_pos = {moved->x, moved->y};
        routing.pointer_outside = false;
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
    } else if (std::holds_alternative<in::PointerLeft>(event)) {
        // Out of the window the pointer rests on nothing of it: no tooltip waits for its dwell, and the map
        // marks no square for it.
        routing.last_move.reset();
        routing.pointer_outside = true;
    }

    // 2. The rest follows the screen as it is now; the login roots are brought up to date first, so that a
    //    click never lands on a stale root.
    const Screen noted = screen;
    sync_login_roots();
    if (noted == Screen::InGame) return static_cast<std::uint8_t>(route_in_game(event)) & 1;

    // 3. The login form and the character list.
    if (const auto r = app::input::offer_to_ui(*this, event, BandRange::all()); r != TakerResult::NotTaken) {
        return static_cast<std::uint8_t>(r) & 1;
    }
    // An entry dialog stands over the login screens and swallows their keys; else they are the screen's own
    // (app/features.cpp), the screen shown when the event came.
    if (!entry_modals_wanted().empty()) return false;
    login_side_keys.run(noted, event);
    return false;
}

input_model::TakerResult ClientApp::route_in_game(const kemu::platform::InputEvent& event) {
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
    //     typed into it and its editing keys, select all included, act on it before any window or the chat line,
    //     unless another window stands over its own.
    if (auto field = features.focused_field(); field && !window_covered(field->root)) {
        const auto r = app::input::edit_field(*this, *field, event);
        if (r != TakerResult::NotTaken) return forward_release(r);
    }
    // 4.4 The window roots follow the state before the UI sees the event. Each window whose keys the modal
    //     keys serve lets keys and typed text pass (the text windows, the report composers and the server's
    //     dialog the wheel too): their fixed order decides which one Escape reaches, and what is typed reaches
    //     the one on top (a window another stands over is passed by).
    features.sync_roots({app::SyncPass::Kind::Event, input_model::is_key_or_text(event),
                         std::holds_alternative<in::MouseWheel>(event)});
    // 4.5-4.23 The takers after the window roots, in their declared order (app/features.cpp): the UI's window
    //          bands, the keys of open windows and the base band among the features' steps.
    input_model::GameEvent game{event};
    if (const auto r = world_takers.run(game); r != TakerResult::NotTaken) return forward_release(r);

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

input_model::TakerResult ClientApp::route_mouse_action(const kemu::input::Action& mapped) {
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
    // Every mouse gesture ends, in the declared order (app/features.cpp): each step saves what it held.
    drag_ends.run();
}

}  // namespace vandel
