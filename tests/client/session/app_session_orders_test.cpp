// The session's chains, read from the application's own declarations: what a character's first entry into the
// world loads, what leaving it does around the session reset, what leaving saves when the run ends in the world,
// the reset itself and what follows a batch of network events, each in the design's order. A step moved in one
// of them changes what the steps after it find (a dock saved after the reset has lost its container windows, an
// interface record saved after the identity went is never written), which no test of one step sees.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using SessionOrders = testing::AppFixture;

TEST_F(SessionOrders, EachChainOfTheSessionFollowsTheDesignsOrder) {
    make_app();
    struct Case {
        const char* chain;
        std::vector<std::string_view> declared;
        std::vector<std::string_view> design;
    };
    const Case cases[] = {
        {"a first entry into the world",
         app->world_entry_steps.names(),
         {"interface record", "minimap", "hotkeys", "action bar 0", "action bars 1 to 8", "bar 0's migrations",
          "hotkey lines into free cells", "dock", "map marks", "bar 0's cooldowns", "ignore list", "open channels",
          "combat modes", "chat switch", "remembered character"}},
        // The drags end before anything is saved.
        {"leaving the world",
         app->leaving_steps.names(),
         {"drags under way", "dock", "minimap", "session reset", "interface record", "identity"}},
        {"the saves of leaving",
         app->leaving_save_steps.names(),
         {"dock", "minimap", "open channels record", "interface record"}},
        {"the session reset",
         app->session_reset_steps.names(),
         {"open channels record", "game state copy", "walking", "crosshair", "map texts", "emerging messages",
          "windows and dialogs", "connection state", "console", "targets and map animations", "combat modes",
          "map marks and views"}},
        // The container windows are placed at the batch's time, so the batch time ends after them.
        {"the end of a batch of network events",
         app->net_batch_end_steps.names(),
         {"container panels", "batch time", "character awaiting entry"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.declared, c.design) << c.chain;
}

}  // namespace
}  // namespace vandel
