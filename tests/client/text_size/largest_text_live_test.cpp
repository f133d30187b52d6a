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
#include "client/support/outfit_driving.hpp"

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

struct ScreenSize {
    int width, height;
};

std::string screen_name(const ScreenSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The client on the smallest window it allows (984 x 648) or on a 1920 x 1080 screen, at a text size (100, 125 or
// 150 %), each window kept once it is on screen as "text_size_<screen>_<percent>_<window>.png".
class WindowsAtEachSizeLive : public LargestTextLive, public ::testing::WithParamInterface<std::tuple<ScreenSize, int>> {
protected:
    ScreenSize screen() const { return std::get<0>(GetParam()); }
    void shot(const std::string& name) {
        save_settled_screenshot(*window, "text_size_" + screen_name(screen()) + "_" + std::to_string(100 + 25 * std::get<1>(GetParam())) +
                                             "_" + name + ".png");
    }
    // The small world served, and the client's configuration: the text size and `settings` more, the window's
    // size, and two cells of the first bar on F1 and F2 (a capture asked for F2 or F1 asks about it).
    void configure(const std::string& settings = "") {
        serve(small_world_script());
        write_file(config / "settings.cfg", "ui_scale=" + std::to_string(std::get<1>(GetParam())) + "\n" + settings);
        write_file(config / "blobs" / "client" / "window.txt", "width=" + std::to_string(screen().width) + "\nheight=" +
                                                                  std::to_string(screen().height) + "\nx=0\ny=0\nmaximized=0\n");
        write_file(config / "actionbar" / "Velmora" / "Aldric.txt",
                   "# default keys filled\n# manager keys moved\n0|spell|F1|asha ula\n1|spell|F2|asha ula\n");
    }
    // From the login form, as a player types it, to the character list (`listed` is looked at there) and into
    // the world with its panels placed: where the map stands.
    std::optional<MapView> log_in(const std::function<void()>& listed = [] {}) {
        keyboard->type("1");
        keyboard->tap(XK_Tab);
        keyboard->type("qorv");
        keyboard->tap(XK_Return);
        EXPECT_TRUE(wait_for([&] { return client_log().find("to=CharSelect") != std::string::npos; }, 20s)) << failure_log();
        EXPECT_TRUE(wait_log_count("kemu-ui: root on screen root=charlist", 0)) << failure_log();
        listed();
        keyboard->tap(XK_Return);
        EXPECT_TRUE(wait_for([&] { return client_log().find("to=InGame") != std::string::npos; }, 20s)) << failure_log();
        auto map = steady_map_view();
        EXPECT_TRUE(map && panels_placed({})) << failure_log();
        return map;
    }
    // Clicks (x, y) until the log holds `line` once more than before: the press may land before the frame that
    // shows what it clicks was presented.
    bool click_until(int x, int y, std::string_view line) {
        const std::size_t before = log_count(line);
        return wait_for([&] {
            keyboard->click(x, y);
            return wait_log_count(line, before, 5s);
        }, 30s);
    }
    // The row `label` of the first action-bar cell's menu, clicked.
    void cell_menu(const std::string& label) {
        const auto bars = client_log().rfind("action bars: shown");
        ASSERT_NE(bars, std::string::npos) << failure_log();
        const auto cell = logged_box(client_log().substr(bars), "action bars: shown", "first_cell");
        ASSERT_TRUE(cell) << failure_log();
        const auto rows = context_menu_at([&] { return std::pair{cell->mid_x(), cell->mid_y()}; },
                                          [&](const auto& rows) { return rows.contains(label); });
        ASSERT_TRUE(rows.contains(label)) << failure_log();
        keyboard->click(rows.at(label).first, rows.at(label).second);
    }

    // A window as a player opens it: what opens it, the log line that tells it is shown, what is done in it
    // before its picture is kept, and how it closes when not with Escape.
    struct Step {
        std::string name;
        std::function<void()> open;
        std::string shown;
        std::function<void()> then = [] {};
        std::function<void()> close = {};
    };
    // Each step in turn, its picture kept; a window closed with Escape gives the middle of the map back.
    void run(const std::vector<Step>& steps, const MapView& map) {
        for (const Step& step : steps) {
            const std::size_t before = log_count(step.shown);
            step.open();
            ASSERT_FALSE(HasFatalFailure()) << step.name;
            ASSERT_TRUE(wait_log_count(step.shown, before)) << step.name << "\n" << failure_log();
            ASSERT_TRUE(wait_on_screen(step.shown)) << step.name << "\n" << failure_log();
            step.then();
            ASSERT_FALSE(HasFatalFailure()) << step.name;
            shot(step.name);
            const auto open = screenshot(*window);
            if (step.close) {
                step.close();
                ASSERT_FALSE(HasFatalFailure()) << step.name;
                continue;
            }
            keyboard->tap(XK_Escape);
            EXPECT_TRUE(wait_changed(*window, open, map.centre_x, map.centre_y, 3)) << step.name << " stayed open";
        }
    }
};

// The character list, the world with its panels, the Options window, the Channels window, the bug report, the
// quest log and a quest's line, the cyclopedia, the store and its purchase question, the full map, Marla's shop
// on its Sell tab, the market, a read-only text and the writable house list, the cell-key capture asking about a
// key in use, the console on its whisper mode, the loot help, the chest's container window and the quit question.
TEST_P(WindowsAtEachSizeLive, TheWindowsAPlayerOpensAtThisSize) {
    configure();
    ASSERT_NO_FATAL_FAILURE(start_at_login_form());
    const auto map = log_in([&] { shot("charlist"); });
    ASSERT_TRUE(map);
    shot("world");

    const auto say = [&](std::string_view words) {
        keyboard->tap(XK_Return);
        keyboard->type(words);
        keyboard->tap(XK_Return);
    };
    const std::vector<Step> steps{
        {"options", [&] { keyboard->click(14, 12); }, "options: opened"},
        {"channels", [&] { keyboard->chord(XK_Control_L, XK_o); }, "dialogs: window shown root=channels"},
        {"bug_report", [&] { keyboard->chord(XK_Control_L, XK_z); }, "dialogs: window shown root=bug_report"},
        // The log, then its first quest's line (a double click on its row); Escape closes the line, then the log.
        {"quest_line", [&] { keyboard->click(32 + 24 * 12 + 10, 12); }, "quests: log shown",
         [&] {
             shot("quest_log");
             const std::size_t before = log_count("quests: line shown");
             ASSERT_TRUE(wait_for([&] {
                 const auto at = client_log().rfind("quests: window shown root=quest_log x=");
                 float x = 0, y = 0;
                 if (at == std::string::npos ||
                     std::sscanf(client_log().c_str() + at, "quests: window shown root=quest_log x=%f y=%f", &x, &y) != 2) {
                     return false;
                 }
                 keyboard->clicks(static_cast<int>(x) + 66, static_cast<int>(y) + 30, 2);
                 return wait_log_count("quests: line shown", before, 5s);
             }, 30s)) << failure_log();
             ASSERT_TRUE(wait_on_screen("quests: window shown root=quest_line")) << failure_log();
         },
         [&] {
             keyboard->tap(XK_Escape);
             ASSERT_TRUE(wait_for([&] { return client_log().rfind("quests: window shown root=quest_log") > client_log().rfind("quests: line shown"); }, 10s))
                 << failure_log();
             const auto open = screenshot(*window);
             keyboard->tap(XK_Escape);
             EXPECT_TRUE(wait_changed(*window, open, map->centre_x, map->centre_y, 3)) << "the quest log stayed open";
         }},
        {"cyclopedia", [&] { keyboard->click(32 + 24 * 14 + 10, 12); }, "cyclopedia: window shown tab=0 state=0"},
        // Buy on the selected product asks for confirmation; its Cancel takes the question away again.
        {"store", [&] { open_store(); }, "store: window shown",
         [&] {
             const auto buy = logged_box(client_log(), "store: window shown", "buy");
             ASSERT_TRUE(buy) << failure_log();
             ASSERT_TRUE(click_until(buy->mid_x(), buy->mid_y(), "store: confirm shown")) << failure_log();
             ASSERT_TRUE(wait_on_screen("store: confirm shown")) << failure_log();
             shot("store_confirm");
             const auto cancel = logged_box(client_log(), "store: confirm shown", "cancel");
             ASSERT_TRUE(cancel) << failure_log();
             keyboard->click(cancel->mid_x(), cancel->mid_y());
         },
         [&] { close_store(); }},
        // Ctrl+Shift+M.
        {"fullmap", [&] {
             keyboard->key(XK_Control_L, true);
             keyboard->key(XK_Shift_L, true);
             keyboard->tap(XK_m);
             keyboard->key(XK_Shift_L, false);
             keyboard->key(XK_Control_L, false);
         },
         "full map: toolbar opened"},
        {"shop_sell", [&] { say("trade"); }, "shop: shown",
         // The Sell tab: the right half of the tab strip.
         [&] {
             const auto tabs = logged_part(client_log(), "shop: shown", "tabs");
             ASSERT_TRUE(tabs) << failure_log();
             const std::size_t before = log_count("shop: shown sell=true");
             keyboard->click(static_cast<int>((*tabs)[0] + (*tabs)[2] * 0.75f), static_cast<int>((*tabs)[1] + (*tabs)[3] / 2));
             ASSERT_TRUE(wait_log_count("shop: shown sell=true", before)) << failure_log();
             ASSERT_TRUE(wait_on_screen("shop: shown sell=true")) << failure_log();
         }},
        {"market", [&] { say("market"); }, "market: window built"},
        {"text_window", [&] { say("chronicle"); }, "dialogs: window shown root=text_window"},
        {"house_list", [&] { say("house"); }, "dialogs: window shown root=text_window"},
        // The first cell's menu opens its key capture; F2, the second cell's key, asks before it is taken.
        {"slot_key", [&] { cell_menu("Edit hotkey"); }, "hotkeys: window shown root=slot_key",
         [&] {
             const std::size_t before = log_count("hotkeys: window rebuilt root=slot_key");
             keyboard->tap(XK_F2);
             ASSERT_TRUE(wait_log_count("hotkeys: window rebuilt root=slot_key", before)) << failure_log();
             ASSERT_TRUE(wait_on_screen("hotkeys: window rebuilt root=slot_key")) << failure_log();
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
         "chat: console shown", [&] { keyboard->move(screen().width / 2, 60); }, [] {}},
        // The loot panel's help button, 39 px from its frame's right edge in the title strip.
        {"loot_help", [&] {
             const auto frame = logged_box(client_log(), "dock: panel shown root=hud/loot", "frame");
             ASSERT_TRUE(frame) << failure_log();
             keyboard->click(frame->x + frame->w - 39 - 6, frame->y + 8);
         },
         "dialogs: window shown root=loot_help"},
        // The chest beside Marla's house, in a container window of the dock; it stays open.
        {"chest", [&] { ASSERT_TRUE(open_chest(*map)); }, "containers: window shown", [] {}, [] {}},
        {"quit", [&] { send_close(*window); }, "quit: question shown"},
    };
    ASSERT_NO_FATAL_FAILURE(run(steps, *map));
}

// The windows that give way to larger texts: the login form with its VISIT WEBSITE, the assign window on an
// action-bar cell with its rule and battle buttons, the add-hotkey capture asking about a key in use, the VIP add
// dialog with the server's refusal and the VIP edit dialog, the Ignore List, the outfit window, the skeleton's page
// in the bestiary and the charm page with a charm picked, and (the client not reconnecting) the "Connection Lost"
// window once the server has gone away.
TEST_P(WindowsAtEachSizeLive, TheWindowsThatGiveWayToTheirTextsAtThisSize) {
    // The creature page tells where its parts stand at the debug level.
    client_env.push_back("SPDLOG_LEVEL=debug");
    configure("auto_reconnect=0\n");
    ASSERT_NO_FATAL_FAILURE(start_at_login_form());
    ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=login", 0)) << failure_log();
    shot("login");
    const auto map = log_in();
    ASSERT_TRUE(map);

    // The Options window's hotkeys page: its tab, then "My hotkeys" with its Add button.
    const auto click_logged = [&](std::string_view line, std::string_view part, std::string_view next) {
        const auto box = logged_box(client_log(), line, part);
        ASSERT_TRUE(box) << line << " " << part << "\n" << failure_log();
        ASSERT_TRUE(click_until(box->mid_x(), box->mid_y(), next)) << next << "\n" << failure_log();
    };
    // The VIP list's body and its first row, in the panel as last built.
    const auto vip_point = [&](int down) {
        const auto frame = logged_box(client_log(), "hud: panel built panel=1", "frame");
        return frame ? std::pair{frame->x + 30, frame->y + down} : std::pair{0, 0};
    };
    const auto menu_row = [&](int down, const std::string& label) {
        const auto rows = context_menu_at([&] { return vip_point(down); }, [&](const auto& rows) { return rows.contains(label); });
        ASSERT_TRUE(rows.contains(label)) << failure_log();
        keyboard->click(rows.at(label).first, rows.at(label).second);
    };
    // A cyclopedia tab, clicked in the strip of the window last shown: the shown tab is as wide as its label
    // needs and every other one a 34 px icon, 2 px apart.
    int cyclopedia_tab = 0;
    const auto show_tab = [&](int tab) {
        const auto strip = logged_box(client_log(), "cyclopedia: window shown", "strip");
        ASSERT_TRUE(strip) << failure_log();
        const int x = tab < cyclopedia_tab ? strip->x + 36 * tab + 17 : strip->x + strip->w - 36 * (4 - tab) - 17;
        const std::string now = "cyclopedia: window shown tab=" + std::to_string(tab) + " state=0";
        ASSERT_TRUE(click_until(x, strip->mid_y(), now)) << "tab " << tab << "\n" << failure_log();
        ASSERT_TRUE(wait_on_screen(now)) << failure_log();
        cyclopedia_tab = tab;
    };
    // A card of the page's grid (the page area is 688 logical pixels wide, its cards 138 apart in rows of five).
    const auto click_card = [&](int i, std::string_view until) {
        const auto page = logged_box(client_log(), "cyclopedia: window shown", "page");
        ASSERT_TRUE(page) << failure_log();
        const float scale = static_cast<float>(page->w) / 688;
        ASSERT_TRUE(click_until(page->x + static_cast<int>(static_cast<float>((i % 5) * 138 + 67) * scale),
                                page->y + static_cast<int>(static_cast<float>(22 + (i / 5) * 124 + 60) * scale), until))
            << until << "\n" << failure_log();
    };

    const std::vector<Step> steps{
        {"assign", [&] { cell_menu("Assign text"); }, "hotkeys: window shown root=hotkey_assign"},
        // Add on the hotkeys page, then F1, the first cell's key.
        {"add_key_in_use", [&] {
             ASSERT_TRUE(click_until(14, 12, "options: shown tab=0")) << failure_log();
             click_logged("options: shown tab=0", "hotkeys_tab", "options: shown tab=4");
             click_logged("options: shown tab=4", "my_hotkeys", "options: shown tab=4 sub_page=0");
             click_logged("options: shown tab=4 sub_page=0", "add", "hotkeys: window shown root=add_key");
         },
         "hotkeys: window shown root=add_key",
         [&] {
             const std::size_t before = log_count("hotkeys: window rebuilt root=add_key");
             keyboard->tap(XK_F1);
             ASSERT_TRUE(wait_log_count("hotkeys: window rebuilt root=add_key", before)) << failure_log();
             ASSERT_TRUE(wait_on_screen("hotkeys: window rebuilt root=add_key")) << failure_log();
         },
         // Escape closes the capture, then the Options window.
         [&] {
             const std::size_t closed = log_count("options: closed");
             keyboard->tap(XK_Escape);
             ASSERT_TRUE(wait_log_count("hotkeys: window closed root=add_key", 0)) << failure_log();
             keyboard->tap(XK_Escape);
             ASSERT_TRUE(wait_log_count("options: closed", closed)) << failure_log();
         }},
        // The list's menu adds a name the world does not know: the dialog comes back with the server's reason.
        // Irvela, whom it knows, is added after it.
        {"vip_add_refused", [&] {
             menu_row(80, "Add new VIP");
             ASSERT_TRUE(wait_for([&] { return shown_windows(client_log(), "vip_add").size() == 1; }, 10s)) << failure_log();
             keyboard->type("nobody");
             keyboard->tap(XK_Return);
             ASSERT_TRUE(wait_for([&] { return shown_windows(client_log(), "vip_add").size() == 2; }, 10s)) << failure_log();
         },
         "dialogs: window shown root=vip_add", [] {},
         [&] {
             for (int i = 0; i < 6; ++i) keyboard->tap(XK_BackSpace);
             keyboard->type("irvela");
             keyboard->tap(XK_Return);
             ASSERT_TRUE(wait_for([&] { return sent(0xDC).size() == 2; }, 10s)) << failure_log();
         }},
        {"vip_edit", [&] { menu_row(26, "Edit Irvela"); }, "dialogs: window shown root=vip_edit"},
        {"ignore_list", [&] {
             const auto button = logged_box(client_log(), "chat: console shown", "ignore");
             ASSERT_TRUE(button) << failure_log();
             keyboard->click(button->mid_x(), button->mid_y());
         },
         "kemu-ui: root on screen root=ignore_list"},
        {"outfit", [&] {
             const auto corner = equipment_corner(client_log());
             ASSERT_TRUE(corner) << failure_log();
             const auto [x, y] = outfit_button(*corner);
             keyboard->click(x, y);
         },
         "outfit: window shown"},
        // The bestiary's undead (its tenth class) and the skeleton, the first of them, whose kills show its
        // resistances; then the charms, the first charm picked.
        {"bestiary_skeleton", [&] {
             keyboard->click(32 + 24 * 14 + 10, 12);
             ASSERT_TRUE(wait_log_count("cyclopedia: window shown tab=0 state=0", 0, 20s)) << failure_log();
             ASSERT_TRUE(wait_on_screen("cyclopedia: window shown")) << failure_log();
             show_tab(1);
             if (HasFatalFailure()) return;
             click_card(9, "cyclopedia: window shown tab=1");
             if (HasFatalFailure()) return;
             ASSERT_TRUE(wait_on_screen("cyclopedia: window shown")) << failure_log();
             click_card(0, "bestiary: creature parts");
         },
         "bestiary: creature parts", [] {},
         [&] {
             show_tab(3);
             if (HasFatalFailure()) return;
             const auto card = logged_box(client_log(), "charms: window parts", "card");
             ASSERT_TRUE(card) << failure_log();
             ASSERT_TRUE(click_until(card->mid_x(), card->mid_y(), "charms: window parts")) << failure_log();
             ASSERT_TRUE(wait_for([&] { return logged_box(client_log(), "charms: window parts", "purchase").has_value(); }, 20s))
                 << failure_log();
             ASSERT_TRUE(wait_on_screen("charms: window parts")) << failure_log();
             shot("charms");
             keyboard->tap(XK_Escape);
         }},
        // The server goes away: the session ends and the login side says so.
        {"connection_lost", [&] { server.reset(); }, "dialogs: opened root=connect", [] {}, [] {}},
    };
    ASSERT_NO_FATAL_FAILURE(run(steps, *map));
}

// What grows with the text size around its text, each kept as a picture once it is on screen: the dock panels'
// titles over their rules (and one collapsed to its title line), an action bar with the key labels of its
// spells and of an item, the console's lines ("panels_bars_console"), a cyclopedia tab the pointer is over
// ("cyclopedia_tab_hovered"), the houses list with the row picked at its foot whole in view ("houses_selected"),
// the house bid's confirmation ("house_confirm"), a charm's unlock ("charm_confirm") and its assignment
// ("charm_assign_confirm").
TEST_P(WindowsAtEachSizeLive, WhatGrowsWithItsTextAtThisSize) {
    // The houses page tells where its parts stand at the debug level.
    client_env.push_back("SPDLOG_LEVEL=debug");
    configure();
    write_file(config / "actionbar" / "Velmora" / "Aldric.txt",
               "# default keys filled\n# manager keys moved\n0|spell|F1|asha ula\n1|spell|F2|asha ula\n2|item|Shift+F12|2900:1\n");
    ASSERT_NO_FATAL_FAILURE(start_at_login_form());
    const auto map = log_in();
    ASSERT_TRUE(map);

    // 1. Four lines said, each back in the console.
    for (const char* line : {"hello", "a second line", "and a third", "the last one"}) {
        const std::size_t said = sent(0x96).size();
        keyboard->tap(XK_Return);
        keyboard->type(line);
        keyboard->tap(XK_Return);
        ASSERT_TRUE(wait_for([&] { return sent(0x96).size() > said; }, 20s)) << failure_log();
    }
    shot("panels_bars_console");

    // 2. The VIP list collapsed to its title line by its collapse button, 34 px from its frame's right edge.
    const auto vip = logged_box(client_log(), "hud: panel built panel=1", "frame");
    ASSERT_TRUE(vip) << failure_log();
    ASSERT_TRUE(click_until(vip->x + vip->w - 34 + 6, vip->y + 8, "hud: panel built panel=1")) << failure_log();
    ASSERT_TRUE(wait_on_screen("hud: panel built panel=1")) << failure_log();
    shot("collapsed_panel");
    ASSERT_TRUE(click_until(vip->x + vip->w - 34 + 6, vip->y + 8, "hud: panel built panel=1")) << failure_log();

    // 3. The cyclopedia, the pointer over its third tab (the shown tab is as wide as its label needs and every
    //    other one a 34 px icon, 2 px apart).
    ASSERT_TRUE(click_until(32 + 24 * 14 + 10, 12, "cyclopedia: window shown tab=0 state=0")) << failure_log();
    ASSERT_TRUE(wait_on_screen("cyclopedia: window shown tab=0 state=0")) << failure_log();
    const auto strip = logged_box(client_log(), "cyclopedia: window shown", "strip");
    ASSERT_TRUE(strip) << failure_log();
    const int third_tab_x = strip->x + strip->w - 36 * 2 - 17;
    keyboard->move(third_tab_x, strip->y + strip->h + 120);
    const auto unhovered = settled_screenshot(*window);
    keyboard->move(third_tab_x, strip->mid_y());
    ASSERT_TRUE(wait_changed(*window, unhovered, third_tab_x, strip->mid_y(), 8)) << "the hovered tab paints nothing";
    shot("cyclopedia_tab_hovered");

    // 4. The houses: the ones up for auction, the last row in view picked; the panel grows with its bid form,
    //    and the row stays whole in the shorter list.
    ASSERT_TRUE(click_until(strip->x + strip->w - 17, strip->mid_y(), "cyclopedia: window shown tab=4 state=0")) << failure_log();
    std::optional<PartBox> part;
    const auto wait_part = [&](std::string_view field) {
        return wait_for([&] { return (part = logged_box(client_log(), "houses: window parts", field)).has_value(); }, 20s);
    };
    ASSERT_TRUE(wait_part("state_filter")) << failure_log();
    ASSERT_TRUE(click_until(part->mid_x(), part->mid_y(), "houses: list filtered town=0 state=1")) << failure_log();
    ASSERT_TRUE(wait_part("list")) << failure_log();
    // The lowest row the list shows, whole or cut by its foot: clicked from the foot up until a row is picked.
    const PartBox list = *part;
    const std::size_t parts_before = log_count("houses: window parts");
    const auto picked = [&] {
        return log_count("houses: window parts") > parts_before && logged_box(client_log(), "houses: window parts", "bid").has_value();
    };
    for (int y = list.y + list.h - 6; y > list.y && !picked(); y -= 12) {
        keyboard->click(list.x + 60, y);
        (void)wait_for(picked, 3s);
    }
    ASSERT_TRUE(wait_for(picked, 20s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("houses: window parts")) << failure_log();
    shot("houses_selected");

    // 5. A bid typed into the form and asked the price of: the confirmation, then Cancel.
    ASSERT_TRUE(wait_part("maximum")) << failure_log();
    const auto untyped = screenshot(*window);
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(part->mid_x(), part->mid_y());
        keyboard->type("5000");
        return wait_changed(*window, untyped, part->x + 12, part->mid_y(), 8, 2s);
    }, 30s)) << failure_log();
    ASSERT_TRUE(wait_part("bid")) << failure_log();
    ASSERT_TRUE(click_until(part->mid_x(), part->mid_y(), "houses: confirm shown")) << failure_log();
    ASSERT_TRUE(wait_on_screen("houses: confirm shown")) << failure_log();
    shot("house_confirm");
    // Escape answers the confirmation as its Cancel does.
    const auto confirmed = screenshot(*window);
    keyboard->tap(XK_Escape);
    const auto dialog = logged_box(client_log(), "houses: confirm shown", "cancel");
    ASSERT_TRUE(dialog) << failure_log();
    ASSERT_TRUE(wait_changed(*window, confirmed, dialog->mid_x(), dialog->mid_y(), 4)) << "the confirmation stayed";

    // 6. The charms, the tab before the shown one: the first card, and the price of its grade asked: the
    //    confirmation, then Escape.
    const auto charms_strip = logged_box(client_log(), "cyclopedia: window shown", "strip");
    ASSERT_TRUE(charms_strip) << failure_log();
    ASSERT_TRUE(click_until(charms_strip->x + 36 * 3 + 17, charms_strip->mid_y(), "cyclopedia: window shown tab=3 state=0"))
        << failure_log();
    ASSERT_TRUE(wait_on_screen("cyclopedia: window shown tab=3")) << failure_log();
    const auto card = logged_box(client_log(), "charms: window parts", "card");
    ASSERT_TRUE(card) << failure_log();
    ASSERT_TRUE(click_until(card->mid_x(), card->mid_y(), "charms: window parts")) << failure_log();
    ASSERT_TRUE(wait_for([&] { return logged_box(client_log(), "charms: window parts", "purchase").has_value(); }, 20s)) << failure_log();
    const auto purchase = logged_box(client_log(), "charms: window parts", "purchase");
    ASSERT_TRUE(click_until(purchase->mid_x(), purchase->mid_y(), "charms: confirm shown")) << failure_log();
    ASSERT_TRUE(wait_on_screen("charms: confirm shown")) << failure_log();
    shot("charm_confirm");

    // 7. The grade unlocked by the confirmation's Unlock, the first creature of the list picked and Assign
    //    pressed: the assignment's question, ending in its "?" inside the dialog.
    const auto unlock = logged_box(client_log(), "charms: confirm shown", "confirm");
    ASSERT_TRUE(unlock) << failure_log();
    ASSERT_TRUE(click_until(unlock->mid_x(), unlock->mid_y(), "charms: window parts")) << failure_log();
    const auto creatures = logged_box(client_log(), "charms: window parts", "creatures");
    const auto assign = logged_box(client_log(), "charms: window parts", "assign");
    ASSERT_TRUE(creatures && assign) << failure_log();
    // The list is built anew as the unlock's answer lands, and a press before its new rows were seen is refused:
    // the row and Assign are pressed again until the question shows.
    const std::size_t asked = log_count("charms: confirm shown");
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(creatures->x + 40, creatures->y + 6);
        keyboard->click(assign->mid_x(), assign->mid_y());
        return wait_log_count("charms: confirm shown", asked, 5s);
    }, 30s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("charms: confirm shown")) << failure_log();
    shot("charm_assign_confirm");
    keyboard->tap(XK_Escape);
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
