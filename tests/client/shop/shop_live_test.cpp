// The merchant shop in the real client against the small world, in one session: "trade" said near Marla opens
// her "NPC Trade" window, whose keys keep the arrows from walking; two vials of mana are found by the search
// and bought with a backpack, and the money and the goods change; "Sell All with Delay" sells the stack of 255
// small stones as 100, 100 and 55, paced; Escape closes the shop and the arrows walk again. A refusal the window
// causes stands above it.

#include <gtest/gtest.h>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using vandel::testing::wait_for;
using Clock = std::chrono::steady_clock;

class ShopLive : public vandel::testing::LiveClient {
protected:
    std::size_t steps_sent() {
        std::size_t n = 0;
        for (const std::uint8_t op : {0x65, 0x66, 0x67, 0x68}) n += sent(op).size();
        return n;
    }
    bool logged(const std::string& text) { return client_log().find(text) != std::string::npos; }
    // Clicks the middle of a part of the shop's window, as its last "shop: shown" line placed it; `dx` and
    // `dy` move the click from the part's top left corner instead.
    void click_part(const std::string& part, std::optional<std::pair<float, float>> at = std::nullopt) {
        const auto r = vandel::testing::logged_part(client_log(), "shop: shown", part);
        ASSERT_TRUE(r) << part << "\n" << failure_log();
        const auto [dx, dy] = at.value_or(std::pair{(*r)[2] / 2, (*r)[3] / 2});
        keyboard->click(static_cast<int>((*r)[0] + dx), static_cast<int>((*r)[1] + dy));
    }
};

TEST_F(ShopLive, VialsAreBoughtWithABackpackAndTheStonesSoldPaced) {
    enter_small_world(small_world_script());
    keyboard->tap(XK_Return);
    keyboard->type("trade");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return logged("shop: opened rows=13 mode=buy") && logged("shop: shown"); }, 10s))
        << failure_log();
    ASSERT_TRUE(wait_for([&] { return logged("shop: goods money=500 owned=2136x255,2874x2,3470x1"); }, 10s)) << failure_log();

    // 1. The open shop keeps the arrows and digits from the world (counted at the end, after one step more).
    const std::size_t before = steps_sent();
    keyboard->tap(XK_Up);
    keyboard->tap(XK_Down);
    keyboard->type("12");
    save_settled_screenshot(*window, "shop_open.png");

    // 2. The search finds the vials of mana; the row is selected, its amount raised to 2, the backpack ticked.
    const auto list = vandel::testing::logged_part(client_log(), "shop: shown", "list");
    ASSERT_TRUE(list) << failure_log();
    const float scale = (*list)[3] / 272;
    keyboard->click(static_cast<int>((*list)[0] + 100 * scale), static_cast<int>((*list)[1] - 16 * scale));  // search
    keyboard->type("mana");
    keyboard->tap(XK_Return);  // the search lets go of the keys
    // Row 0, clicked again until it is selected: a click made before the frame that shows what the search found
    // is on screen does nothing, as it would for a player on a slow machine, who clicks again.
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(static_cast<int>((*list)[0] + 100 * scale), static_cast<int>((*list)[1] + 17 * scale));
        return wait_for([&] { return logged("shop: shown sell=false actionable=true"); }, 5s);
    }, 40s)) << failure_log();
    keyboard->tap(XK_BackSpace);
    keyboard->tap(XK_Up);
    click_part("backpack", std::pair{6.0f, 6.0f});
    save_settled_screenshot(*window, "shop_buy_ready.png");
    click_part("action");
    ASSERT_TRUE(wait_for([&] { return !sent(0x7A).empty(); }, 20s)) << failure_log();
    // 0x7A, vial 2874, mana (7), 2, flag 0, with a backpack.
    EXPECT_EQ(sent(0x7A).front(), (kemu::testserver::Bytes{0x7A, 0x3A, 0x0B, 7, 2, 0, 1}));
    // 2 x 50 gold and one backpack of 20: the money and the goods change, the backpack among them.
    EXPECT_TRUE(wait_for([&] { return logged("shop: goods money=380 owned=2136x255,2874x4,3470x1,2854x1"); }, 10s))
        << failure_log();
    save_settled_screenshot(*window, "shop_bought.png");

    // 3. Sell mode: "Sell All with Delay" sends the stones in portions of 100, 100 and 55, 1.1 s apart.
    const auto tabs = vandel::testing::logged_part(client_log(), "shop: shown", "tabs");
    ASSERT_TRUE(tabs);
    keyboard->click(static_cast<int>((*tabs)[0] + (*tabs)[2] * 0.75f), static_cast<int>((*tabs)[1] + (*tabs)[3] / 2));
    ASSERT_TRUE(wait_for([&] { return logged("shop: shown sell=true"); }, 10s)) << failure_log();
    save_settled_screenshot(*window, "shop_sell_list.png");
    const std::size_t sold_before = sent(0x7B).size();
    click_part("sell_all_delay");
    // The stones' portions, with the time each was first seen at the server.
    std::vector<std::pair<int, Clock::time_point>> stones;
    ASSERT_TRUE(wait_for([&] {
        const auto sells = sent(0x7B);
        for (std::size_t i = sold_before + stones.size(); i < sells.size(); ++i) {
            stones.emplace_back(sells[i].size() == 6 && sells[i][1] == 0x58 && sells[i][2] == 0x08 ? sells[i][4] : -1,
                                Clock::now());
        }
        return std::ranges::count_if(stones, [](const auto& s) { return s.first > 0; }) >= 3;
    }, 30s)) << failure_log();
    std::vector<int> portions;
    std::vector<Clock::time_point> times;
    for (const auto& [amount, at] : stones) {
        if (amount > 0) portions.push_back(amount), times.push_back(at);
    }
    EXPECT_EQ(portions, (std::vector<int>{100, 100, 55}));
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 900ms) << "not paced";
    EXPECT_TRUE(wait_for([&] { return log_count("shop: goods money=") >= 5; }, 10s)) << failure_log();
    save_settled_screenshot(*window, "shop_sold.png");

    // 4. Escape closes the shop (the close goes to the server) and the arrows walk again.
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_for([&] { return !sent(0x7C).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x7C).front().size(), 1u);
    EXPECT_TRUE(wait_for([&] { return logged("shop: closed"); }, 5s));
    keyboard->tap(XK_Up);
    EXPECT_TRUE(wait_for([&] { return steps_sent() > before; }, 10s)) << "the arrows stayed with a closed shop";
    // That Up is the only step: the arrows pressed while the shop was open walked nowhere.
    EXPECT_EQ(steps_sent(), before + 1) << "an arrow walked while the shop was open";
    save_settled_screenshot(*window, "shop_closed.png");
}

