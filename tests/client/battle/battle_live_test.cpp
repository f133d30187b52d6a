// The battle list in the real client against the small world: the player walks east until the rat is in
// view, the rat's row appears in the battle panel, and a real click on it attacks the rat (the server
// receives the attack with the rat's id); a right click on the row opens the rat's menu, whose "Look" looks at
// the rat's square.

#include <gtest/gtest.h>

#include <cstdio>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using vandel::testing::wait_for;

constexpr std::uint32_t rat_id = 0x40000002;

class BattleLive : public vandel::testing::LiveClient {
protected:
    std::optional<std::pair<int, int>> rat_row() { return battle_row(rat_id); }
};

TEST_F(BattleLive, ClickingTheRatsRowAttacksIt) {
    enter_small_world(small_world_script());
    // The rat stands 12 squares east of the start: a few steps east bring it into the list.
    std::optional<std::pair<int, int>> row;
    for (int step = 0; step < 8 && !row; ++step) {
        keyboard->tap(XK_Right);
        wait_for([&] { return (row = rat_row()).has_value(); }, 3s);
    }
    ASSERT_TRUE(row) << failure_log();
    save_settled_screenshot(*window, "battle_list_rat.png");
    // The row is clicked where it was last laid out until the attack goes out.
    ASSERT_TRUE(wait_for([&] {
        row = rat_row();
        keyboard->click(row->first, row->second);
        return wait_for([&] { return !sent(0xA1).empty(); }, 5s);
    }, 20s)) << failure_log();
    const auto attack = sent(0xA1).front();
    ASSERT_EQ(attack.size(), 5u);
    EXPECT_EQ(attack[1] | attack[2] << 8 | attack[3] << 16 | static_cast<std::uint32_t>(attack[4]) << 24, rat_id);
    save_settled_screenshot(*window, "battle_list_attacking.png");

    // The row's menu: "Look" first, the attack and follow rows, "Cancel" last; "Look" looks at the rat.
    const auto rows = context_menu_at([&] { return *rat_row(); },
                                      [](const auto& r) { return r.contains("Look") && r.contains("Cancel"); });
    save_screenshot(*window, "battle_list_row_menu.png");
    ASSERT_TRUE(rows.contains("Look") && rows.contains("Cancel")) << failure_log();
    EXPECT_TRUE(rows.contains("Stop attack") || rows.contains("Attack")) << failure_log();
    keyboard->click(rows.at("Look").first, rows.at("Look").second);
    ASSERT_TRUE(wait_for([&] { return !sent(0x8C).empty(); }, 5s)) << failure_log();
    const auto look = sent(0x8C).back();
    ASSERT_EQ(look.size(), 9u);
    EXPECT_EQ(look[5], 7u) << "not the rat's floor";
}

}  // namespace
