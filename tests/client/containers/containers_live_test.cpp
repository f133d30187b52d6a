// The real client in the small world: the player walks to the chest and opens it with a right click, its
// window is docked and drawn, and a stack dragged out of it onto the map asks for the amount: "10" and Enter
// move ten coins. The server checks each command's bytes. The VIP list, stretched to the bottom of the chest's
// column, gives the window room; closed again, the window gives it back, and it stays after the next login.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using vandel::testing::wait_for;

class ContainersLive : public vandel::testing::LiveClient {
protected:
    // A point the client logged for the container window it last showed ("cell0", "cell4", "next"), once it has
    // shown more than `shown_before` of them.
    std::optional<std::pair<int, int>> logged_point(std::string_view name, std::size_t shown_before = 0) {
        const std::string log = client_log();
        if (shown_count(log) <= shown_before) return std::nullopt;
        return vandel::testing::container_point(log, name);
    }
    // Each side panel's frame (x, y, w, h) as it was last shown ("dock: panel shown root=NAME frame=x,y,w,h").
    using Frames = std::map<std::string, std::array<float, 4>>;
    Frames panel_frames() {
        const std::string log = client_log();
        const std::string tag = "dock: panel shown root=";
        Frames out;
        for (auto at = log.find(tag); at != std::string::npos; at = log.find(tag, at + 1)) {
            const auto name_at = at + tag.size();
            const auto frame_at = log.find(" frame=", name_at);
            std::array<float, 4> f{};
            if (frame_at == std::string::npos ||
                std::sscanf(log.c_str() + frame_at + 7, "%f,%f,%f,%f", &f[0], &f[1], &f[2], &f[3]) != 4) {
                continue;
            }
            out[log.substr(name_at, frame_at - name_at)] = f;
        }
        return out;
    }
    // Every panel of `before` stands again as tall as it stood there.
    bool heights_back(const Frames& before) {
        const Frames now = panel_frames();
        return std::ranges::all_of(before, [&](const auto& p) {
            const auto found = now.find(p.first);
            return found != now.end() && found->second[3] == p.second[3];
        });
    }
    static std::string describe(const Frames& frames) {
        std::string out;
        for (const auto& [name, f] : frames) out += name + " h=" + std::to_string(f[3]) + "\n";
        return out;
    }
    static std::size_t shown_count(const std::string& log) {
        std::size_t n = 0;
        for (auto at = log.find("containers: window shown "); at != std::string::npos; at = log.find("containers: window shown ", at + 1)) ++n;
        return n;
    }
};

