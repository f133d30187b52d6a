// The mouse in the real client against the small world, with pointer events through the X server: a left
// click walks to a square, a right click opens the chest beside the player, Ctrl+click opens the context
// menu over the chest and a click on its "Look" row looks at it; a right click greets the NPC and her
// console line's menu messages her; "Trade with" picks a player with the crosshair. The server checks each
// command's bytes.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "graphics/hud_layout.hpp"
#include "graphics/image.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallWorld;
using vandel::testing::wait_for;
using vandel::testing::rgb_at;

class MouseLive : public vandel::testing::LiveClient {
protected:
    // The share of sampled pixels of the box (x0, y0)-(x1, y1) that differ between two screenshots.
    static double changed_share(const kemu::graphics::RgbaImage& a, const kemu::graphics::RgbaImage& b, int x0, int y0,
                                int x1, int y1) {
        int changed = 0, samples = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 3, ++samples) changed += rgb_at(a, x, y) == rgb_at(b, x, y) ? 0 : 1;
        }
        return samples == 0 ? 0.0 : static_cast<double>(changed) / samples;
    }
    // How many context menus the client has shown so far, and the rows of the last by label.
    std::size_t menus_shown() { return vandel::testing::context_menus_shown(client_log()); }
    std::map<std::string, std::pair<int, int>> menu_rows() { return vandel::testing::context_menu_rows(client_log()); }
    // Enters the small world and walks from the start to the square with a click; `v` is the map view.
    void enter_and_walk_to(kemu::testserver::mapwire::WirePosition to, MapView& v) {
        enter_small_world(small_world_script());
        const auto steady = steady_map_view();
        ASSERT_TRUE(steady) << "no map on screen\n" << failure_log();
        v = *steady;
        ASSERT_TRUE(click_to_walk(v, SmallWorld::start, to.x, to.y, [&](const auto& p) {
            return p == std::tuple{unsigned{to.x}, unsigned{to.y}, unsigned{to.z}};
        })) << failure_log();
    }
    // The frame of a docked panel's root (say "hud/vip") as the client last laid it out.
    std::optional<kemu::graphics::Rect> panel_frame(const std::string& root) {
        const std::string log = client_log();
        const auto at = log.rfind("dock: panel shown root=" + root + " frame=");
        if (at == std::string::npos) return std::nullopt;
        kemu::graphics::Rect r{};
        const auto from = log.find(" frame=", at) + 7;
        if (std::sscanf(log.c_str() + from, "%f,%f,%f,%f", &r.x, &r.y, &r.w, &r.h) != 4) return std::nullopt;
        return r;
    }
    // Whether a per-character record whose file name holds `name` holds `text`.
    bool record_holds(const std::string& name, const std::string& text) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(config)) {
            if (!entry.is_regular_file() || entry.path().filename().string().find(name) == std::string::npos) continue;
            if (vandel::testing::read_file(entry.path()).find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Opens a menu with a click and waits until the client shows it and it is drawn; its rows by label.
    std::map<std::string, std::pair<int, int>> open_menu_by(int x, int y, int button) {
        const auto shown = menus_shown();
        const auto before = screenshot(*window);
        keyboard->click(x, y, button);
        if (!wait_for([&] { return menus_shown() > shown; }, 10s)) return {};
        auto rows = menu_rows();
        if (!rows.empty()) {
            EXPECT_TRUE(wait_changed(*window, before, rows.begin()->second.first, rows.begin()->second.second, 4));
        }
        return rows;
    }
    static std::vector<std::string> labels_of(const std::map<std::string, std::pair<int, int>>& rows) {
        std::vector<std::string> out;
        for (const auto& [label, at] : rows) out.push_back(label);
        return out;
    }
};

TEST_F(MouseLive, ClickWalksRightClickOpensTheChestAndTheMenuLooksAtIt) {
    enter_small_world(small_world_script());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << "no map on screen\n" << failure_log();
    const MapView v = *steady;

    // 1. A left click on the square inside the house door's way: one auto-walk there, and the client's
    //    own world shows the player where the server put it.
    constexpr kemu::testserver::mapwire::WirePosition goal{95, 99, 7};
    const auto [gx, gy] = square_on_screen(v, SmallWorld::start, goal.x, goal.y);
    keyboard->click(gx, gy);
    ASSERT_TRUE(wait_for([&] { return !sent(0x64).empty(); }, 10s)) << failure_log();
    const auto walk = sent(0x64).front();
    ASSERT_GE(walk.size(), 3u);
    EXPECT_EQ(walk[1] + 2u, walk.size());
    ASSERT_TRUE(wait_for([&] { return logged_position() == std::tuple{95u, 99u, 7u}; }, 15s)) << failure_log();
    settled_screenshot(*window);  // the last glide ends

    // 2. A right click on the chest beside the player opens it: use_item at the chest, its stack
    //    position 1 above the floor, into container 0.
    const auto [cx, cy] = square_on_screen(v, goal, SmallWorld::chest.x, SmallWorld::chest.y);
    keyboard->click(cx, cy, 3);
    ASSERT_TRUE(wait_for([&] { return !sent(0x82).empty(); }, 10s)) << failure_log();
    const kemu::testserver::Bytes use{0x82, 94, 0, 98, 0, 7, 0x2E, 0x0B, 1, 0};
    EXPECT_EQ(sent(0x82).front(), use);

    // 3. Ctrl+click on the chest: the context menu opens beside the pointer. The chest's container window
    //    and the last glide settle first (they come late on a loaded machine), with the pointer off the map so
    //    that no tooltip stands in the screens compared.
    keyboard->move(100, 600);
    const auto before = settled_screenshot(*window);
    keyboard->key(XK_Control_L, true);
    keyboard->click(cx, cy);
    keyboard->key(XK_Control_L, false);
    // The menu's rows lie below and right of the point: what showed there before is covered.
    auto shot = screenshot(*window);
    EXPECT_TRUE(wait_for([&] { return changed_share(before, shot = screenshot(*window), cx + 4, cy + 4, cx + 50, cy + 40) > 0.5; },
                         10s)) << "no menu under the point";
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "mouse_context_menu.png", shot).has_value());
    EXPECT_EQ(sent(0x8C).size(), 0u);

    // 4. A click on its first row, "Look": the look at the chest's square and stack position.
    keyboard->click(cx + 20, cy + 8);
    ASSERT_TRUE(wait_for([&] { return !sent(0x8C).empty(); }, 10s)) << failure_log();
    const kemu::testserver::Bytes look{0x8C, 94, 0, 98, 0, 7, 0, 0, 1};
    EXPECT_EQ(sent(0x8C).front(), look);
    keyboard->move(100, 600);
    EXPECT_TRUE(wait_for([&] { return near(rgb_at(screenshot(*window), cx + 20, cy + 20), rgb_at(before, cx + 20, cy + 20)); },
                         10s)) << "the menu stayed open";

    // 5. The twelve coins on the meadow dragged one square west with Ctrl held: all of them move.
    const auto [fx, fy] = square_on_screen(v, goal, 101, 103);
    const auto [tx, ty] = square_on_screen(v, goal, 100, 103);
    keyboard->key(XK_Control_L, true);
    keyboard->drag(fx, fy, tx, ty);
    keyboard->key(XK_Control_L, false);
    ASSERT_TRUE(wait_for([&] { return !sent(0x78).empty(); }, 10s)) << failure_log();
    const kemu::testserver::Bytes move{0x78, 101, 0, 103, 0, 7, 0x54, 0x08, 1, 100, 0, 103, 0, 7, 12};
    EXPECT_EQ(sent(0x78).front(), move);
    EXPECT_TRUE(sent(0x64).size() == 1u) << "the drag walked";

    // 6. A right click on the rune starts the crosshair at the pointer; a click on the NPC uses it on her.
    const auto [rx, ry] = square_on_screen(v, goal, SmallWorld::rune.x, SmallWorld::rune.y);
    const auto bare = screenshot(*window);
    keyboard->click(rx, ry, 3);
    auto aiming = screenshot(*window);
    EXPECT_TRUE(wait_for([&] { return changed_share(bare, aiming = screenshot(*window), rx + 14, ry + 14, rx + 60, ry + 36) > 0.5; },
                         10s)) << "no hint beside the pointer";
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "mouse_crosshair.png", aiming).has_value());
    EXPECT_TRUE(sent(0x82).size() == 1u) << "the rune was used without a target";
    const auto [nx, ny] = square_on_screen(v, goal, 96, 99);
    keyboard->click(nx, ny);
    ASSERT_TRUE(wait_for([&] { return !sent(0x84).empty(); }, 10s)) << failure_log();
    const kemu::testserver::Bytes on_npc{0x84, 97, 0, 100, 0, 7, 0x51, 0x0C, 1, 0x01, 0, 0, 0x80};
    EXPECT_EQ(sent(0x84).front(), on_npc);
}

