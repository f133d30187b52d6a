#pragma once
// The server's modal dialog as a feature of the application: the dialog on screen and the ones waiting behind
// it, answered with a button (possibly after a choice) into one answer to the server; its choice list's clicks
// and scroll; the window "modal_dialog" kept in step with it. The core reaches it through the feature host;
// ClientApp's dialog entries forward here (dialogs_entries.hpp); the modal keys and the window's bindings read
// its state. UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "client/app/dialogs/modal_dialog/modal_dialog.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_msg.hpp"
#include "client/app/feature.hpp"

namespace vandel::app::dialogs::modal_dialog {

class ModalDialogFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The dialog's messages (modal_dialog_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    // The update's dialogs arrive once its messages stand on screen.
    void merge_world(const kemu::game::GameState& next, MergeStage stage) override;
    // Keys and the wheel pass the window to the dialog's own keys.
    void sync_roots(const SyncPass& pass) override;
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    // The dialogs belong to the session: the server that asked is gone with it.
    void leave_game() override;
    // The server's question (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // A dialog from the server: shown at once, or after the dialogs before it were answered.
    void open(const kemu::game::ModalDialog& sent);
    // Answers the shown dialog with a button and closes it; the next waiting dialog, if any, is shown.
    void confirm_modal_dialog(std::uint8_t button);
    // Keeps the selected choice among the visible rows.
    void scroll_modal_choices_to_focus();
    // While a dialog is shown: the wheel scrolls its choices, Up and Down move the selection, Enter and Escape
    // answer; every other key is swallowed, so nothing behind the dialog walks or types.
    input_model::TakerResult keys(const kemu::platform::InputEvent& event);
    // A click on choice row `index`; the second of two on one row within 400 ms presses the enter button.
    void choice_clicked(std::size_t index);
    // The dialog window's messages: a button pressed (the close control presses the escape button), or a
    // choice row clicked.
    void apply(const ModalDialogMsg& msg);
    // Opens, rebuilds or closes the window "modal_dialog" to match the shown dialog; each frame, and before
    // every input event in the game world. `inert`: the window lets this event pass (keys and the wheel).
    void sync_modal_dialog_root(bool inert);

    // The dialog on screen.
    std::optional<ModalDialogUi> dialog;
    // The dialogs waiting behind it, with the choice list's scroll and clicks and the window's key.
    State state;
};

}  // namespace vandel::app::dialogs::modal_dialog
