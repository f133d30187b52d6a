// The player trade in the real client against the small world, in one session: the twelve coins beside the
// player are offered to Irvela with "Trade with"; her counter offer of ten items shows in the "Trade" window, one
// of them shows its tooltip and is inspected (the answer shows over the window) and her well scrolled; Accept hands the items over (the coins leave the meadow, her items
// lie there instead) and the window closes; a second trade, of one of her items, is rejected with Escape. And the bag
// in the worn backpack, offered from its cell, is traded from there: her items come into the backpack.

#include <gtest/gtest.h>

#include <string>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "client/support/logged_parts.hpp"
#include "client/support/persist_env.hpp"
#include "graphics/image.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallWorld;
using vandel::testing::wait_for;

class TradeLive : public vandel::testing::LiveClient {
protected:
    static constexpr kemu::testserver::mapwire::WirePosition by_coins{100, 103, 7};
    MapView view;

    // Enters the small world and takes four steps east: the coins lie on the next square.
    void walk_to_coins() {
        enter_small_world(small_world_script());
        const auto steady = steady_map_view();
        ASSERT_TRUE(steady) << "no map on screen\n" << failure_log();
        view = *steady;
        for (int i = 0; i < 4; ++i) {
            keyboard->tap(XK_Right);
            ASSERT_TRUE(wait_for([&] { return sent(0x66).size() > static_cast<std::size_t>(i); }, 10s)) << failure_log();
            const std::string there = "world: player position x=" + std::to_string(by_coins.x - 3 + i) + " y=103 z=7";
            ASSERT_TRUE(wait_for([&] { return client_log().find(there) != std::string::npos; }, 15s)) << failure_log();
        }
        ASSERT_TRUE(wait_for([&] { return client_log().find("world: player position x=100 y=103 z=7") != std::string::npos; }, 15s))
            << failure_log();
    }
    std::array<float, 4> part(const std::string& name) {
        const auto r = vandel::testing::logged_part(client_log(), "trade: shown", name);
        EXPECT_TRUE(r) << name << "\n" << failure_log();
        return r.value_or(std::array<float, 4>{});
    }
    // Offers the top thing of square (x, y) to Irvela: Ctrl+click opens its menu, "Trade with" the crosshair,
    // and a click on Irvela sends the request; the window shows both offers.
    void offer(const MapView& v, kemu::testserver::mapwire::WirePosition player, int x, int y) {
        const std::size_t shown = log_count("trade: shown own=1 counter=10");
        const std::size_t menus = vandel::testing::context_menus_shown(client_log());
        const auto [sx, sy] = square_on_screen(v, player, x, y);
        keyboard->key(XK_Control_L, true);
        keyboard->click(sx, sy);
        keyboard->key(XK_Control_L, false);
        ASSERT_TRUE(wait_for([&] { return vandel::testing::context_menus_shown(client_log()) > menus; }, 10s)) << failure_log();
        settled_screenshot(*window);  // the menu is on screen
        const auto rows = vandel::testing::context_menu_rows(client_log());
        ASSERT_TRUE(rows.contains("Trade with")) << failure_log();
        const auto crosshairs = log_count("crosshair: started");
        keyboard->click(rows.at("Trade with").first, rows.at("Trade with").second);
        ASSERT_TRUE(wait_for([&] { return log_count("crosshair: started") > crosshairs; }, 20s)) << failure_log();
        const auto [bx, by] = square_on_screen(v, player, SmallWorld::trader.x, SmallWorld::trader.y);
        keyboard->move(bx, by);
        keyboard->click(bx, by);
        ASSERT_TRUE(wait_log_count("trade: shown own=1 counter=10", shown, 30s)) << failure_log();
    }
};

