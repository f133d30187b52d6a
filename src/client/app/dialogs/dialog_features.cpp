// The dialogs' parts in the core's loops. The server's dialogs and texts belong to the session: leaving the
// game closes them, since the server that asked is gone with it.

#include "client/app/dialogs/dialog_features.hpp"

#include <string_view>

#include "client/app/client_app.hpp"
#include "game/game_state.hpp"
#include "ui/tree.hpp"

namespace vandel::app {

namespace {

class MoveDialogFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void sync_roots(const SyncPass&) override { client.sync_move_root(); }
    // The coordinates are ignored: an open dialog covers the whole map, not just its own
    // rectangle.
    bool covers_world(float, float) override { return client.move_dialog.open(); }
    bool modal_open(std::uint8_t) const override { return client.move_dialog.open(); }
    // Replaces the whole state with a default one, so no field of the old dialog carries over into
    // the next session.
    void leave_game() override { client.move_dialog = {}; }
};

class TextWindowsFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void merge_world(const kemu::game::GameState& next, MergeStage stage) override {
        // Acts at one stage only; without this test the same windows would be opened again at any
        // other stage the merge passes.
        if (stage != MergeStage::AfterMessages) return;
        // Texts to read or write, then lists to edit.
        for (const auto& window : next.text_window) {
            // The `false, 0` before the text are the list flag and list kind, which only the loop
            // below sets.
            client.open_text_window({window.window_id, window.item_id, window.writer, window.date, window.editable,
                                     window.max_length, false, 0, window.text});
        }
        for (const auto& list : next.list_window) {
            // A list goes through the same request type as a text. It has no item, writer or date,
            // is always editable, and has a fixed limit of 8192 where a text brings its own.
            client.open_text_window({list.window_id, 0, {}, {}, true, 8192, true, list.kind, list.text});
        }
    }
    // The wheel passes the windows to the modal keys, which scroll the active one.
    void sync_roots(const SyncPass& pass) override { client.sync_text_roots(pass.wheel); }
    // Modal as long as some window is active. The map is not reported as covered, since
    // `covers_world` is not overridden here.
    bool modal_open(std::uint8_t) const override { return client.text_windows.active.has_value(); }
    void leave_game() override { client.text_windows = {}; }
};

class MapMarkFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void sync_roots(const SyncPass&) override { client.sync_map_mark_root(); }
    // Both answers read the same optional, so the dialog covers the map exactly while it is modal.
    bool covers_world(float, float) override { return client.mark_dialog.has_value(); }
    bool modal_open(std::uint8_t) const override { return client.mark_dialog.has_value(); }
};

class ModalDialogFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void merge_world(const kemu::game::GameState& next, MergeStage stage) override {
        if (stage != MergeStage::AfterMessages) return;
        // Opened in the order the state lists them, one call for each dialog.
        for (const auto& dialog : next.modal_dialog) client.open_modal_dialog(dialog);
    }
    // Keys and the wheel pass the window to the dialog's own keys.
    void sync_roots(const SyncPass& pass) override { client.sync_modal_dialog_root(pass.keyboard || pass.wheel); }
    bool modal_open(std::uint8_t) const override { return client.modal_dialog.has_value(); }
    void leave_game() override {
        // Both are cleared: the dialog on show and the separate `dialogs` state, which would
        // otherwise outlast the session.
        client.modal_dialog.reset();
        client.dialogs = {};
    }
};

// The undo banner overrides neither `covers_world` nor `modal_open`, so the base class answers for
// it.
class UndoFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    // Tells the sync whether this pass is a frame or one of another kind.
    void sync_roots(const SyncPass& pass) override { client.sync_undo_root(pass.kind == SyncPass::Kind::Frame); }
    // Only the pending undo is dropped; the rest of `undo` is left as it is.
    void leave_game() override { client.undo.pending.reset(); }
};

class LootHelpFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    bool window_open() const override {
        // Must match the name under which the loot help window opens its root, or the window would
        // never count as open.
        constexpr std::string_view root = "loot_help";
        // The state is tested first because the tree is dereferenced only once the slot is Ready.
        return client.ui.state == ui_host::UiSlot::State::Ready && client.ui.tree->is_open(root);
    }
};

}  // namespace

// The classes are local to this file, so callers can make them only through these functions. Each
// call returns a new feature that the caller owns.
std::unique_ptr<Feature> dialogs::make_move_dialog_feature(ClientApp& app) { return std::make_unique<MoveDialogFeature>(app); }
std::unique_ptr<Feature> dialogs::make_text_windows_feature(ClientApp& app) { return std::make_unique<TextWindowsFeature>(app); }
std::unique_ptr<Feature> dialogs::make_map_mark_feature(ClientApp& app) { return std::make_unique<MapMarkFeature>(app); }
std::unique_ptr<Feature> dialogs::make_modal_dialog_feature(ClientApp& app) { return std::make_unique<ModalDialogFeature>(app); }
std::unique_ptr<Feature> dialogs::make_undo_feature(ClientApp& app) { return std::make_unique<UndoFeature>(app); }
std::unique_ptr<Feature> dialogs::make_loot_help_feature(ClientApp& app) { return std::make_unique<LootHelpFeature>(app); }

}  // namespace vandel::app
