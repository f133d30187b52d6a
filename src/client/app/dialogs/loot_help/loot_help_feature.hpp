#pragma once
// The loot help window as a feature of the application: toggled by the loot panel's help button, it keeps no
// state beyond its root "loot_help", and counts among the windows open that are not modal. ClientApp's dialog
// entries forward here (dialogs_entries.hpp). UI thread only.

#include "client/app/dialogs/loot_help/loot_help_msg.hpp"
#include "client/app/feature.hpp"

namespace vandel::app::dialogs::loot_help {

class LootHelpFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // Its messages (loot_help_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    bool window_open() const override;
    // The window goes with the world it explained.
    void leave_game() override;
    // The window from the loot panel's help button (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // Opens the window, or closes it when open.
    void toggle();
    void close_loot_help();
    void apply(const LootHelpMsg& msg);
};

}  // namespace vandel::app::dialogs::loot_help
