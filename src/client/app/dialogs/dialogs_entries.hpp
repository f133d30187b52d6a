#pragma once
// ClientApp's names for the entries of the dialogs: the server's modal dialog, the text windows, the move amount
// dialog, the map-mark dialog, the undo banner and the loot help window. The record inherits them; each forwards
// to its dialog's feature (the *_feature.hpp beside this file), which the feature host owns. UI thread only.

#include <cstddef>
#include <cstdint>

#include "client/app/dialogs/undo.hpp"
#include "client/app/dialogs/undo_msg.hpp"

namespace kemu::game {
struct ModalDialog;
}
namespace kemu::game::world {
struct Position;
}
namespace vandel::app::input {
struct AskAmount;
}

namespace vandel::app::dialogs {

class LootHelpFeature;
class MapMarkFeature;
class ModalDialogFeature;
class MoveDialogFeature;
class TextWindowsFeature;
class UndoFeature;
struct TextWindowRequest;
struct TextWindowUi;

class DialogsEntries {
public:
    // The server's modal dialog.
    void open_modal_dialog(const kemu::game::ModalDialog& sent);
    void confirm_modal_dialog(std::uint8_t button);
    void scroll_modal_choices_to_focus();
    void modal_choice_clicked(std::size_t index);
    void sync_modal_dialog_root(bool inert);

    // The loot help window: the loot panel's help button toggles it.
    void toggle_loot_help();
    void close_loot_help();

    // The text windows.
    void open_text_window(TextWindowRequest request);
    void close_text_window();
    bool send_text_window(const TextWindowUi& window);
    void sync_text_roots(bool wheel = false);

    // The move dialog.
    void open_move_dialog(const ::vandel::app::input::AskAmount& ask);
    void confirm_move_dialog();
    void sync_move_root();

    // The map-mark dialog's window "map_mark", and storing its mark.
    void sync_map_mark_root();
    void commit_mark_dialog();

    // The undo banner.
    void delete_map_mark(const kemu::game::world::Position& at);
    void offer_undo(Undone removed);
    void apply_undo_msg(const UndoMsg& msg);
    void sync_undo_root(bool frame = true);

    // Set once when the features are declared.
    ModalDialogFeature* modal_dialog_feature = nullptr;
    LootHelpFeature* loot_help_feature = nullptr;
    TextWindowsFeature* text_windows_feature = nullptr;
    MoveDialogFeature* move_dialog_feature = nullptr;
    MapMarkFeature* map_mark_feature = nullptr;
    UndoFeature* undo_feature = nullptr;
};

}  // namespace vandel::app::dialogs
