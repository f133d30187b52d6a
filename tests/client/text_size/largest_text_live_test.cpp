// The real client at the largest interface text size (150 %) in the small world: the side panels, the battle
// list with its filter strip and rows, the windows a player opens from the top menu, the keys and the equipment
// panel (the cyclopedia on each of its tabs), and those the server opens on what the player says, each kept as a
// screenshot ("largest_text_*.png") once it is on screen. And the windows a player opens at each text size on
// the smallest window and on a large screen ("text_size_*.png").

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "client/support/logged_parts.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
class LargestTextLive : public LiveClient {
protected:
    void visit_cyclopedia_tabs();
    void open_store();
    void close_store();
};

// The Store button may stand where another window stood a moment before; on a loaded machine one click has
// opened nothing, so it is clicked again until the window shows.
void LargestTextLive::open_store() {
    const std::size_t before = log_count("store: window shown");
    for (int attempt = 0; attempt < 3 && log_count("store: window shown") == before; ++attempt) {
        const auto frame = equipment_frame(client_log());
        ASSERT_TRUE(frame) << failure_log();
        const auto [x, y] = store_button_at(*frame);
        keyboard->click(x, y);
        (void)wait_log_count("store: window shown", before, 8s);
    }
}

// The store has no keys of its own (Escape goes past it to the world): its Store button closes it again.
void LargestTextLive::close_store() {
    const std::size_t before = log_count("store: window closed");
    const auto frame = equipment_frame(client_log());
    ASSERT_TRUE(frame) << failure_log();
    const auto [x, y] = store_button_at(*frame);
    keyboard->click(x, y);
    ASSERT_TRUE(wait_log_count("store: window closed", before)) << failure_log();
}

// The cyclopedia's tabs after the first, each clicked in the strip and kept once its page is drawn
// ("largest_text_cyclopedia_tab<N>.png"): the shown tab is as wide as its label needs (150 px at least) and
// every other one a 34 px icon, 2 px apart, so the tab after the shown one is found from the strip's right end.
void LargestTextLive::visit_cyclopedia_tabs() {
    for (int tab = 1; tab < 5; ++tab) {
        const std::string was = "cyclopedia: window shown tab=" + std::to_string(tab - 1);
        const auto strip = logged_box(client_log(), was, "strip");
        ASSERT_TRUE(strip) << failure_log();
        const std::string now = "cyclopedia: window shown tab=" + std::to_string(tab) + " state=0";
        const std::size_t before = log_count(now);
        keyboard->click(strip->x + strip->w - 36 * (4 - tab) - 17, strip->mid_y());
        ASSERT_TRUE(wait_log_count(now, before, 20s)) << "tab " << tab << "\n" << failure_log();
        save_settled_screenshot(*window, "largest_text_cyclopedia_tab" + std::to_string(tab) + ".png");
    }
}

TEST_F(LargestTextLive, ThePanelsAndWindowsAPlayerOpens) {
    serve(small_world_script());
    write_file(config / "settings.cfg", "ui_scale=2\n");
    ASSERT_NO_FATAL_FAILURE(start_and_enter());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    ASSERT_TRUE(panels_placed({})) << failure_log();
    save_settled_screenshot(*window, "largest_text_world.png");

    // Each window opened as a player opens it; the client's log says when it is shown; Escape closes it, but for
    // the store.
    struct Step {
        std::string name;
        std::function<void()> open;
        std::string shown;  // the log line that tells the window is on screen
        std::function<void()> then = [] {};  // what is looked at in the window before it closes
        std::function<void()> close = {};    // how it closes, when not with Escape
    };
    const auto say = [&](std::string_view words) {
        keyboard->tap(XK_Return);
        keyboard->type(words);
        keyboard->tap(XK_Return);
    };
    const Step steps[] = {
        {"options", [&] { keyboard->click(14, 12); }, "options: opened"},
        {"channels", [&] { keyboard->chord(XK_Control_L, XK_o); }, "dialogs: window shown root=channels"},
        {"bug_report", [&] { keyboard->chord(XK_Control_L, XK_z); }, "dialogs: window shown root=bug_report"},
        {"quest_log", [&] { keyboard->click(32 + 24 * 12 + 10, 12); }, "quests: log shown"},
        {"cyclopedia", [&] { keyboard->click(32 + 24 * 14 + 10, 12); }, "cyclopedia: window shown tab=0 state=0",
         [&] { visit_cyclopedia_tabs(); }},
        {"store", [&] { open_store(); }, "store: window shown",
         // Buy on the selected product asks for confirmation; its Cancel takes the question away again.
         [&] {
             const auto buy = logged_box(client_log(), "store: window shown", "buy");
             ASSERT_TRUE(buy) << failure_log();
             const std::size_t asked = log_count("store: confirm shown");
             keyboard->click(buy->mid_x(), buy->mid_y());
             ASSERT_TRUE(wait_log_count("store: confirm shown", asked)) << failure_log();
             save_settled_screenshot(*window, "largest_text_store_confirm.png");
             const auto cancel = logged_box(client_log(), "store: confirm shown", "cancel");
             ASSERT_TRUE(cancel) << failure_log();
             keyboard->click(cancel->mid_x(), cancel->mid_y());
         },
         [&] { close_store(); }},
        // Marla's shop and the market, a long read-only text and the writable house list, said beside her.
        {"shop", [&] { say("trade"); }, "shop: shown"},
        {"market", [&] { say("market"); }, "market: window built"},
        {"text_window", [&] { say("chronicle"); }, "dialogs: window shown root=text_window"},
        {"house_list", [&] { say("house"); }, "dialogs: window shown root=text_window"},
        {"quit", [&] { send_close(*window); }, "quit: question shown"},
    };
    for (const Step& step : steps) {
        const std::size_t before = log_count(step.shown);
        step.open();
        ASSERT_TRUE(wait_log_count(step.shown, before)) << step.name << "\n" << failure_log();
        save_settled_screenshot(*window, "largest_text_" + step.name + ".png");
        step.then();
        const auto open = screenshot(*window);
        if (step.close) {
            step.close();
        } else {
            keyboard->tap(XK_Escape);
        }
        // Closed: the middle of the map view shows again what it showed before the window.
        EXPECT_TRUE(wait_changed(*window, open, static_cast<int>(open.width / 2), static_cast<int>(open.height / 3), 3))
            << step.name << " stayed open";
    }
}