TEST_F(MouseLive, RightClickGreetsTheNpcAndHerConsoleLinesMenuMessagesHer) {
    constexpr kemu::testserver::mapwire::WirePosition inside{95, 99, 7};
    MapView v;
    ASSERT_NO_FATAL_FAILURE(enter_and_walk_to(inside, v));

    // 1. A right click on Marla greets her in the NPCs' channel, addressed to her; she is not attacked.
    const auto [mx, my] = square_on_screen(v, inside, 96, 99);
    const auto quiet = screenshot(*window);
    keyboard->click(mx, my, 3);
    ASSERT_TRUE(wait_for([&] { return !sent(0x96).empty(); }, 10s)) << failure_log();
    const kemu::testserver::Bytes hi{0x96, 5, SmallWorld::npc_channel, 0, 2, 0, 'h', 'i', 0x01, 0, 0, 0x80};
    EXPECT_EQ(sent(0x96).front(), hi);
    EXPECT_TRUE(sent(0xA1).empty()) << "the NPC was attacked";

    // 2. Her answer comes to the front in the NPCs' tab; a right click on it opens the line's menu.
    const auto layout = kemu::graphics::hud_layout_strips(1, 1, {}, static_cast<float>(quiet.width),
                                                          static_cast<float>(quiet.height), 140);
    const auto& console = layout.console;
    const int bottom_row_y = static_cast<int>(console.y + 38 + console.h - 68 - 6);
    EXPECT_TRUE(wait_changed(*window, quiet, static_cast<int>(console.x + 60), bottom_row_y, 6)) << "no answer";
    save_settled_screenshot(*window, "mouse_npc_greeting.png");
    const auto rows = context_menu_at([&] { return std::pair{static_cast<int>(console.x + 30), bottom_row_y}; },
                                      [](const auto& r) { return r.contains("Message to Marla"); });
    save_screenshot(*window, "mouse_console_line_menu.png");
    const std::vector<std::string> expected{"Add to VIP list", "Copy message", "Copy name",  "Ignore Marla",
                                           "Message to Marla", "Report rule violation", "Select all"};
    EXPECT_EQ(labels_of(rows), expected) << failure_log();

    // 3. "Message to Marla" opens a private conversation with her.
    ASSERT_TRUE(rows.contains("Message to Marla"));
    const auto [rx, ry] = rows.at("Message to Marla");
    keyboard->click(rx, ry);
    ASSERT_TRUE(wait_for([&] { return !sent(0x9A).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x9A).front(), (kemu::testserver::Bytes{0x9A, 5, 0, 'M', 'a', 'r', 'l', 'a'}));
}

TEST_F(MouseLive, TradeWithPicksAPlayerWithTheCrosshair) {
    // Next to the twelve coins on the meadow.
    constexpr kemu::testserver::mapwire::WirePosition by_coins{100, 103, 7};
    MapView v;
    ASSERT_NO_FATAL_FAILURE(enter_and_walk_to(by_coins, v));

    // 1. Ctrl+click on the coins: their menu offers "Trade with".
    const auto [cx, cy] = square_on_screen(v, by_coins, 101, 103);
    keyboard->key(XK_Control_L, true);
    const auto rows = open_menu_by(cx, cy, 1);
    keyboard->key(XK_Control_L, false);
    ASSERT_TRUE(rows.contains("Trade with")) << failure_log();

    // 2. The row starts the crosshair; a click on Irvela asks her to trade the coins.
    const auto [tx, ty] = rows.at("Trade with");
    keyboard->click(tx, ty);
    const auto [bx, by] = square_on_screen(v, by_coins, SmallWorld::trader.x, SmallWorld::trader.y);
    const auto unaimed = screenshot(*window);
    keyboard->move(bx, by);
    EXPECT_TRUE(wait_for([&] { return changed_share(unaimed, screenshot(*window), bx + 14, by + 14, bx + 60, by + 36) > 0.5; },
                         10s)) << "no hint beside the pointer";
    save_screenshot(*window, "mouse_trade_crosshair.png");
    EXPECT_TRUE(sent(0x7D).empty()) << "sent before a partner was picked";
    keyboard->click(bx, by);
    ASSERT_TRUE(wait_for([&] { return !sent(0x7D).empty(); }, 10s)) << failure_log();
    const kemu::testserver::Bytes request{0x7D, 101, 0, 103, 0, 7, 0x54, 0x08, 1, 0x07, 0, 0, 0x10};
    EXPECT_EQ(sent(0x7D).front(), request);
    save_settled_screenshot(*window, "mouse_trade_requested.png");
}

TEST_F(MouseLive, TheVipListAndTheBattleListOpenTheirMenusAndSaveWhatIsChosen) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << "no map on screen\n" << failure_log();

    // 1. A right click in the VIP panel beside its (no) rows, below the empty list's "Add VIP" button: the
    //    list's menu, sorted by status so far.
    const auto vip = panel_frame("hud/vip");
    ASSERT_TRUE(vip) << failure_log();
    const auto vip_rows = open_menu_by(static_cast<int>(vip->x + vip->w / 2), static_cast<int>(vip->y + vip->h * 0.9f), 3);
    save_screenshot(*window, "mouse_vip_menu.png");
    const std::vector<std::string> vip_expected{"Add new VIP", "Cancel", "Hide offline", "Sort by name", "Sort by type"};
    ASSERT_EQ(labels_of(vip_rows), vip_expected) << failure_log();
    const auto [nx, ny] = vip_rows.at("Sort by name");
    keyboard->click(nx, ny);
    EXPECT_TRUE(wait_for([&] { return record_holds("vip", "sort=name\nhide_offline=0\n"); }, 5s)) << failure_log();

    // 2. The battle list's sort button (left of the title's collapse and close buttons): its keys and order.
    const auto battle = panel_frame("hud/battle");
    ASSERT_TRUE(battle) << failure_log();
    const auto sort_rows = open_menu_by(static_cast<int>(battle->x + battle->w - 46), static_cast<int>(battle->y + 8), 1);
    save_screenshot(*window, "mouse_battle_sort_menu.png");
    const std::vector<std::string> sort_expected{"Ascending", "Descending", "Distance", "HP", "Name", "Screen age", "Total age"};
    ASSERT_EQ(labels_of(sort_rows), sort_expected) << failure_log();
    const auto [dx, dy] = sort_rows.at("Descending");
    keyboard->click(dx, dy);
    EXPECT_TRUE(wait_for([&] { return record_holds("battle", "order=desc\n"); }, 5s)) << failure_log();
}

}  // namespace
