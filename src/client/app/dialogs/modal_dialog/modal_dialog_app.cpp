// The server's modal dialog on the application: opening it (or queueing it behind the shown one),
// answering it, its choice list's clicks, scroll and keys, and keeping its window in step with it.

#include <spdlog/spdlog.h>

#include <variant>

#include "client/app/core.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_root.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::dialogs::modal_dialog {

namespace {

// What a freshly shown dialog starts with: no selection, the list at its top, no click remembered.
void show(std::optional<ModalDialogUi>& shown, State& state, ModalDialogUi dialog) {
    shown = std::move(dialog);
    state.modal_choice_scroll = 0;
    state.modal_last_click.reset();
}

}  // namespace

void ModalDialogFeature::open(const kemu::game::ModalDialog& sent) {
    auto next = modal_dialog_from(sent);
    if (dialog) {
        // A question that arrives while one is shown waits for it; at most 16 wait, so a server cannot stack
        // them up without bound: past that the new one is dropped, as a second dialog always was.
        if (state.modal_waiting.size() >= max_waiting_dialogs) {
            spdlog::warn("modal dialog: dropped, too many waiting dialog={} waiting={}", next.dialog_id,
                         state.modal_waiting.size());
            return;
        }
        spdlog::debug("modal dialog: waiting dialog={} behind={}", next.dialog_id, dialog->dialog_id);
        state.modal_waiting.push_back(std::move(next));
        return;
    }
    show(dialog, state, std::move(next));
}

void ModalDialogFeature::confirm_modal_dialog(std::uint8_t button) {
    if (!dialog) return;
    const auto answered = std::move(*dialog);
    dialog.reset();
    if (!state.modal_waiting.empty()) {
        auto next = std::move(state.modal_waiting.front());
        state.modal_waiting.pop_front();
        show(dialog, state, std::move(next));
    }
    // Without a session the dialog closes and nothing is sent.
    if (!core.net) return;
    core.net->send(net::cmd::AnswerModalDialog{answered.dialog_id, button, choice_byte(answered)});
}

void ModalDialogFeature::scroll_modal_choices_to_focus() {
    if (!dialog) return;
    state.modal_choice_scroll = scroll_to_focus(state.modal_choice_scroll, dialog->choices.size(), dialog->selected);
}

void ModalDialogFeature::choice_clicked(std::size_t index) {
    const auto now = core.input_time();
    const bool second = is_double_click(state.modal_last_click, index, now);
    if (!dialog || index >= dialog->choices.size()) return;
    dialog->selected = index;
    if (second) {
        state.modal_last_click.reset();
        confirm_modal_dialog(dialog->enter_button);
        return;
    }
    state.modal_last_click = std::pair{now, index};
}

void ModalDialogFeature::routes(MessageRoutes& routes) { routes.add(*this, &ModalDialogFeature::apply); }

void ModalDialogFeature::apply(const ModalDialogMsg& msg) {
    using Kind = ModalDialogMsg::Kind;
    if (msg.kind == Kind::Button) {
        confirm_modal_dialog(msg.button);
    } else {
        choice_clicked(msg.row);
    }
}

void ModalDialogFeature::sync_modal_dialog_root(bool inert) {
    constexpr std::string_view name = modal_root_name;
    // The tree is not made for a dialog that is not there.
    if (!dialog && core.ui.state != ui_bridge::UiSlot::State::Ready) {
        state.modal_key.reset();
        return;
    }
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        if (!dialog) {
            tree.close(name);
            state.modal_key.reset();
            return;
        }
        auto next = modal_key_for(*dialog, tree.metrics);
        // A dialog not shown yet gets a window of its own even when its texts equal the last one's.
        const bool fresh = !dialog->root_opened;
        if (fresh) tree.close(name);
        if (fresh || state.modal_key != next || !tree.is_open(name)) {
            tree.open(modal_dialog_root(next));
            tree.frame_root(name, kemu::ui::AppRef(std::as_const(core)), core.clock.now());
            state.modal_key = std::move(next);
        }
        dialog->root_opened = true;
        // Keys and the wheel go past the window to the dialog's own keys.
        tree.set_inert(name, inert);
    });
}

void ModalDialogFeature::merge_world(const kemu::game::GameState& next, MergeStage stage) {
    if (stage != MergeStage::AfterMessages) return;
    for (const auto& sent : next.modal_dialog) open(sent);
}

void ModalDialogFeature::sync_roots(const SyncPass& pass) { sync_modal_dialog_root(pass.keyboard || pass.wheel); }

bool ModalDialogFeature::modal_open(std::optional<ToggleId>) const { return dialog.has_value(); }

void ModalDialogFeature::leave_game() {
    dialog.reset();
    state = {};
}

input_model::TakerResult ModalDialogFeature::keys(const kemu::platform::InputEvent& event) {
    using input_model::TakerResult;
    namespace in = kemu::platform::input;
    using kemu::platform::Key;
    const auto* key = std::get_if<in::Key>(&event);
    if (!dialog) return TakerResult::NotTaken;
    const std::size_t count = dialog->choices.size();
    if (const auto* turned = std::get_if<in::MouseWheel>(&event)) {
        state.modal_choice_scroll = wheel_scroll(state.modal_choice_scroll, count, turned->dy);
        return TakerResult::Taken;
    }
    if (!key) return TakerResult::NotTaken;
    if (!key->pressed) return TakerResult::Taken;
    switch (key->code) {
        case Key::Up:
            if (count == 0) break;
            dialog->selected = select_previous(dialog->selected, count);
            scroll_modal_choices_to_focus();
            break;
        case Key::Down:
            if (count == 0) break;
            dialog->selected = select_next(dialog->selected, count);
            scroll_modal_choices_to_focus();
            break;
        case Key::Enter: confirm_modal_dialog(dialog->enter_button); break;
        case Key::Escape: confirm_modal_dialog(dialog->escape_button); break;
        default: break;
    }
    return TakerResult::Taken;
}

}  // namespace vandel::app::dialogs::modal_dialog
