#pragma once
// The move amount dialog as a feature of the application: opened by dropping a stack, confirmed into one move
// command (nothing while offline), its window "move" rebuilt only for another item or stack, its keys, and the
// dialog group's messages of the windows beside it (the text windows and the map-mark dialog). The
// core reaches it through the feature host; ClientApp's dialog entries forward here (dialogs_entries.hpp). UI
// thread only.

#include <cstdint>
#include <optional>
#include <utility>

#include "client/app/dialogs/move_dialog/move_dialog.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_msg.hpp"
#include "client/app/feature.hpp"
#include "game/world.hpp"

namespace vandel::app::dialogs::move_dialog {

class MoveDialogFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The dialog's messages (move_dialog_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    void sync_roots(const SyncPass& pass) override;
    // While open it is modal and stands over the map.
    bool covers_world(float x, float y) override;
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    // The dropped stack's move belongs to the session.
    void leave_game() override;
    // A dropped stack asking its amount (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // The dialog opened by dropping a stack.
    void open(const input::AskAmount& ask);
    // The item a left drag carried lands on `target` (the release's steps found room for it there): it moves,
    // or this dialog asks for the amount first.
    void drop_carried(const LeftRelease& release, kemu::game::world::Position target);
    // Closes the dialog and sends the move with the chosen amount (nothing while offline).
    void confirm_move_dialog();
    void apply(const MoveDialogMsg& msg);
    void sync_move_root();
    // While open: digits, Backspace and the step keys change the amount; Enter moves, Escape closes. It keeps
    // every other key; other typed text goes on (to a writable text window).
    input_model::TakerResult keys(const kemu::platform::InputEvent& event);

    MoveDialogState dialog;
    // The item and stack count the open window was built for.
    std::optional<std::pair<std::uint16_t, std::uint8_t>> root_key;
};

}  // namespace vandel::app::dialogs::move_dialog
