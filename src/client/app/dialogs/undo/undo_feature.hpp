#pragma once
// The undo banner as a feature of the application: the last removal made through a context menu (a VIP, an
// ignored name, a map mark; `UndoState`, undo.hpp), offered back for 5 seconds in the banner "undo", which sits
// over the map for a removed map mark; taking it back; and deleting a map mark, the removal it offers for the
// marks. The core reaches it through the feature host; ClientApp's dialog entries forward here
// (dialogs_entries.hpp). UI thread only.

#include "client/app/dialogs/undo/undo.hpp"
#include "client/app/dialogs/undo/undo_msg.hpp"
#include "client/app/feature.hpp"

namespace vandel::app::dialogs::undo {

class UndoFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The banner's messages (undo_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    // The frame's pass ends an expired chance; an event's leaves the banner as the player sees it.
    void sync_roots(const SyncPass& pass) override;
    // The chance belongs to the session.
    void leave_game() override;
    // The banner after a VIP was removed (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // "Delete mark": the square's mark goes, the marks are saved and the banner offers it back.
    void delete_map_mark(const kemu::game::world::Position& at);
    // A removal that the banner may take back for 5 s, replacing any earlier chance.
    void offer(Undone removed);
    // Takes the removal back when the press was made within its 5 s.
    void apply_undo_msg(const UndoMsg& msg);
    // Keeps the banner "undo" in step (over the map for a map mark); the frame's pass (`frame`) first drops an
    // expired chance, an event's pass leaves the banner as the player sees it.
    void sync_undo_root(bool frame);

    UndoState state;
};

}  // namespace vandel::app::dialogs::undo
