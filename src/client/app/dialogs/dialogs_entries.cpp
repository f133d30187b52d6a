// ClientApp's dialog entries, each forwarded to its dialog's feature. UI thread only.

#include "client/app/dialogs/dialogs_entries.hpp"

#include <utility>

#include "client/app/dialogs/loot_help_feature.hpp"
#include "client/app/dialogs/map_mark_feature.hpp"
#include "client/app/dialogs/modal_dialog_feature.hpp"
#include "client/app/dialogs/move_dialog_feature.hpp"
#include "client/app/dialogs/text_windows_feature.hpp"
#include "client/app/dialogs/undo_feature.hpp"

namespace vandel::app::dialogs {

void DialogsEntries::open_modal_dialog(const kemu::game::ModalDialog& sent) { modal_dialog_feature->open(sent); }

void DialogsEntries::confirm_modal_dialog(std::uint8_t button) { modal_dialog_feature->confirm(button); }

void DialogsEntries::scroll_modal_choices_to_focus() { modal_dialog_feature->scroll_choices_to_focus(); }

void DialogsEntries::modal_choice_clicked(std::size_t index) { modal_dialog_feature->choice_clicked(index); }

void DialogsEntries::sync_modal_dialog_root(bool inert) { modal_dialog_feature->sync_root(inert); }

void DialogsEntries::toggle_loot_help() { loot_help_feature->toggle(); }

void DialogsEntries::close_loot_help() { loot_help_feature->close(); }

void DialogsEntries::open_text_window(TextWindowRequest request) { text_windows_feature->open(std::move(request)); }

void DialogsEntries::close_text_window() { text_windows_feature->close(); }

bool DialogsEntries::send_text_window(const TextWindowUi& window) { return text_windows_feature->send(window); }

void DialogsEntries::sync_text_roots(bool wheel) { text_windows_feature->sync_window_roots(wheel); }

void DialogsEntries::open_move_dialog(const ::vandel::app::input::AskAmount& ask) { move_dialog_feature->open(ask); }

void DialogsEntries::confirm_move_dialog() { move_dialog_feature->confirm(); }

void DialogsEntries::sync_move_root() { move_dialog_feature->sync_root(); }

void DialogsEntries::sync_map_mark_root() { map_mark_feature->sync_root(); }

void DialogsEntries::commit_mark_dialog() { map_mark_feature->commit(); }

void DialogsEntries::delete_map_mark(const kemu::game::world::Position& at) { undo_feature->delete_map_mark(at); }

void DialogsEntries::offer_undo(Undone removed) { undo_feature->offer(std::move(removed)); }

void DialogsEntries::apply_undo_msg(const UndoMsg& msg) { undo_feature->apply(msg); }

void DialogsEntries::sync_undo_root(bool frame) { undo_feature->sync_root(frame); }

}  // namespace vandel::app::dialogs
