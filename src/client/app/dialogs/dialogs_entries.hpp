#pragma once
// ClientApp's names for the entries of the dialogs: the server's modal dialog, the text windows, the map-mark
// dialog and the undo banner. The record inherits them; each forwards to the method of the same name of its
// dialog's feature (the *_feature.hpp beside this file), which the feature host owns. UI thread only.

#include <cstdint>

#include "client/app/dialogs/undo/undo_msg.hpp"
#include "client/app/entries.hpp"

namespace vandel::app::dialogs {

namespace text_windows {
struct TextWindowRequest;
}  // namespace text_windows

class DialogsEntries : public EntriesBase {
public:
    // The server's modal dialog.
    void confirm_modal_dialog(std::uint8_t button);

    // The text windows.
    void open_text_window(text_windows::TextWindowRequest request);
    void sync_text_roots(bool wheel = false);

    // The map-mark dialog's window "map_mark", and storing its mark.
    void sync_map_mark_root();
    void commit_mark_dialog();

    // The undo banner.
    void apply_undo_msg(const undo::UndoMsg& msg);
    void sync_undo_root(bool frame = true);
};

}  // namespace vandel::app::dialogs
