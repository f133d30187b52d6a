// The VIP dialogs in the real client against the small world: the VIP list's menu opens "Add VIP", a
// name the world does not know comes back refused under the field (the window grows), a known one joins the
// list, and the pointer resting on its row shows its status; the row's menu opens "Edit VIP", where a description
// is typed and saved into "vipinfo", and the row's tooltip then shows the description; removing the VIP offers the
// undo banner, whose button adds it back. Screens: vip_add_refused.png, vip_added.png, vip_row_tooltip_status.png,
// vip_edit.png, vip_row_tooltip_description.png, vip_undo_banner.png. And the list kept by the world across a
// restart of the server, with the world's ping echo and the chest's window left behind (VipKeptLive).

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/dialog_driving.hpp"
#include "support/live_client.hpp"
#include "testserver/small_world.hpp"
#include "testserver/world_keep.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallWorld;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

// The frame of the last root built for panel `panel` ("hud: panel built panel=N frame=x,y,w,h").
std::optional<Box> panel_frame(const std::string& log, int panel) {
    const std::string tag = "hud: panel built panel=" + std::to_string(panel) + " frame=";
    const auto at = log.rfind(tag);
    Box b;
    if (at == std::string::npos || std::sscanf(log.c_str() + at + tag.size(), "%f,%f,%f,%f", &b.x, &b.y, &b.w, &b.h) != 4) {
        return std::nullopt;
    }
    return b;
}

class VipLive : public LiveClient {
protected:
    // Enters the small world and shows the VIP panel (Ctrl+P when it is hidden): a point of the list's empty
    // body, aimed where the panel was last built.
    void show_vip_list() {
        enter_small_world(small_world_script());
        ASSERT_TRUE(steady_map_view()) << failure_log();
        // The dock has fitted its columns to the window once the world showed.
        ASSERT_TRUE(wait_for([&] { return log_count("dock: refit") > 0; }, 20s)) << failure_log();
        if (!panel_frame(client_log(), 1)) keyboard->chord(XK_Control_L, XK_p);
        ASSERT_TRUE(wait_for([&] { return panel_frame(client_log(), 1).has_value(); }, 10s)) << failure_log();
    }
    std::pair<int, int> list_body() {
        const auto p = *panel_frame(client_log(), 1);
        return std::pair{static_cast<int>(p.x + 30), static_cast<int>(p.y + 80)};
    }
};

