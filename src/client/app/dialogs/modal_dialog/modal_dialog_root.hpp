#pragma once
// The server modal dialog's window: its key made from the shown dialog, and the modal root built from that
// key alone. The selection, the choice texts and the scroll are bound to the dialog's feature, so the root is
// rebuilt only when the key changes.

#include "client/app/dialogs/modal_dialog/modal_dialog.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::ui::text {
class TextMetrics;
}

namespace vandel::app::dialogs::modal_dialog {

// The root's name.
inline constexpr std::string_view modal_root_name = "modal_dialog";

// The key of a dialog: its message wrapped to the window's inner width at text size 10.
ModalKey modal_key_for(const ModalDialogUi& dialog, const kemu::ui::text::TextMetrics& metrics);

// The modal window: the title, a close control that presses the escape button, the message, the choice list
// (ten rows visible, a click selects, two quick clicks press the enter button) and the buttons, the enter
// button last and primary. Each button is keyed "b" and its position in the server's list.
kemu::ui::tree::RootSpec modal_dialog_root(const ModalKey& key);

}  // namespace vandel::app::dialogs::modal_dialog
