#pragma once
// The death dialog as a feature of the application: while the player is dead (`dead`, noted by the world merge
// with its notice) it stands over the map, is modal and applies what its buttons send; it does not outlive the
// session. UI thread only.

#include <cstdint>
#include <vector>

#include "client/app/feature.hpp"

namespace vandel::app::death {
struct DeathMsg;
}

namespace vandel::app::death {

// The notice the dialog shows is the core's (`death_notice`, beside `dead`), which the world merge writes.
class DeathFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The dialog's buttons (app/death/death_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    bool covers_world(float x, float y) override;
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    void leave_game() override;
    // The dialog after a death, with a penalty or blessed (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // Its entry dialog (app/features.cpp): the dialog while the player is dead, keyed by the death notice's two
    // values; its arrival runs the death arrival's steps.
    void death_dialog(std::vector<EntryDialog>& wanted);

    // OK enters the world again with the same character (logs out when the list has none); Log Out tells the
    // server and goes to the login form.
    void apply(const DeathMsg& msg);
};

}  // namespace vandel::app::death