TEST_F(VipLive, AddARefusedNameThenAKnownOneDescribeItRemoveItAndUndo) {
    // 1. The VIP panel, and the list's menu (a right click on the empty list).
    ASSERT_NO_FATAL_FAILURE(show_vip_list());
    const auto body = [&] { return list_body(); };
    auto rows = context_menu_at(body, [](const auto& r) { return r.contains("Add new VIP"); });
    ASSERT_FALSE(rows.empty()) << failure_log();
    save_screenshot(*window, "vip_list_menu.png");
    keyboard->click(rows.at("Add new VIP").first, rows.at("Add new VIP").second);
    const auto adds = [&] { return shown_windows(client_log(), "vip_add"); };
    ASSERT_TRUE(wait_for([&] { return adds().size() == 1; }, 10s)) << failure_log();
    // At the client's default text size (125 %) the title's line stands 2 px lower than at 100 %, and each
    // dialog is as much taller.
    EXPECT_EQ(adds().back().h, 70 + 2);

    // 2. A name the world does not know: the dialog comes back with the server's reason, 16 px taller.
    keyboard->type("nobody");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return sent(0xDC).size() == 1; }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xDC).front(), (kemu::testserver::Bytes{0xDC, 6, 0, 'n', 'o', 'b', 'o', 'd', 'y'}));
    ASSERT_TRUE(wait_for([&] { return adds().size() == 2; }, 10s)) << failure_log();
    EXPECT_EQ(adds().back().h, 86 + 2);
    save_settled_screenshot(*window, "vip_add_refused.png");

    // 3. The name is cleared with Backspace and a known one added: Irvela joins the list.
    for (int i = 0; i < 6; ++i) keyboard->tap(XK_BackSpace);
    keyboard->type("irvela");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return sent(0xDC).size() == 2; }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xDC).back(), (kemu::testserver::Bytes{0xDC, 6, 0, 'i', 'r', 'v', 'e', 'l', 'a'}));

    // 4. The row's menu (a right click on the first row, once Irvela is listed there) and "Edit Irvela".
    const auto row = [&] {
        const auto p = *panel_frame(client_log(), 1);
        return std::pair{static_cast<int>(p.x + 30), static_cast<int>(p.y + 18 + 8)};
    };
    // The pointer rests on the list's empty body, where nothing has a tooltip, then on the row: the tooltip box
    // opens below and right of it. The shot once it is drawn.
    const auto row_tooltip = [&](const std::string& shot) {
        keyboard->move(body().first, body().second);
        const auto resting = settled_screenshot(*window);
        const auto [rx, ry] = row();
        keyboard->move(rx, ry);
        EXPECT_TRUE(wait_changed(*window, resting, rx + 30, ry + 26, 6)) << "no tooltip on the row\n" << failure_log();
        const auto tip = settled_screenshot(*window);
        save_screenshot(*window, shot);
        keyboard->move(body().first, body().second);
        return tip;
    };
    rows = context_menu_at(row, [](const auto& r) { return r.contains("Edit Irvela"); });
    ASSERT_FALSE(rows.empty()) << failure_log();
    save_screenshot(*window, "vip_row_menu.png");
    keyboard->tap(XK_Escape);
    save_settled_screenshot(*window, "vip_added.png");
    const auto status_tip = row_tooltip("vip_row_tooltip_status.png");
    rows = context_menu_at(row, [](const auto& r) { return r.contains("Edit Irvela"); });
    ASSERT_FALSE(rows.empty()) << failure_log();
    keyboard->click(rows.at("Edit Irvela").first, rows.at("Edit Irvela").second);
    ASSERT_TRUE(wait_for([&] { return shown_windows(client_log(), "vip_edit").size() == 1; }, 10s)) << failure_log();
    // 252 px wide at 100 %; at the default text size the field steps aside for its wider label and the window
    // grows with it.
    EXPECT_GE(shown_windows(client_log(), "vip_edit").back().w, 252);
    EXPECT_EQ(shown_windows(client_log(), "vip_edit").back().h, 130 + 2);
    keyboard->type("my friend");
    save_settled_screenshot(*window, "vip_edit.png");
    keyboard->tap(XK_Return);

    // 5. The description is kept for Irvela's id in the character's "vipinfo" record.
    bool stored = false;
    ASSERT_TRUE(wait_for(
        [&] {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                if (!entry.is_regular_file() || entry.path().filename().string().find("vipinfo") == std::string::npos) continue;
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                stored = text.str().find(std::to_string(SmallWorld::trader_id) + "\t0\tmy friend") != std::string::npos;
            }
            return stored;
        },
        10s))
        << failure_log();

    // The row's tooltip now shows the description in place of the status.
    const auto described_tip = row_tooltip("vip_row_tooltip_description.png");
    const auto [rx, ry] = row();
    int differing = 0;
    for (int y = ry + 14; y < ry + 32; ++y) {
        for (int x = rx + 14; x < rx + 80; ++x) differing += near(rgb_at(status_tip, x, y), rgb_at(described_tip, x, y)) ? 0 : 1;
    }
    EXPECT_GT(differing, 20) << "the tooltip still shows the status";

    // 6. The row's "Remove Irvela": the removal goes out and the banner offers it back.
    rows = context_menu_at(row, [](const auto& r) { return r.contains("Remove Irvela"); });
    ASSERT_FALSE(rows.empty()) << failure_log();
    const auto before_removal = screenshot(*window);
    keyboard->click(rows.at("Remove Irvela").first, rows.at("Remove Irvela").second);
    ASSERT_TRUE(wait_for([&] { return !sent(0xDD).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xDD).front(), (kemu::testserver::Bytes{0xDD, 0x07, 0, 0, 0x10}));
    ASSERT_TRUE(wait_for([&] { return shown_windows(client_log(), "undo").size() == 1; }, 10s)) << failure_log();
    // The banner offers the undo for 5 seconds only: its button is pressed as soon as it is drawn.
    const auto banner = shown_windows(client_log(), "undo").back();
    const int undo_x = static_cast<int>(banner.x + banner.w - 8 - 14);
    const int undo_y = static_cast<int>(banner.y + banner.h / 2);
    ASSERT_TRUE(wait_changed(*window, before_removal, undo_x, undo_y, 4, 3s)) << failure_log();
    save_screenshot(*window, "vip_undo_banner.png");
    keyboard->click(undo_x, undo_y);
    ASSERT_TRUE(wait_for([&] { return sent(0xDC).size() == 3; }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xDC).back(), with_text({0xDC}, "Irvela"));
}

TEST_F(VipLive, ANameTypedTheMomentTheAddDialogOpensGoesOutEvenWhileItsFirstFrameIsSlow) {
    // Every frame waits between its drawing and its showing while this file says so.
    const std::filesystem::path slow = std::filesystem::path(config) / "slow_frame_ms";
    client_env.push_back("VANDEL_SLOW_FRAME_FILE=" + slow.string());
    ASSERT_NO_FATAL_FAILURE(show_vip_list());
    const auto body = [&] { return list_body(); };

    // Typed with no pause after the row's click, once at the usual pace and once while the frame that first
    // shows the dialog is slow: the keys come before the dialog is on screen.
    struct Case {
        const char* name;
        int frame_ms;
        std::string typed;
    };
    const Case cases[] = {{"at once", 0, "nobody"}, {"at once, during a slow first frame", 400, "nobodyelse"}};
    std::size_t adds = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = context_menu_at(body, [](const auto& r) { return r.contains("Add new VIP"); });
        ASSERT_FALSE(rows.empty()) << failure_log();
        { std::ofstream(slow) << c.frame_ms; }
        keyboard->click(rows.at("Add new VIP").first, rows.at("Add new VIP").second);
        keyboard->type(c.typed);
        keyboard->tap(XK_Return);
        ASSERT_TRUE(wait_for([&] { return sent(0xDC).size() == adds + 1; }, 15s)) << failure_log();
        std::filesystem::remove(slow);
        EXPECT_EQ(sent(0xDC).back(), with_text({0xDC}, c.typed));
        ++adds;
        // The world refuses the name: the dialog comes back with the reason, and Escape closes it.
        ASSERT_TRUE(wait_for([&] { return shown_windows(client_log(), "vip_add").size() >= 2 * adds; }, 10s)) << failure_log();
        if (adds == 1) save_settled_screenshot(*window, "vip_add_typed_at_once.png");
        keyboard->tap(XK_Escape);
    }
}

