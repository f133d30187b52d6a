// Windows in pairs in the real client against the small world, as a player opens them. Each of the quest log, the
// Options window, the outfit window, the Channels window and the Add VIP dialog, then the cyclopedia from the top
// menu over it: the cyclopedia's tab strip and its close control take their clicks, and "Zed" typed with Enter
// goes to it, never to the window under it (the Add VIP dialog asks the server for nobody); once it is closed,
// Escape closes the window under it. On both screens at each text size, each pair kept as
// "window_on_top_<screen>_<percent>_<window>.png" (the cyclopedia over it, on the tab clicked) and
// "..._<window>_left.png" (the window left as it was). And at 125 % on a large screen, typing reaches only the
// window on top: over the outfit window the Options window takes no letter into the outfit's search
// ("window_on_top_options_over_outfit.png"), and digits typed into the house list over Marla's shop stand in the
// list, not in the shop's amount, whose Buy then buys one ("window_on_top_house_list_over_shop.png",
// "window_on_top_shop_bought.png").

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "client/support/logged_parts.hpp"
#include "client/support/outfit_driving.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

struct Screen {
    int width, height;
};

std::string screen_name(const Screen& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Where the top menu's entries stand: 24 px apart from x = 32, on the bar's middle line.
constexpr int topmenu_y = 12;
constexpr int options_x = 14;
int topmenu_x(int toggle) { return 32 + 24 * toggle + 10; }
constexpr int quest_log_toggle = 12, cyclopedia_toggle = 14;

class WindowOnTop : public LiveClient {
protected:
    // The small world served; the client at `percent` text size (0, 1, 2 for 100, 125, 150 %) on `screen`.
    void configure(const Screen& screen, int percent) {
        serve(small_world_script());
        write_file(config / "settings.cfg", "ui_scale=" + std::to_string(percent) + "\n");
        write_file(config / "blobs" / "client" / "window.txt", "width=" + std::to_string(screen.width) + "\nheight=" +
                                                                  std::to_string(screen.height) + "\nx=0\ny=0\nmaximized=0\n");
    }
    // Started, logged in and in the world as a player types it, with its panels placed: where the map stands.
    std::optional<MapView> log_in() {
        start_and_enter();
        if (HasFatalFailure()) return std::nullopt;
        auto map = steady_map_view();
        EXPECT_TRUE(map && panels_placed({})) << failure_log();
        return map;
    }
    // Clicks (x, y) until the log holds `line` once more than before: the press may land before the frame that
    // shows what it clicks was presented.
    bool click_until(const std::function<std::pair<int, int>()>& at, std::string_view line) {
        const std::size_t before = log_count(line);
        return wait_for([&] {
            const auto [x, y] = at();
            keyboard->click(x, y);
            return wait_log_count(line, before, 5s);
        }, 30s);
    }
    bool click_until(int x, int y, std::string_view line) {
        return click_until([x, y] { return std::pair{x, y}; }, line);
    }
    // The cyclopedia from the top menu, over whatever is open: shown, and on screen. It opens on the tab it was
    // on last.
    void open_cyclopedia() {
        const std::size_t before = log_count("cyclopedia: window shown tab=");
        keyboard->click(topmenu_x(cyclopedia_toggle), topmenu_y);
        ASSERT_TRUE(wait_log_count("cyclopedia: window shown tab=", before, 15s)) << failure_log();
        ASSERT_TRUE(wait_on_screen("cyclopedia: window shown")) << failure_log();
    }
    // The tab shown now.
    int cyclopedia_tab() {
        const auto log = client_log();
        const std::string tag = "cyclopedia: window shown tab=";
        const auto at = log.rfind(tag);
        return at == std::string::npos ? -1 : log[at + tag.size()] - '0';
    }
    // Another tab of its strip than the one shown, the Bestiary's or the spell archive's (the shown tab is as wide
    // as its label, every other one a 34 px icon, 2 px apart).
    void click_another_tab() {
        const auto strip = logged_box(client_log(), "cyclopedia: window shown", "strip");
        ASSERT_TRUE(strip) << failure_log();
        const int shown = cyclopedia_tab();
        const int tab = shown == 1 ? 2 : 1;
        const int x = tab < shown ? strip->x + 36 * tab + 17 : strip->x + strip->w - 36 * (4 - tab) - 17;
        const std::string line = "cyclopedia: window shown tab=" + std::to_string(tab);
        ASSERT_TRUE(click_until(x, strip->mid_y(), line)) << "the tab took no click\n" << failure_log();
        ASSERT_TRUE(wait_on_screen(line)) << failure_log();
    }
    // Its close control: 13 px square at the text size's scale, 3 px in from the window's right edge and 2 px
    // below its top.
    void click_cyclopedia_close() {
        const auto shown = shown_windows(client_log(), "cyclopedia");
        const auto page = logged_box(client_log(), "cyclopedia: window shown", "page");
        ASSERT_TRUE(!shown.empty() && page) << failure_log();
        const float s = static_cast<float>(page->w) / 688;
        const auto& w = shown.back();
        const int x = static_cast<int>(w.x + w.w - (3 + 6.5f) * s), y = static_cast<int>(w.y + (2 + 6.5f) * s);
        ASSERT_TRUE(click_until(x, y, "cyclopedia: window closed")) << "the close control took no click\n" << failure_log();
    }
};

// ---- The cyclopedia over each window, on both screens at each text size.

class CyclopediaOverAWindowLive : public WindowOnTop, public ::testing::WithParamInterface<std::tuple<Screen, int>> {
protected:
    void shot(const std::string& name) {
        save_settled_screenshot(*window, "window_on_top_" + screen_name(std::get<0>(GetParam())) + "_" +
                                             std::to_string(100 + 25 * std::get<1>(GetParam())) + "_" + name + ".png");
    }
};

TEST_P(CyclopediaOverAWindowLive, TheCyclopediaOverEachWindowTakesItsClicksAndKeys) {
    configure(std::get<0>(GetParam()), std::get<1>(GetParam()));
    const auto map = log_in();
    ASSERT_TRUE(map);
    // The VIP list shows, for its menu's "Add new VIP".
    if (log_count("hud: panel built panel=1") == 0) keyboard->chord(XK_Control_L, XK_p);
    ASSERT_TRUE(wait_log_count("hud: panel built panel=1", 0, 10s)) << failure_log();

    struct Under {
        std::string name;
        std::function<void()> open;
        std::string shown;  // the log line that tells it is on screen
    };
    const auto vip_body = [&] {
        const auto frame = logged_box(client_log(), "hud: panel built panel=1", "frame");
        return frame ? std::pair{frame->x + 30, frame->y + 80} : std::pair{0, 0};
    };
    const std::vector<Under> windows = {
        {"quest_log", [&] { keyboard->click(topmenu_x(quest_log_toggle), topmenu_y); }, "quests: log shown"},
        {"options", [&] { keyboard->click(options_x, topmenu_y); }, "options: opened"},
        {"outfit",
         [&] {
             const auto corner = equipment_corner(client_log());
             ASSERT_TRUE(corner) << failure_log();
             const auto [x, y] = outfit_button(*corner);
             keyboard->click(x, y);
         },
         "dialogs: window shown root=outfit"},
        {"channels", [&] { keyboard->chord(XK_Control_L, XK_o); }, "dialogs: window shown root=channels"},
        {"vip_add",
         [&] {
             const auto rows = context_menu_at(vip_body, [](const auto& rows) { return rows.contains("Add new VIP"); });
             ASSERT_TRUE(rows.contains("Add new VIP")) << failure_log();
             keyboard->click(rows.at("Add new VIP").first, rows.at("Add new VIP").second);
         },
         "dialogs: window shown root=vip_add"},
    };
    for (const auto& under : windows) {
        SCOPED_TRACE(under.name);
        const std::size_t before = log_count(under.shown);
        under.open();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(wait_log_count(under.shown, before, 20s)) << failure_log();
        ASSERT_TRUE(wait_on_screen(under.shown)) << failure_log();

        // 1. The cyclopedia over it: its tab strip takes the click, and what is typed with Enter goes to it.
        ASSERT_NO_FATAL_FAILURE(open_cyclopedia());
        ASSERT_NO_FATAL_FAILURE(click_another_tab());
        const std::size_t adds = sent(0xDC).size();
        keyboard->type("Zed");
        keyboard->tap(XK_Return);
        ASSERT_TRUE(wait_on_screen("cyclopedia: window shown")) << failure_log();
        shot(under.name);
        EXPECT_EQ(sent(0xDC).size(), adds) << "the window under the cyclopedia asked the server to add a VIP";

        // 2. Its close control: the window under it is left as it was.
        ASSERT_NO_FATAL_FAILURE(click_cyclopedia_close());
        shot(under.name + "_left");
        EXPECT_EQ(sent(0xDC).size(), adds);

        // 3. Escape closes the window left.
        const auto open = screenshot(*window);
        keyboard->tap(XK_Escape);
        EXPECT_TRUE(wait_changed(*window, open, map->centre_x, map->centre_y, 3)) << under.name << " stayed open";
        settled_screenshot(*window);
    }
}

std::string screen_and_size(const ::testing::TestParamInfo<std::tuple<Screen, int>>& info) {
    return screen_name(std::get<0>(info.param)) + "_" + std::to_string(100 + 25 * std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EachScreenAndTextSize, CyclopediaOverAWindowLive,
                         ::testing::Combine(::testing::Values(Screen{984, 648}, Screen{1920, 1080}), ::testing::Values(0, 1, 2)),
                         screen_and_size);

// ---- Typing into the window on top, at 125 % on a large screen.

using WindowOnTopLive = WindowOnTop;

TEST_F(WindowOnTopLive, TypingReachesOnlyTheWindowOnTop) {
    configure(Screen{1920, 1080}, 1);
    const auto map = log_in();
    ASSERT_TRUE(map);

    // 1. The outfit window, then the Options window over it: letters typed then go to neither, and the outfit
    //    window, on top again once Options closes, finds its search empty: its list still shows every look.
    const auto corner = equipment_corner(client_log());
    ASSERT_TRUE(corner) << failure_log();
    const auto [ox, oy] = outfit_button(*corner);
    keyboard->click(ox, oy);
    ASSERT_TRUE(wait_log_count("dialogs: window shown root=outfit", 0, 20s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("dialogs: window shown root=outfit")) << failure_log();
    const auto outfit_alone = settled_screenshot(*window);
    ASSERT_TRUE(click_until(options_x, topmenu_y, "options: opened")) << failure_log();
    ASSERT_TRUE(wait_on_screen("options: opened")) << failure_log();
    keyboard->type("zz");
    save_settled_screenshot(*window, "window_on_top_options_over_outfit.png");
    const std::size_t closed = log_count("options: closed");
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_log_count("options: closed", closed)) << failure_log();
    // The outfit window as it stood alone: its search holds nothing, so it lists what it listed.
    const auto outfit = shown_windows(client_log(), "outfit");
    ASSERT_FALSE(outfit.empty()) << failure_log();
    const auto& o = outfit.back();
    const auto after = settled_screenshot(*window);
    EXPECT_LT(changed_around(outfit_alone, after, static_cast<int>(o.x + o.w / 2), static_cast<int>(o.y + o.h / 2), 40), 0.02)
        << "the outfit window changed under the Options window";
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_changed(*window, after, static_cast<int>(o.x + o.w / 2), static_cast<int>(o.y + o.h / 2), 10))
        << "the outfit window stayed" << failure_log();

    // 2. Marla's shop with its first row picked, then the house list she keeps over it: the digits typed stand in
    //    the list, and the shop's Buy, once the list is closed, buys the one its amount held.
    const auto say = [&](std::string_view words) {
        keyboard->tap(XK_Return);
        keyboard->type(words);
        keyboard->tap(XK_Return);
    };
    say("trade");
    ASSERT_TRUE(wait_log_count("shop: shown", 0, 20s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("shop: shown")) << failure_log();
    const auto rows = logged_box(client_log(), "shop: shown", "list");
    ASSERT_TRUE(rows) << failure_log();
    ASSERT_TRUE(click_until(rows->x + rows->w / 2, rows->y + 10, "shop: shown sell=false actionable=true")) << failure_log();
    ASSERT_TRUE(wait_on_screen("shop: shown sell=false actionable=true")) << failure_log();
    say("house");
    ASSERT_TRUE(wait_log_count("dialogs: window shown root=text_window", 0, 20s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("dialogs: window shown root=text_window")) << failure_log();
    keyboard->type("42");
    save_settled_screenshot(*window, "window_on_top_house_list_over_shop.png");
    const auto list = shown_windows(client_log(), "text_window/");
    ASSERT_FALSE(list.empty()) << failure_log();
    // Its close control (13 px square, 3 px in from the right edge and 2 px below the top): Escape would close
    // the shop first, as the windows' order has it.
    const auto with_digits = screenshot(*window);
    const auto& l = list.back();
    keyboard->click(static_cast<int>(l.x + l.w - 9.5f), static_cast<int>(l.y + 8.5f));
    ASSERT_TRUE(wait_changed(*window, with_digits, static_cast<int>(l.x + l.w / 2), static_cast<int>(l.y + l.h / 2), 10))
        << "the house list stayed\n" << failure_log();
    const auto action = logged_box(client_log(), "shop: shown sell=false actionable=true", "action");
    ASSERT_TRUE(action) << failure_log();
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(action->mid_x(), action->mid_y());
        return wait_for([&] { return !sent(0x7A).empty(); }, 3s);
    }, 20s)) << "Buy sent nothing\n" << failure_log();
    const auto buy = sent(0x7A).front();
    ASSERT_GE(buy.size(), 5u);
    EXPECT_EQ(buy[4], 1) << "the shop's amount took the digits typed into the house list";
    save_settled_screenshot(*window, "window_on_top_shop_bought.png");
}

}  // namespace
}  // namespace vandel::testing
