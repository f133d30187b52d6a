// ClientApp's dialog entries, each forwarded to its dialog's feature. UI thread only.

#include "client/app/dialogs/dialogs_entries.hpp"

#include <utility>

#include "client/app/core.hpp"
#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dialogs/text_windows/text_windows_feature.hpp"
#include "client/app/dialogs/undo/undo_feature.hpp"

namespace vandel::app::dialogs {

void DialogsEntries::confirm_modal_dialog(std::uint8_t button) {
    // The feature is looked up by its type on each call, so no pointer to it is kept here that
    // could go stale.
    entries_core().feature<modal_dialog::ModalDialogFeature>().confirm_modal_dialog(button);
}

void DialogsEntries::open_text_window(text_windows::TextWindowRequest request) {
    // The request is taken by value and moved on, which spares a second copy of its text.
    entries_core().feature<text_windows::TextWindowsFeature>().open_text_window(std::move(request));
}

void DialogsEntries::sync_text_roots(bool wheel) {
    // A call without an argument passes false, that is, a sync with no wheel movement.
    entries_core().feature<text_windows::TextWindowsFeature>().sync_text_roots(wheel);
}

void DialogsEntries::sync_map_mark_root() { entries_core().feature<map_mark::MapMarkFeature>().sync_map_mark_root(); }

void DialogsEntries::commit_mark_dialog() { entries_core().feature<map_mark::MapMarkFeature>().commit_mark_dialog(); }

void DialogsEntries::apply_undo_msg(const undo::UndoMsg& msg) { entries_core().feature<undo::UndoFeature>().apply_undo_msg(msg); }

// Here the default is true, unlike `sync_text_roots`: a call without an argument counts as a
// frame.
void DialogsEntries::sync_undo_root(bool frame) { entries_core().feature<undo::UndoFeature>().sync_undo_root(frame); }

}  // namespace vandel::app::dialogs