// The small world kept in a file, at each interface text size on the client's own window: the ping's round trip
// comes back from the world, Irvela joins the VIP list, and the chest's window closes once the player steps away
// from it; the client logs out, the world is started again from its file on its port, and back in it the VIP list
// still holds Irvela. Screens: vip_kept_chest_left_<percent>.png, vip_kept_after_restart_<percent>.png.
class VipKeptLive : public VipLive, public ::testing::WithParamInterface<int> {
protected:
    std::string shot_name(std::string_view what) const {
        return "vip_kept_" + std::string(what) + "_" + text_size_percent(GetParam()) + ".png";
    }
    // The VIP panel on screen (Ctrl+P when the dock hides it).
    void show_panel() {
        ASSERT_TRUE(wait_for([&] { return log_count("dock: refit") > 0; }, 20s)) << failure_log();
        if (!panel_frame(client_log(), 1)) keyboard->chord(XK_Control_L, XK_p);
        ASSERT_TRUE(wait_for([&] { return panel_frame(client_log(), 1).has_value(); }, 10s)) << failure_log();
    }
};

TEST_P(VipKeptLive, TheWorldEchoesPingsClosesTheChestLeftBehindAndKeepsTheVipList) {
    const auto file = root / "world.json";
    auto keep = std::make_shared<kemu::testserver::WorldKeep>(file);
    client_env.push_back("SPDLOG_LEVEL=debug");  // the ping's round trip is logged at the debug level
    serve(small_world_script(keep));
    write_file(config / "settings.cfg", "ui_scale=" + std::to_string(GetParam()) + "\n");
    ASSERT_NO_FATAL_FAILURE(start_and_enter());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << failure_log();
    ASSERT_TRUE(wait_log_count("net: ping ms=", 0, 20s)) << "no ping came back\n" << failure_log();

    // 1. Irvela added from the list's menu.
    ASSERT_NO_FATAL_FAILURE(show_panel());
    const auto rows = context_menu_at([&] { return list_body(); }, [](const auto& r) { return r.contains("Add new VIP"); });
    ASSERT_FALSE(rows.empty()) << failure_log();
    keyboard->click(rows.at("Add new VIP").first, rows.at("Add new VIP").second);
    ASSERT_TRUE(wait_for([&] { return shown_windows(client_log(), "vip_add").size() == 1; }, 10s)) << failure_log();
    keyboard->type("irvela");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return sent(0xDC).size() == 1; }, 10s)) << failure_log();
    ASSERT_TRUE(wait_log_count("world: misc vip=1 ", 0)) << failure_log();

    // 2. The chest opened from beside it, then one step south: its window closes.
    ASSERT_TRUE(open_chest(*steady)) << failure_log();
    const std::size_t closed = log_count(" containers=0 ");
    keyboard->tap(XK_Down);
    ASSERT_TRUE(wait_log_count(" containers=0 ", closed, 15s)) << "the chest's window stayed open\n" << failure_log();
    EXPECT_NE(client_log().find("world: player position x=95 y=100 z=7"), std::string::npos) << failure_log();
    ASSERT_TRUE(wait_on_screen(" containers=0 ")) << failure_log();
    save_settled_screenshot(*window, shot_name("chest_left"));
    ASSERT_NO_FATAL_FAILURE(log_out_and_close());

    // 3. The world started again from its file on its port: Irvela is on the list again.
    const std::uint16_t port = server->port();
    server.reset();
    keep = std::make_shared<kemu::testserver::WorldKeep>(file);
    server = std::make_unique<kemu::testserver::TestServer>(small_world_script(keep), port);
    ASSERT_NO_FATAL_FAILURE(start_and_enter());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    ASSERT_TRUE(wait_log_count("world: misc vip=1 ", 0, 20s)) << "the VIP list came back empty\n" << failure_log();
    ASSERT_NO_FATAL_FAILURE(show_panel());
    ASSERT_TRUE(wait_on_screen("hud: panel built panel=1 ")) << failure_log();
    save_settled_screenshot(*window, shot_name("after_restart"));
}

INSTANTIATE_TEST_SUITE_P(EachTextSize, VipKeptLive, ::testing::Values(0, 1, 2),
                         text_size_name);

}  // namespace
}  // namespace vandel::testing