TEST_F(ContainersLive, TheChestOpensInADockedWindowAndHalfAStackMovesThroughTheAmountDialog) {
    // Container windows go to the first left column (the right one is full of panels that do not move).
    vandel::testing::write_file(config / "settings.cfg", "container_panel=1\n");
    enter_small_world(small_world_script());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << "no map on screen\n" << failure_log();
    const MapView v = *steady;
    ASSERT_TRUE(panels_placed({})) << failure_log();
    // The VIP list, under the skills in the first left column, is pulled by its grip down to the window's
    // bottom: the chest's window, docked in that column, must then take its room from it.
    const auto vip = panel_frames().at("hud/vip");
    const int bottom = static_cast<int>(screenshot(*window).height) - 4;
    keyboard->drag(static_cast<int>(vip[0] + vip[2] / 2), static_cast<int>(vip[1] + vip[3] - 2),
                   static_cast<int>(vip[0] + vip[2] / 2), bottom);
    ASSERT_TRUE(wait_for([&] { return panel_frames().at("hud/vip")[3] > vip[3] + 40; }, 10s))
        << describe(panel_frames()) << failure_log();
    // A slow frame can show the grip halfway: the heights count once the drag's last move has been drawn and
    // a settled frame shows them unchanged.
    Frames full;
    ASSERT_TRUE(wait_for([&] {
        full = panel_frames();
        settled_screenshot(*window);
        return panel_frames() == full;
    }, 30s)) << describe(panel_frames()) << failure_log();
    ASSERT_TRUE(panels_placed({})) << failure_log();

    // 1. Walk beside the chest, then open it with a right click.
    constexpr kemu::testserver::mapwire::WirePosition goal{95, 99, 7};
    ASSERT_TRUE(open_chest(v));

    // 2. Its window is docked and drawn: the first cell holds the 37 coins, the fifth a backpack.
    std::optional<std::pair<int, int>> cell, bag;
    ASSERT_TRUE(wait_for([&] { return (cell = logged_point("cell0")) && (bag = logged_point("cell4")); }, 10s))
        << failure_log();
    save_settled_screenshot(*window, "containers_chest_open.png");

    // 3. The coins dragged onto the square south of the player: the amount dialog asks; 10 and Enter.
    const auto [tx, ty] = square_on_screen(v, goal, goal.x, goal.y + 1);
    keyboard->drag(cell->first, cell->second, tx, ty);
    ASSERT_TRUE(wait_for([&] { return !vandel::testing::shown_windows(client_log(), "move").empty(); }, 10s)) << failure_log();
    save_settled_screenshot(*window, "containers_move_dialog.png");
    EXPECT_TRUE(sent(0x78).empty()) << "moved without asking";
    keyboard->type("10");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return !sent(0x78).empty(); }, 10s)) << failure_log();
    // 0x78, from (0xFFFF, 0x40, slot 0), the coin's id, stack 0, to the square, 10 of them.
    const auto move = sent(0x78).front();
    ASSERT_EQ(move.size(), 15u);
    EXPECT_EQ((std::vector<std::uint8_t>{move[1], move[2], move[3], move[4], move[5]}),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0x40, 0x00, 0x00}));
    EXPECT_EQ(move[8], 0);
    EXPECT_EQ((std::vector<std::uint8_t>{move[9], move[10], move[11], move[12], move[13]}),
              (std::vector<std::uint8_t>{goal.x, 0, goal.y + 1, 0, 7}));
    EXPECT_EQ(move[14], 10);

    // 4. The backpack opens in the chest's window (a container inside keeps its window's id) and shows its
    //    first page of three; the next arrow asks for the second page.
    const std::size_t shown = shown_count(client_log());
    keyboard->click(bag->first, bag->second, 3);
    std::optional<std::pair<int, int>> next;
    ASSERT_TRUE(wait_for([&] { return (next = logged_point("next", shown)).has_value(); }, 10s)) << failure_log();
    const auto uses = sent(0x82);
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[1], (kemu::testserver::Bytes{0x82, 0xFF, 0xFF, 0x40, 0x00, 4, 0x26, 0x0B, 0, 0}));
    save_settled_screenshot(*window, "containers_backpack_page1.png");
    const std::size_t page1 = shown_count(client_log());
    keyboard->click(next->first, next->second);
    ASSERT_TRUE(wait_for([&] { return !sent(0xCC).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xCC).front(), (kemu::testserver::Bytes{0xCC, 0, 8, 0}));
    // The second page arrives and the window is built again with it.
    EXPECT_TRUE(wait_for([&] { return shown_count(client_log()) > page1; }, 10s)) << failure_log();
    save_settled_screenshot(*window, "containers_backpack_page2.png");

    // 5. The window took its room from the panels of its column; its close button gives every panel back
    //    the height it had before the chest opened.
    const Frames with_window = panel_frames();
    EXPECT_TRUE(std::ranges::any_of(full, [&](const auto& p) {
        const auto found = with_window.find(p.first);
        return found != with_window.end() && found->second[3] < p.second[3];
    })) << "no panel made room for the window\n" << describe(full) << "--\n" << describe(with_window);
    float x = 0, y = 0, w = 0;
    {
        const std::string log = client_log();
        const auto at = log.rfind("containers: window shown ");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(std::sscanf(log.c_str() + log.find(" x=", at), " x=%f y=%f w=%f", &x, &y, &w), 3) << log;
    }
    keyboard->click(static_cast<int>(x + w - 9), static_cast<int>(y + 8));
    ASSERT_TRUE(wait_for([&] { return !sent(0x87).empty(); }, 10s)) << failure_log();
    EXPECT_TRUE(wait_for([&] { return heights_back(full); }, 10s))
        << describe(full) << "--\n" << describe(panel_frames()) << failure_log();
    save_settled_screenshot(*window, "containers_closed_panels_back.png");

    // 6. Logged out, closed and started again: the panels come back at their full heights.
    ASSERT_NO_FATAL_FAILURE(log_out_and_close());
    start_and_enter();
    ASSERT_TRUE(panels_placed({})) << failure_log();
    EXPECT_TRUE(wait_for([&] { return heights_back(full); }, 10s)) << describe(full) << "--\n" << describe(panel_frames());
    save_settled_screenshot(*window, "containers_panels_after_login.png");
}

}  // namespace
