// The party in the real client against the small world, on its own window (984 x 648) at each text size, with the
// battle list and the loot panel closed: "party"
// said beside Irvela brings her invitation (the banner over the map and the panel's Join button), Join clicked
// with the pointer makes the player the third member (his own row among the three), "Leave party" from his own
// menu leaves it, and "Invite to party" on Irvela lists her as invited until she joins. Screens:
// party_<invited|joined|left|inviting|leading>_<100|125|150>.png.

#include <gtest/gtest.h>

#include <string>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallWorld;

class PartyLive : public LiveClient, public ::testing::WithParamInterface<int> {
protected:
    std::string shot(std::string_view what) const {
        return "party_" + std::string(what) + "_" + std::to_string(100 + 25 * GetParam()) + ".png";
    }
    // The panel's last "party: rows laid out" line says `counts`.
    bool rows_say(std::string_view counts) {
        return wait_for([&] {
            const std::string log = client_log();
            const auto line = log.rfind("party: rows laid out ");
            return line != std::string::npos && log.compare(line + 21, counts.size(), counts) == 0;
        }, 20s);
    }
    // Ctrl and a click on the square (x, y) opens its menu; the row `label` is clicked once the menu is on screen.
    void menu_row(const MapView& v, int x, int y, const std::string& label) {
        const std::size_t menus = context_menus_shown(client_log());
        const auto [sx, sy] = square_on_screen(v, SmallWorld::start, x, y);
        keyboard->key(XK_Control_L, true);
        keyboard->click(sx, sy);
        keyboard->key(XK_Control_L, false);
        ASSERT_TRUE(wait_for([&] { return context_menus_shown(client_log()) > menus; }, 10s)) << failure_log();
        settled_screenshot(*window);
        const auto rows = context_menu_rows(client_log());
        ASSERT_TRUE(rows.contains(label)) << label << "\n" << failure_log();
        keyboard->click(rows.at(label).first, rows.at(label).second);
    }
};

TEST_P(PartyLive, IrvelasInvitationIsJoinedWithTheButtonLeftAndHerJoiningThePlayersOwn) {
    // On this window the right column holds the party list below the equipment once the battle list
    // and the loot panel are closed (the dock hides what finds no room).
    serve(small_world_script());
    write_file(config / "settings.cfg", "ui_scale=" + std::to_string(GetParam()) + "\npanel_battle=0\npanel_loot=0\n");
    ASSERT_NO_FATAL_FAILURE(start_and_enter());
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << failure_log();
    // The party list comes up with the first party or invitation.
    ASSERT_TRUE(panels_placed({6, 7})) << failure_log();

    // 1. "party" beside Irvela: her invitation, with its Join button, in the panel and over the map.
    keyboard->tap(XK_Return);
    keyboard->type("party");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(rows_say("members=0 invited=0 invitations=1 join=")) << failure_log();
    save_settled_screenshot(*window, shot("invited"));
    const auto join = logged_part(client_log(), "party: rows laid out", "join");
    ASSERT_TRUE(join) << "no Join button in the panel\n" << failure_log();

    // 2. Join, clicked as a player clicks it: the server hears it, and the player is the third of the party.
    keyboard->click(static_cast<int>((*join)[0] + (*join)[2] / 2), static_cast<int>((*join)[1] + (*join)[3] / 2));
    ASSERT_TRUE(wait_for([&] { return !sent(0xA4).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xA4).front(), (kemu::testserver::Bytes{0xA4, 0x07, 0x00, 0x00, 0x10}));
    ASSERT_TRUE(rows_say("members=3 invited=0 invitations=0")) << failure_log();
    save_settled_screenshot(*window, shot("joined"));

    // 3. His own menu leaves the party.
    ASSERT_NO_FATAL_FAILURE(menu_row(*view, SmallWorld::start.x, SmallWorld::start.y, "Leave party"));
    ASSERT_TRUE(wait_for([&] { return !sent(0xA7).empty(); }, 10s)) << failure_log();
    ASSERT_TRUE(rows_say("members=0 invited=0 invitations=0")) << failure_log();
    save_settled_screenshot(*window, shot("left"));

    // 4. Irvela's menu invites her: she is listed as invited, then joins the player's party.
    ASSERT_NO_FATAL_FAILURE(menu_row(*view, SmallWorld::trader.x, SmallWorld::trader.y, "Invite to party"));
    ASSERT_TRUE(wait_for([&] { return !sent(0xA3).empty(); }, 10s)) << failure_log();
    ASSERT_TRUE(rows_say("members=1 invited=1 invitations=0")) << failure_log();
    save_settled_screenshot(*window, shot("inviting"));
    ASSERT_TRUE(rows_say("members=2 invited=0 invitations=0")) << failure_log();
    save_settled_screenshot(*window, shot("leading"));
}

INSTANTIATE_TEST_SUITE_P(TextSizes, PartyLive, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace vandel::testing
