// The server's modal dialog on the application: opening it (or queueing it behind the shown one),
// answering it, its choice list's clicks and scroll, and the one test every input route asks of modal
// windows.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"

namespace vandel {

namespace {

// What a freshly shown dialog starts with: no selection, the list at its top, no click remembered.
void show(std::optional<app::dialogs::ModalDialogUi>& shown, app::dialogs::State& state,
          app::dialogs::ModalDialogUi dialog) {
    shown = std::move(dialog);
    state.modal_choice_scroll = 0;
    state.modal_last_click.reset();
}

}  // namespace

void ClientApp::open_modal_dialog(const kemu::game::ModalDialog& sent) {
    auto dialog = app::dialogs::modal_dialog_from(sent);
    if (modal_dialog) {
        // The server waits for an answer to each of its questions: this one is shown when the others are
        // answered, never dropped.
        spdlog::debug("modal dialog: waiting dialog={} behind={}", dialog.dialog_id, modal_dialog->dialog_id);
        dialogs.modal_waiting.push_back(std::move(dialog));
        return;
    }
    show(modal_dialog, dialogs, std::move(dialog));
}

void ClientApp::confirm_modal_dialog(std::uint8_t button) {
    if (!modal_dialog) return;
    const auto answered = std::move(*modal_dialog);
    modal_dialog.reset();
    if (!dialogs.modal_waiting.empty()) {
        auto next = std::move(dialogs.modal_waiting.front());
        dialogs.modal_waiting.pop_front();
        show(modal_dialog, dialogs, std::move(next));
    }
    // Without a session the dialog closes and nothing is sent.
    if (!net) return;
    net->send(net::cmd::AnswerModalDialog{answered.dialog_id, button, app::dialogs::choice_byte(answered)});
}

void ClientApp::scroll_modal_choices_to_focus() {
    if (!modal_dialog) return;
    dialogs.modal_choice_scroll =
        app::dialogs::scroll_to_focus(dialogs.modal_choice_scroll, modal_dialog->choices.size(), modal_dialog->selected);
}

void ClientApp::modal_choice_clicked(std::size_t index) {
    const auto now = clock.now();
    const bool second = app::dialogs::is_double_click(dialogs.modal_last_click, index, now);
    if (!modal_dialog || index >= modal_dialog->choices.size()) return;
    modal_dialog->selected = index;
    if (second) {
        dialogs.modal_last_click.reset();
        confirm_modal_dialog(modal_dialog->enter_button);
        return;
    }
    dialogs.modal_last_click = std::pair{now, index};
}

bool ClientApp::modal_open_except(std::uint8_t /*exception*/) const {
    // The windows that count as modal join this test as they are built (options, the VIP, map-mark and
    // outfit dialogs, the channel picker, the quest log and the full map, which toggles 12 and 13 leave out,
    // the hotkey windows, the item selector, the reports, the market, the cyclopedia, the move dialog, the
    // quit question, text windows and the ignore list). Today: death and the server's dialog.
    return dead || modal_dialog.has_value();
}

}  // namespace vandel
