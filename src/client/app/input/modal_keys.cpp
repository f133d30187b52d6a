// The keys of open modal windows and dialogs, tried after the UI's window bands. Each open window takes the
// keys it uses; what it does not take goes on to the next taker. Only the server's modal dialog is built so
// far: the options, outfit, VIP, map-mark and item windows, the channel picker, the reports, the full map
// and text windows join here, ahead of it, as they arrive; the Ctrl shortcuts come first.

#include <variant>

#include "client/app/client_app.hpp"
#include "client/app/input/ctrl_shortcuts.hpp"

namespace vandel {

using input::TakerResult;
namespace in = kemu::platform::input;
using kemu::platform::Key;

input::TakerResult ClientApp::modal_keys(const kemu::platform::InputEvent& event) {
    if (const auto taken = outfit_keys(event); taken != TakerResult::NotTaken) return taken;
    if (const auto taken = item_selector_keys(event); taken != TakerResult::NotTaken) return taken;
    if (const auto taken = quest_window_keys(event); taken != TakerResult::NotTaken) return taken;
    if (const auto taken = window_dialog_keys(event); taken != TakerResult::NotTaken) return taken;
    if (const auto taken = chat_window_keys(event); taken != TakerResult::NotTaken) return taken;
    // The Ctrl shortcuts, unless a window stands in the way (app/input/ctrl_shortcuts.cpp).
    if (const auto* key = std::get_if<in::Key>(&event)) {
        if (const auto r = app::input::ctrl_shortcut_keys(*this, *key); r != TakerResult::NotTaken) return r;
    }
    if (!modal_dialog) return TakerResult::NotTaken;

    // The server's modal dialog: the wheel scrolls its choices, Up and Down move the selection, Enter and
    // Escape answer; every other key is swallowed, so nothing behind the dialog walks or types.
    const std::size_t count = modal_dialog->choices.size();
    if (const auto* wheel = std::get_if<in::MouseWheel>(&event)) {
        dialogs.modal_choice_scroll = app::dialogs::wheel_scroll(dialogs.modal_choice_scroll, count, wheel->dy);
        return TakerResult::Taken;
    }
    const auto* key = std::get_if<in::Key>(&event);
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