// A refusal the shop window causes shows where the player looks: "Select an item first." stands on the status
// line above the window, not under it. Screen: shop_refusal.png.
TEST_F(ShopLive, ARefusalStandsAboveTheShopWindow) {
    enter_small_world(small_world_script());
    // Where the status line lies: at the bottom of the map view, its text centred.
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << failure_log();
    const int line_y = view->centre_y + view->tile * 11 / 2 - 14;
    keyboard->tap(XK_Return);
    keyboard->type("trade");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return logged("shop: shown"); }, 10s)) << failure_log();
    const auto log = client_log();
    const auto tabs = vandel::testing::logged_part(log, "shop: shown", "tabs");
    const auto list = vandel::testing::logged_part(log, "shop: shown", "list");
    const auto action = vandel::testing::logged_part(log, "shop: shown", "action");
    ASSERT_TRUE(tabs && list && action) << failure_log();
    // The window covers the line's middle: under the window the text could not be seen.
    ASSERT_TRUE(view->centre_x - 30 >= (*list)[0] && view->centre_x + 30 <= (*list)[0] + (*list)[2]) << view->centre_x;
    ASSERT_TRUE(line_y - 8 >= (*tabs)[1] && line_y + 8 <= (*action)[1] + (*action)[3]) << line_y;

    // Nothing selected: the disabled Buy explains itself, and the words stand over the window.
    const auto before = settled_screenshot(*window);
    click_part("action");
    ASSERT_TRUE(wait_changed(*window, before, view->centre_x, line_y, 8)) << "the refusal did not show over the window\n"
                                                                          << failure_log();
    save_screenshot(*window, "shop_refusal.png");
}

}  // namespace
