// The keys of open modal windows and dialogs, tried after the UI's window bands. The windows are tried in a
// fixed order and the first concerned one decides, so the order is also the priority between windows open
// together: it decides what Escape closes first. What no window takes goes on to the next taker.

#include <variant>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dialogs/modal_dialog_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/input/ctrl_shortcuts.hpp"
#include "client/app/input/cyclopedia_keys.hpp"
#include "client/app/outfit/outfit_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/app/input/shop_keys.hpp"
#include "client/app/trade/trade_feature.hpp"
#include "game/game_state.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel {

using input::TakerResult;
namespace in = kemu::platform::input;
using kemu::platform::Key;

namespace {

bool is_key_or_text(const kemu::platform::InputEvent& event) {
    return std::holds_alternative<in::Key>(event) || std::holds_alternative<in::Text>(event);
}

}  // namespace

input::TakerResult ClientApp::modal_keys(const kemu::platform::InputEvent& event) {
    const auto* key = std::get_if<in::Key>(&event);
    const auto* typed = std::get_if<in::Text>(&event);
    const bool wheel = std::holds_alternative<in::MouseWheel>(event);
    const bool escape = key && key->pressed && key->code == Key::Escape;
    // Releases reach the key mapper whoever takes them (the routing forwards them), so walking keys held
    // before a window opened are let go.

    // The key captures of the action bars and the hotkeys page.
    if (const auto r = action_key_capture_input(event); r != TakerResult::NotTaken) return r;
    if (const auto r = hotkey_add_capture_keys(event); r != TakerResult::NotTaken) return r;

    // A pending select-object pick: Escape cancels it, every other key and typed character is swallowed.
    if (hotkeys->windows.select_pick && is_key_or_text(event)) {
        if (escape) hotkeys->windows.select_pick.reset();
        return TakerResult::Taken;
    }

    // The merchant's search field while it has the focus (app/input/shop_keys.cpp).
    if (const auto r = app::input::shop_search_keys(*this, event); r != TakerResult::NotTaken) return r;

    // The Ctrl shortcuts, unless a window stands in the way (app/input/ctrl_shortcuts.cpp).
    if (key) {
        if (const auto r = app::input::ctrl_shortcut_keys(*this, *key); r != TakerResult::NotTaken) return r;
    }

    if (const auto r = options_keys(event); r != TakerResult::NotTaken) return r;
    // The VIP add and edit dialogs.
    if (const auto r = vip_dialog_keys(event); r != TakerResult::NotTaken) return r;

    // The ignore list: its focused name field types, Enter adds, Escape closes; the wheel stays with it.
    if (chat_feature->ignore_window) {
        if (wheel) return TakerResult::Taken;
        if (const auto r = chat_window_keys(event); r != TakerResult::NotTaken) return r;
        if (is_key_or_text(event)) return TakerResult::Taken;
    }
    if (const auto r = map_mark_keys(event); r != TakerResult::NotTaken) return r;
    if (outfit->open() && wheel) return TakerResult::Taken;
    if (const auto r = outfit_keys(event); r != TakerResult::NotTaken) return r;
    if (const auto r = item_selector_keys(event); r != TakerResult::NotTaken) return r;

    // The channel picker: Enter joins, Escape closes; typing reaches its name field when the field itself
    // does not hold the keyboard.
    if (chat_feature->channel_picker.open && is_key_or_text(event)) {
        if (const auto r = chat_window_keys(event); r != TakerResult::NotTaken) return r;
        kemu::ui::widgets::field::cursor::TextField field;
        field.max_chars = 32;
        if (typed) (void)field.type_char(chat_feature->channel_picker.name, typed->c);
        if (key && key->pressed && key->code == Key::Backspace) (void)field.handle_key(chat_feature->channel_picker.name, key->code, {});
        return TakerResult::Taken;
    }

    if (const auto r = quest_window_keys(event); r != TakerResult::NotTaken) return r;
    if (const auto r = fullmap_keys(event); r != TakerResult::NotTaken) return r;
    if (const auto r = hotkey_assign_keys(event); r != TakerResult::NotTaken) return r;
    // The rule-violation report composer.
    if (reports->state.rule_violation.open) {
        if (const auto r = report_keys(event); r != TakerResult::NotTaken) return r;
    }
    // The cyclopedia keeps every key, typed character and wheel turn.
    if (cyclopedia->ui.open && (is_key_or_text(event) || wheel)) return app::input::cyclopedia_keys(*this, event);
    if (const auto r = market_keys(event); r != TakerResult::NotTaken) return r;
    // The merchant's amount keys, Escape closing the shop and Ctrl+Enter trading.
    if (const auto r = app::input::shop_amount_keys(*this, event); r != TakerResult::NotTaken) return r;
    // A player trade: Escape refuses it as the window's Reject does (offline the player is told nothing went
    // out); the key is taken either way.
    if (auto& trade = feature<app::trade::TradeFeature>(); escape && trade.on_screen()) {
        trade.apply(windows::trade::TradeMsg{windows::trade::TradeMsg::Kind::RejectTrade});
        return TakerResult::Taken;
    }
    // The bug report composer.
    if (const auto r = report_keys(event); r != TakerResult::NotTaken) return r;
    // The move dialog, then the active text window.
    if (const auto r = window_dialog_keys(event); r != TakerResult::NotTaken) return r;

    auto& modal = *modal_dialog_feature;
    auto& modal_dialog = modal.dialog;
    if (!modal_dialog) return TakerResult::NotTaken;

    // The server's modal dialog: the wheel scrolls its choices, Up and Down move the selection, Enter and
    // Escape answer; every other key is swallowed, so nothing behind the dialog walks or types.
    const std::size_t count = modal_dialog->choices.size();
    if (const auto* turned = std::get_if<in::MouseWheel>(&event)) {
        modal.state.modal_choice_scroll = app::dialogs::wheel_scroll(modal.state.modal_choice_scroll, count, turned->dy);
        return TakerResult::Taken;
    }
    if (!key) return TakerResult::NotTaken;
    if (!key->pressed) return TakerResult::Taken;
    switch (key->code) {
        case Key::Up:
            if (count == 0) break;
            modal_dialog->selected = app::dialogs::select_previous(modal_dialog->selected, count);
            scroll_modal_choices_to_focus();
            break;
        case Key::Down:
            if (count == 0) break;
            modal_dialog->selected = app::dialogs::select_next(modal_dialog->selected, count);
            scroll_modal_choices_to_focus();
            break;
        case Key::Enter: confirm_modal_dialog(modal_dialog->enter_button); break;
        case Key::Escape: confirm_modal_dialog(modal_dialog->escape_button); break;
        default: break;
    }
    return TakerResult::Taken;
}

}  // namespace vandel