// The windows a player opens in the small world, on the smallest window the client allows (984 x 648) and on a
// 1920 x 1080 screen, at each text size (100, 125 and 150 %), each kept once it is on screen
// ("text_size_<screen>_<percent>_<window>.png"): the character list, the world with its panels, the Options
// window, the Channels window, the bug report, the quest log, the cyclopedia, the store, Marla's shop on its Sell
// tab, the market, a read-only text and the writable house list, the cell-key capture asking about a key in use,
// the console on its whisper mode, the loot help and the quit question.
struct ScreenSize {
    int width, height;
};

class WindowsAtEachSizeLive : public LargestTextLive, public ::testing::WithParamInterface<std::tuple<ScreenSize, int>> {
protected:
    // Clicks (x, y) until the log holds `line` once more than before: the press may land before the frame that
    // shows what it clicks was presented.
    bool click_until(int x, int y, std::string_view line) {
        const std::size_t before = log_count(line);
        return wait_for([&] {
            keyboard->click(x, y);
            return wait_log_count(line, before, 5s);
        }, 30s);
    }
};

std::string screen_name(const ScreenSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

TEST_P(WindowsAtEachSizeLive, TheWindowsAPlayerOpensAtThisSize) {
    const auto [screen, scale] = GetParam();
    const std::string size = screen_name(screen) + "_" + std::to_string(100 + 25 * scale);
    const auto shot = [&](const std::string& name) { save_settled_screenshot(*window, "text_size_" + size + "_" + name + ".png"); };
    serve(small_world_script());
    write_file(config / "settings.cfg", "ui_scale=" + std::to_string(scale) + "\n");
    write_file(config / "blobs" / "client" / "window.txt",
               "width=" + std::to_string(screen.width) + "\nheight=" + std::to_string(screen.height) + "\nx=0\ny=0\nmaximized=0\n");
    // Two cells of the first bar on F1 and F2: the capture for the first asks about F2.
    write_file(config / "actionbar" / "Velmora" / "Aldric.txt",
               "# default keys filled\n# manager keys moved\n0|spell|F1|asha ula\n1|spell|F2|asha ula\n");

    // The character list, between the login and the world.
    ASSERT_NO_FATAL_FAILURE(start_at_login_form());
    keyboard->type("1");
    keyboard->tap(XK_Tab);
    keyboard->type("qorv");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("to=CharSelect") != std::string::npos; }, 20s)) << failure_log();
    shot("charlist");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("to=InGame") != std::string::npos; }, 20s)) << failure_log();
    const auto map = steady_map_view();
    ASSERT_TRUE(map) << failure_log();
    ASSERT_TRUE(panels_placed({})) << failure_log();
    shot("world");

    const auto say = [&](std::string_view words) {
        keyboard->tap(XK_Return);
        keyboard->type(words);
        keyboard->tap(XK_Return);
    };
    struct Step {
        std::string name;
        std::function<void()> open;
        std::string shown;
        std::function<void()> then = [] {};
        std::function<void()> close = {};  // how it closes, when not with Escape
    };
    const Step steps[] = {
        {"options", [&] { keyboard->click(14, 12); }, "options: opened"},
        {"channels", [&] { keyboard->chord(XK_Control_L, XK_o); }, "dialogs: window shown root=channels"},
        {"bug_report", [&] { keyboard->chord(XK_Control_L, XK_z); }, "dialogs: window shown root=bug_report"},
        {"quest_log", [&] { keyboard->click(32 + 24 * 12 + 10, 12); }, "quests: log shown"},
        {"cyclopedia", [&] { keyboard->click(32 + 24 * 14 + 10, 12); }, "cyclopedia: window shown tab=0 state=0"},
        {"store", [&] { open_store(); }, "store: window shown", [] {}, [&] { close_store(); }},
        {"shop_sell", [&] { say("trade"); }, "shop: shown",
         // The Sell tab: the right half of the tab strip.
         [&] {
             const auto tabs = logged_part(client_log(), "shop: shown", "tabs");
             ASSERT_TRUE(tabs) << failure_log();
             const std::size_t before = log_count("shop: shown sell=true");
             ASSERT_TRUE(wait_on_screen("shop: shown")) << failure_log();
             keyboard->click(static_cast<int>((*tabs)[0] + (*tabs)[2] * 0.75f), static_cast<int>((*tabs)[1] + (*tabs)[3] / 2));
             ASSERT_TRUE(wait_log_count("shop: shown sell=true", before)) << failure_log();
         }},
        {"market", [&] { say("market"); }, "market: window built"},
        {"text_window", [&] { say("chronicle"); }, "dialogs: window shown root=text_window"},
        {"house_list", [&] { say("house"); }, "dialogs: window shown root=text_window"},
        // The first cell's menu opens its key capture; F2, the second cell's key, asks before it is taken.
        {"slot_key", [&] {
             const auto bars = client_log().rfind("action bars: shown");
             ASSERT_NE(bars, std::string::npos) << failure_log();
             const auto cell = logged_box(client_log().substr(bars), "action bars: shown", "first_cell");
             ASSERT_TRUE(cell) << failure_log();
             const auto rows = context_menu_at([&] { return std::pair{cell->mid_x(), cell->mid_y()}; },
                                               [](const auto& rows) { return rows.contains("Edit hotkey"); });
             ASSERT_TRUE(rows.contains("Edit hotkey")) << failure_log();
             keyboard->click(rows.at("Edit hotkey").first, rows.at("Edit hotkey").second);
         },
         "hotkeys: window shown root=slot_key",
         [&] {
             const std::size_t before = log_count("hotkeys: window rebuilt root=slot_key");
             ASSERT_TRUE(wait_on_screen("hotkeys: window shown root=slot_key")) << failure_log();
             keyboard->tap(XK_F2);
             ASSERT_TRUE(wait_log_count("hotkeys: window rebuilt root=slot_key", before)) << failure_log();
             shot("slot_key_in_use");
         }},
        // The say-mode button, pressed twice: say, yell, whisper.
        {"console_whisper", [&] {
             for (int press = 0; press < 2; ++press) {
                 const auto button = logged_box(client_log(), "chat: console shown", "say_mode");
                 ASSERT_TRUE(button) << failure_log();
                 ASSERT_TRUE(click_until(button->mid_x(), button->mid_y(), "chat: console shown")) << failure_log();
             }
         },
         // The pointer leaves the button, so that its tooltip does not stand over it in the picture.
         "chat: console shown", [&] { keyboard->move(screen.width / 2, 60); }, [] {}},
        // The loot panel's help button, 39 px from its frame's right edge in the title strip.
        {"loot_help", [&] {
             const auto frame = logged_box(client_log(), "dock: panel shown root=hud/loot", "frame");
             ASSERT_TRUE(frame) << failure_log();
             keyboard->click(frame->x + frame->w - 39 - 6, frame->y + 8);
         },
         "dialogs: window shown root=loot_help"},
        {"quit", [&] { send_close(*window); }, "quit: question shown"},
    };
    for (const Step& step : steps) {
        const std::size_t before = log_count(step.shown);
        step.open();
        ASSERT_FALSE(HasFatalFailure()) << step.name;
        ASSERT_TRUE(wait_log_count(step.shown, before)) << step.name << " at " << size << "\n" << failure_log();
        step.then();
        ASSERT_FALSE(HasFatalFailure()) << step.name;
        shot(step.name);
        const auto open = screenshot(*window);
        if (step.close) {
            step.close();
            continue;
        }
        keyboard->tap(XK_Escape);
        // Closed: the middle of the map, where the windows open, shows again what it showed before the window.
        EXPECT_TRUE(wait_changed(*window, open, map->centre_x, map->centre_y, 3)) << step.name << " stayed open at " << size;
    }
}

// "984x648_125": the screen and the text size in per cent.
std::string screen_and_size(const ::testing::TestParamInfo<std::tuple<ScreenSize, int>>& info) {
    return screen_name(std::get<0>(info.param)) + "_" + std::to_string(100 + 25 * std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EachScreenAndTextSize, WindowsAtEachSizeLive,
                         ::testing::Combine(::testing::Values(ScreenSize{984, 648}, ScreenSize{1920, 1080}), ::testing::Values(0, 1, 2)),
                         screen_and_size);

}  // namespace
}  // namespace vandel::testing
