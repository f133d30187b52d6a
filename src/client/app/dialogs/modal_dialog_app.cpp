// The server's modal dialog on the application: opening it (or queueing it behind the shown one),
// answering it, its choice list's clicks and scroll, keeping its window in step with it, and the one test
// every input route asks of modal windows.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/dialogs/modal_dialog_root.hpp"
#include "ui/tree.hpp"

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
        // A question that arrives while one is shown waits for it; at most 16 wait, so a server cannot stack
        // them up without bound: past that the new one is dropped, as a second dialog always was.
        if (dialogs.modal_waiting.size() >= app::dialogs::max_waiting_dialogs) {
            spdlog::warn("modal dialog: dropped, too many waiting dialog={} waiting={}", dialog.dialog_id,
                         dialogs.modal_waiting.size());
            return;
        }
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
    const auto now = input_time();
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

void ClientApp::apply_modal_dialog_msg(const ui_host::DialogMsg::ModalDialog& msg) {
    using Kind = ui_host::DialogMsg::ModalDialog::Kind;
    if (msg.kind == Kind::Button) {
        confirm_modal_dialog(msg.button);
    } else {
        modal_choice_clicked(msg.row);
    }
}

void ClientApp::sync_modal_dialog_root(bool inert) {
    namespace dialogs_ns = app::dialogs;
    constexpr std::string_view name = dialogs_ns::modal_root_name;
    // The tree is not made for a dialog that is not there.
    if (!modal_dialog && ui.state != ui_host::UiSlot::State::Ready) {
        dialogs.modal_key.reset();
        return;
    }
    with_ui([&](ClientApp& app, kemu::ui::tree::Ui& tree) {
        if (!app.modal_dialog) {
            tree.close(name);
            app.dialogs.modal_key.reset();
            return;
        }
        auto next = dialogs_ns::modal_key_for(*app.modal_dialog, tree.metrics);
        // A dialog not shown yet gets a window of its own even when its texts equal the last one's.
        const bool fresh = !app.modal_dialog->root_opened;
        if (fresh) tree.close(name);
        if (fresh || app.dialogs.modal_key != next || !tree.is_open(name)) {
            tree.open(dialogs_ns::modal_dialog_root(next));
            tree.frame_root(name, kemu::ui::AppRef(std::as_const(app)), app.clock.now());
            app.dialogs.modal_key = std::move(next);
        }
        app.modal_dialog->root_opened = true;
        // Keys and the wheel go past the window to the dialog's own keys.
        tree.set_inert(name, inert);
    });
}

}  // namespace vandel
