// The frame's orders, read from the application's own declarations: the housekeeping that runs on every frame,
// the hand-over to the UI that queues the HUD, the windows and the band over one another, the HUD's own roots,
// what follows an input event the interface was offered, the application tooltip's sources, and the login
// side's entry dialogs and roots. A line moved in one of these lists changes what one frame draws over another,
// which tooltip wins or which dialog stands over which, which no test of one step at a time sees.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

using FrameOrders = testing::AppFixture;

template <class List, class Declare>
std::vector<std::string_view> declared(ClientApp& app, Declare declare) {
    List list{app.features, app};
    declare(list);
    return list.names();
}

TEST_F(FrameOrders, EachListFollowsItsTable) {
    make_app();
    struct Row {
        const char* list;
        std::vector<std::string_view> names;
        std::vector<std::string_view> table;
    };
    const std::vector<Row> rows = {
        {"housekeeping",
         declared<app::HousekeepingSteps>(*app, app::declare_housekeeping),
         {"item clock", "progress-bar art", "loot drop rows", "no creatures to pick",
          "dock fitted to the window", "window's minimum width",
          "console's pending members and expired overlay texts", "skills panel rows",
          "minimap view on the player"}},
        {"hand-over to the UI",
         declared<app::DrawSteps>(*app, app::declare_ui_hand_over),
         {"top bar", "experience rate and Space chase", "action bars", "UI pass", "HUD pass", "modal band",
          "UI painted"}},
        {"HUD roots",
         declared<app::HudRootSteps>(*app, app::declare_hud_roots),
         {"top menu", "side panels", "dock", "console", "no tooltip off the game screen"}},
        {"after the interface's answer",
         declared<app::AfterUiInput>(*app, app::declare_after_ui_input),
         {"action-bar drop cell", "carried docked panel", "top menu's overflow menu", "quit chosen",
          "slider saved", "window places saved"}},
        {"tooltip sources",
         declared<app::TooltipSources>(*app, app::declare_tooltip_sources),
         {"full map", "Map View marks", "say-mode button", "stay-on toggle", "VIP rows",
          "skills, condition, vitals and loot panels", "equipment slots", "map square"}},
        {"entry dialogs",
         declared<app::EntryDialogs>(*app, app::declare_entry_dialogs),
         {"connect window", "login rejected", "waiting list", "asset error", "update gate", "death",
          "quit question"}},
        {"login-side roots",
         declared<app::LoginSideRoots>(*app, app::declare_login_side_roots),
         {"reconnect banner", "login window", "character list", "entry dialogs"}},
    };
    for (const auto& row : rows) EXPECT_EQ(row.names, row.table) << row.list;
}

}  // namespace
}  // namespace vandel
