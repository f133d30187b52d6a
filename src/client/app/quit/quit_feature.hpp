#pragma once
// The quit dialog as a feature of the application: what its buttons answer (ending the run, logging out, going
// on, a forced logout over a failing connection, the information text read). The question it asks and its text
// are the core's (`quit_dialog`, app/session/quit.hpp): closing the window and the server's information texts
// open it. While it is open it stands over the map and is modal; it does not outlive the session. UI thread only.

#include <cstdint>
#include <vector>

#include "client/app/feature.hpp"
#include "client/app/quit/quit_confirm_msg.hpp"

namespace vandel::app::quit {

class QuitFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The dialog's buttons (app/quit/quit_confirm_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    bool covers_world(float x, float y) override;
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    void leave_game() override;
    // Each of its questions (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    void apply(const QuitConfirmMsg& msg);
    // Its entry dialog (app/features.cpp): the dialog while a quit question is open, keyed by the kind and the
    // text it shows.
    void quit_question(std::vector<EntryDialog>& wanted);
    // The player's answer; the exit runs the saves of leaving first, then asks the run to end.
    void answer_quit(session::QuitAction answer);
};

}  // namespace vandel::app::quit