TEST_F(TradeLive, IrvelasOfferIsInspectedAcceptedAndASecondTradeRejectedWithEscape) {
    ASSERT_NO_FATAL_FAILURE(walk_to_coins());
    const MapView v = view;

    // 1. The coins offered to Irvela: both offers show.
    const auto [cx, cy] = square_on_screen(v, by_coins, 101, 103);
    keyboard->move(100, 600);
    const auto before = settled_screenshot(*window);
    const std::size_t armed = takes_presses_count("trade");
    ASSERT_NO_FATAL_FAILURE(offer(v, by_coins, 101, 103));
    save_settled_screenshot(*window, "trade_offers.png");

    // 2. The pointer resting on the fifth slot of her offer (side 1, index 4) shows what it holds; a click
    //    inspects it, and the answer stands over the window where the player looks, in white.
    const auto counter = part("counter_well");
    const float scale = counter[3] / 74;
    const int slot_x = static_cast<int>(counter[0] + 19 * scale), slot_y = static_cast<int>(counter[1] + 55 * scale);
    const auto resting = settled_screenshot(*window);
    keyboard->move(slot_x, slot_y);
    // The tooltip box opens below and right of the pointer.
    EXPECT_TRUE(wait_changed(*window, resting, slot_x + 40, slot_y + 30, 12)) << "no tooltip\n" << failure_log();
    save_settled_screenshot(*window, "trade_item_tooltip.png");
    const auto unlooked = screenshot(*window);
    keyboard->click(slot_x, slot_y);
    ASSERT_TRUE(wait_for([&] { return !sent(0x7E).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x7E).front(), (kemu::testserver::Bytes{0x7E, 1, 4}));
    EXPECT_TRUE(wait_for([&] { return look_text_shown(unlooked, v); }, 10s)) << "the look's text is not on screen\n"
                                                                             << failure_log();
    save_settled_screenshot(*window, "trade_item_looked.png");
    keyboard->wheel(static_cast<int>(counter[0] + counter[2] / 2), static_cast<int>(counter[1] + counter[3] / 2), -1);
    save_settled_screenshot(*window, "trade_inspected.png");

    // 3. Accept, once the window takes presses: both accept, the items change hands and the trade ends.
    const auto accept = part("accept");
    ASSERT_TRUE(wait_takes_presses("trade", armed)) << failure_log();
    keyboard->click(static_cast<int>(accept[0] + accept[2] / 2), static_cast<int>(accept[1] + accept[3] / 2));
    ASSERT_TRUE(wait_for([&] { return !sent(0x7F).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x7F).front(), (kemu::testserver::Bytes{0x7F}));
    ASSERT_TRUE(wait_for([&] { return log_count("trade: closed") == 1; }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x7F).size(), 1u);
    keyboard->move(100, 600);
    const auto after = settled_screenshot(*window);
    save_settled_screenshot(*window, "trade_accepted.png");
    int changed = 0;
    for (int y = cy - 12; y < cy + 12; y += 2) {
        for (int x = cx - 12; x < cx + 12; x += 2) changed += vandel::testing::rgb_at(before, x, y) == vandel::testing::rgb_at(after, x, y) ? 0 : 1;
    }
    EXPECT_GT(changed, 20) << "the coins' square looks as before";
    EXPECT_TRUE(sent(0x80).empty());

    // 4. A second trade, of one of Irvela's items now on the meadow, is rejected with Escape.
    ASSERT_NO_FATAL_FAILURE(offer(v, by_coins, 101, 103));
    const std::size_t steps = sent(0x65).size() + sent(0x66).size() + sent(0x67).size() + sent(0x68).size();
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_for([&] { return !sent(0x80).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x80).front(), (kemu::testserver::Bytes{0x80}));
    ASSERT_TRUE(wait_for([&] { return log_count("trade: closed") == 2; }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x65).size() + sent(0x66).size() + sent(0x67).size() + sent(0x68).size(), steps);
    save_settled_screenshot(*window, "trade_rejected.png");
}

// The bag in the worn backpack's first cell, offered to Irvela from there: "Trade with" in the cell's menu, a click
// on her, both offers; accepted, the bag leaves the backpack and her items come into it. Screens:
// trade_from_backpack.png, trade_from_backpack_accepted.png.
TEST_F(TradeLive, AnItemInTheBackpackIsOfferedAndTradedFromThere) {
    enter_small_world(small_world_script());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << "no map on screen\n" << failure_log();
    ASSERT_TRUE(panels_placed({7})) << failure_log();
    const auto frame = vandel::testing::equipment_frame(client_log());
    ASSERT_TRUE(frame) << failure_log();

    // 1. The backpack, right-clicked in its slot, opens; its first cell holds the bag.
    ASSERT_TRUE(wait_on_screen("hud: panel built panel=7")) << failure_log();
    const auto [bx, by] = vandel::testing::back_slot_at(*frame);
    keyboard->click(bx, by, 3);
    std::optional<std::pair<int, int>> cell;
    ASSERT_TRUE(wait_for([&] { return (cell = vandel::testing::container_point(client_log(), "cell0")).has_value(); }, 20s))
        << failure_log();
    ASSERT_TRUE(wait_on_screen("containers: window shown")) << failure_log();
    keyboard->move(100, 600);
    const auto with_bag = settled_screenshot(*window);

    // 2. Its menu (Ctrl and a right click), "Trade with", and a click on Irvela: the request names the backpack's
    //    cell.
    const std::size_t menus = vandel::testing::context_menus_shown(client_log());
    keyboard->key(XK_Control_L, true);
    keyboard->click(cell->first, cell->second, 3);
    keyboard->key(XK_Control_L, false);
    ASSERT_TRUE(wait_for([&] { return vandel::testing::context_menus_shown(client_log()) > menus; }, 10s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("context menu: shown rows=")) << failure_log();
    const auto rows = vandel::testing::context_menu_rows(client_log());
    ASSERT_TRUE(rows.contains("Trade with")) << failure_log();
    const auto crosshairs = log_count("crosshair: started");
    keyboard->click(rows.at("Trade with").first, rows.at("Trade with").second);
    ASSERT_TRUE(wait_for([&] { return log_count("crosshair: started") > crosshairs; }, 20s)) << failure_log();
    const auto [ix, iy] = square_on_screen(*steady, SmallWorld::start, SmallWorld::trader.x, SmallWorld::trader.y);
    const std::size_t armed = takes_presses_count("trade");
    keyboard->move(ix, iy);
    keyboard->click(ix, iy);
    ASSERT_TRUE(wait_for([&] { return !sent(0x7D).empty(); }, 10s)) << failure_log();
    const auto asked = sent(0x7D).front();
    ASSERT_EQ(asked.size(), 13u);
    EXPECT_EQ(std::vector<std::uint8_t>(asked.begin() + 1, asked.begin() + 6),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0x40, 0, 0}))
        << "the first cell of container window 0";
    ASSERT_TRUE(wait_for([&] { return log_count("trade: shown own=1 counter=10") > 0; }, 20s)) << failure_log();
    EXPECT_EQ(client_log().find("You are too far away."), std::string::npos) << failure_log();
    save_settled_screenshot(*window, "trade_from_backpack.png");

    // 3. Accepted: the trade ends, and the backpack's first cell shows one of her items in the bag's place.
    const auto accept = part("accept");
    ASSERT_TRUE(wait_takes_presses("trade", armed)) << failure_log();
    keyboard->click(static_cast<int>(accept[0] + accept[2] / 2), static_cast<int>(accept[1] + accept[3] / 2));
    ASSERT_TRUE(wait_for([&] { return log_count("trade: closed") == 1; }, 10s)) << failure_log();
    keyboard->move(100, 600);
    EXPECT_TRUE(wait_changed(*window, with_bag, cell->first, cell->second, 10)) << "the bag is still in the backpack\n"
                                                                              << failure_log();
    save_settled_screenshot(*window, "trade_from_backpack_accepted.png");
}

// A player's quick double and triple click on Accept, each in a session of its own, on each back end: the first
// click accepts; once the trade has ended, the later ones fall where its window stood, on the map, and the
// character stays where it was.
struct AcceptClicks {
    int clicks;
    int apart_ms;  // between two presses
    int graphics_api;  // the Engine setting: 1 Vulkan, 3 OpenGL ES
};

class TradeAcceptLive : public TradeLive, public ::testing::WithParamInterface<AcceptClicks> {
protected:
    std::size_t walks_sent() {
        std::size_t n = 0;
        for (const std::uint8_t op : {0x64, 0x65, 0x66, 0x67, 0x68, 0x6A, 0x6B, 0x6C, 0x6D}) n += sent(op).size();
        return n;
    }
};

TEST_P(TradeAcceptLive, AcceptOnceAndNeitherSpendNorWalkAgain) {
    const AcceptClicks c = GetParam();
    vandel::testing::write_file(config / "settings.cfg", "graphics_api=" + std::to_string(c.graphics_api) + "\n");
    ASSERT_NO_FATAL_FAILURE(walk_to_coins());
    EXPECT_NE(client_log().find(c.graphics_api == 3 ? "graphics adapter backend=Gl" : "graphics adapter backend=Vulkan"),
              std::string::npos)
        << failure_log();
    keyboard->move(100, 600);
    settled_screenshot(*window);  // the last step's glide has ended
    const std::size_t armed = takes_presses_count("trade");
    ASSERT_NO_FATAL_FAILURE(offer(view, by_coins, 101, 103));
    const auto accept = part("accept");
    ASSERT_TRUE(wait_takes_presses("trade", armed)) << failure_log();
    const std::size_t spending = log_count("kemu-ui: root takes presses");
    const auto standing = logged_position();
    ASSERT_TRUE(standing) << failure_log();
    const std::size_t walks = walks_sent();
    keyboard->clicks(static_cast<int>(accept[0] + accept[2] / 2), static_cast<int>(accept[1] + accept[3] / 2), c.clicks,
                     std::chrono::milliseconds(c.apart_ms));
    ASSERT_TRUE(wait_for([&] { return log_count("trade: closed") == 1; }, 10s)) << failure_log();
    // Every click has been read once a turn made after them reaches the server: a walk that one of them started
    // would have gone out before it.
    const std::size_t turns = sent(0x6F).size();
    keyboard->chord(XK_Control_L, XK_Up);
    ASSERT_TRUE(wait_for([&] { return sent(0x6F).size() > turns; }, 10s)) << failure_log();
    save_settled_screenshot(*window, "trade_accepted_" + std::to_string(c.clicks) + "_clicks_" +
                                         std::to_string(c.apart_ms) + "ms_api" + std::to_string(c.graphics_api) + ".png");
    // The server holds exactly one accept and no rejection; no other window that spends came up; the character
    // neither walked nor moved.
    EXPECT_EQ(sent(0x7F).size(), 1u) << failure_log();
    EXPECT_TRUE(sent(0x80).empty());
    EXPECT_EQ(log_count("kemu-ui: root takes presses"), spending) << failure_log();
    EXPECT_EQ(walks_sent(), walks) << failure_log();
    EXPECT_EQ(logged_position(), standing) << failure_log();
}

INSTANTIATE_TEST_SUITE_P(DoubleAndTripleOnBothBackEnds, TradeAcceptLive,
                         ::testing::Values(AcceptClicks{2, 40, 1}, AcceptClicks{3, 150, 1}, AcceptClicks{2, 150, 3},
                                           AcceptClicks{3, 40, 3}),
                         [](const ::testing::TestParamInfo<AcceptClicks>& info) {
                             return std::to_string(info.param.clicks) + "Clicks" + std::to_string(info.param.apart_ms) +
                                    "MsApart" + (info.param.graphics_api == 3 ? "OpenGlEs" : "Vulkan");
                         });

// The small world stops in the middle of a trade, at each interface text size on the client's own window: the
// trade's window closes while the client tries to come back, and once the world is up again on its port and the
// client is back in it, the window stays closed and Local Chat says why the trade ended. Screens:
// trade_lost_<percent>.png (the reconnect banner), trade_lost_reconnected_<percent>.png.
class TradeLostLive : public TradeLive, public ::testing::WithParamInterface<int> {
protected:
    std::string shot_name(std::string_view what) const {
        return "trade_" + std::string(what) + "_" + vandel::testing::text_size_percent(GetParam()) + ".png";
    }
};

TEST_P(TradeLostLive, TheWorldStoppingMidTradeEndsTheTradeAndTheReconnectDoesNotBringItBack) {
    vandel::testing::write_file(config / "settings.cfg", "ui_scale=" + std::to_string(GetParam()) + "\n");
    ASSERT_NO_FATAL_FAILURE(walk_to_coins());
    keyboard->move(100, 600);
    settled_screenshot(*window);  // the last step's glide has ended
    ASSERT_NO_FATAL_FAILURE(offer(view, by_coins, 101, 103));
    const std::size_t shown = log_count("trade: shown"), consoles = log_count("kemu-ui: root on screen root=hud/chat");

    // 1. The world stops: the window closes at once, under the reconnect banner.
    const std::uint16_t port = server->port();
    server.reset();
    ASSERT_TRUE(wait_log_count("trade: ended with the connection", 0, 20s)) << failure_log();
    ASSERT_TRUE(wait_log_count("trade: closed", 0)) << failure_log();
    ASSERT_TRUE(wait_on_screen("trade: closed")) << failure_log();
    save_settled_screenshot(*window, shot_name("lost"));

    // 2. The world up again on its port: the client comes back into it, the trade does not.
    server = std::make_unique<kemu::testserver::TestServer>(small_world_script(), port);
    ASSERT_TRUE(wait_log_count("net: entered world", 1, 60s)) << failure_log();
    ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=hud/chat", consoles, 20s)) << failure_log();
    ASSERT_TRUE(steady_map_view()) << failure_log();
    EXPECT_EQ(log_count("trade: shown"), shown) << "the lost trade came back\n" << failure_log();
    EXPECT_TRUE(sent(0x7F).empty() && sent(0x80).empty());
    save_settled_screenshot(*window, shot_name("lost_reconnected"));
}

INSTANTIATE_TEST_SUITE_P(EachTextSize, TradeLostLive, ::testing::Values(0, 1, 2),
                         vandel::testing::text_size_name);

}  // namespace
