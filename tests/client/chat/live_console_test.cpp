// The real client in the small world, its console driven with real pointer and key events: the "+" tab opens
// the channel picker, a double click joins the world channel and its chatter shows, a line said there reaches
// the server, a drag over the rows with Ctrl+C puts their text on the X clipboard, and the tab's menu saves the
// channel's messages to a file.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <thread>

#include "client/chat_model/console/console_key.hpp"
#include "graphics/hud_layout.hpp"
#include "graphics/image.hpp"
#include "ui/scale.hpp"
#include "ui/tokens.hpp"
#include "support/dialog_driving.hpp"
#include "support/live_client.hpp"
#include "testserver/small_world.hpp"

#include <X11/Xatom.h>
#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

// How far apart the console's rows stand in the client, at its default text size (125 %).
float console_row_pitch() {
    kemu::ui::scale::set_text_zoom(1.25f);
    const float pitch = chat_model::console::row_height();
    kemu::ui::scale::set_text_zoom(1.0f);
    return pitch;
}
using kemu::graphics::Rect;
using kemu::graphics::RgbaImage;
using kemu::testserver::SmallWorld;

// The X clipboard's text as another program reads it: a conversion request answered by its owner.
std::optional<std::string> x_clipboard(Display* display) {
    const Window requester = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "VANDEL_TEST_PASTE", False);
    XConvertSelection(display, clipboard, utf8, property, requester, CurrentTime);
    XFlush(display);
    std::optional<std::string> text;
    XEvent event;
    if (wait_for([&] { return XCheckTypedWindowEvent(display, requester, SelectionNotify, &event) != 0; }, 5s) &&
        event.xselection.property != 0) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, requester, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after,
                           &data);
        if (data) {
            text = std::string(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
    }
    XDestroyWindow(display, requester);
    return text;
}

// The channel's yellow talk: red and green well above blue.
bool channel_yellow(Rgb c) { return c.r > 160 && c.g > 160 && c.b < 110; }

int count_in(const RgbaImage& shot, const Rect& r, const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) n += test(rgb_at(shot, x, y)) ? 1 : 0;
    }
    return n;
}

// The bounding box of the pixels that differ between two shots inside `area`.
std::optional<Rect> changed_box(const RgbaImage& a, const RgbaImage& b, const Rect& area) {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.h); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.w); ++x) {
            if (rgb_at(a, x, y) == rgb_at(b, x, y)) continue;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return std::nullopt;
    return Rect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
                static_cast<float>(bottom - top + 1)};
}

// The console's place in the in-game screen and its history rows.
struct ConsoleArea {
    kemu::graphics::HudLayout layout;
    Rect rows;
    int row_y = 0;      // the tab row's middle
    Rgb background{};   // the tab row's empty background
};

class LiveConsole : public LiveClient {
protected:
    // Where the channel picker stands once it has been shown, from the client's log (creatures moving on the map
    // make a changed-pixels box unreliable on a loaded machine); none when it does not show within 10 s.
    std::optional<Rect> shown_picker() {
        std::optional<Rect> picker;
        wait_for([&] {
            const auto shown = shown_windows(client_log(), "channels");
            if (shown.empty()) return false;
            picker = Rect{shown.back().x, shown.back().y, shown.back().w, shown.back().h};
            return true;
        }, 10s);
        return picker;
    }

    // Enters the small world and joins its world channel through the "+" tab and the picker, until Hollis's
    // chatter shows in yellow; writes the screenshots of each step.
    ConsoleArea join_world_channel() {
        enter_small_world(small_world_script());
        EXPECT_TRUE(steady_map_view()) << failure_log();
        const RgbaImage start = screenshot(*window);
        const auto width = static_cast<float>(start.width), height = static_cast<float>(start.height);
        ConsoleArea area{kemu::graphics::hud_layout_strips(1, 1, {}, width, height, 140), {}, 0, {}};
        const Rect console = area.layout.console;
        area.rows = Rect{console.x + 6, console.y + 38, console.w - 12, console.h - 68};
        save_screenshot(*window, "console_in_game.png");

        // The "+" tab: the last thing drawn in the tab row before the two icon buttons at the right.
        area.row_y = static_cast<int>(console.y + 15);
        area.background = rgb_at(start, static_cast<int>(console.x + console.w - 45), area.row_y);
        //    Irvela's whisper opens a tab of its own early on and moves the "+" right: a click that landed on
        //    another tab is made again where the "+" stands now.
        EXPECT_TRUE(wait_for([&] {
            const RgbaImage shot = settled_screenshot(*window);
            int plus_right = static_cast<int>(console.x + console.w - 46);
            while (plus_right > console.x + 24 && near(rgb_at(shot, plus_right, area.row_y), area.background, 6)) --plus_right;
            if (plus_right <= console.x + 30) return false;
            keyboard->click(plus_right - 5, area.row_y);
            return wait_for([&] { return !sent(0x97).empty(); }, 5s);
        }, 40s)) << failure_log();

        // The picker opens over the map with the server's two channels; a double click on the first joins it.
        const std::optional<Rect> picker = shown_picker();
        EXPECT_TRUE(picker) << failure_log();
        if (!picker) return area;
        save_settled_screenshot(*window, "console_picker.png");
        const int row_x = static_cast<int>(picker->x + 40), first_row_y = static_cast<int>(picker->y + 36),
                  second_row_y = first_row_y + 16;
        //    A click on the first row once the list has come (a click on the list still loading is lost).
        constexpr std::string_view row_clicked = "channels: picker row clicked id=";
        EXPECT_TRUE(wait_for([&] {
            const auto before = log_count(row_clicked);
            keyboard->click(row_x, first_row_y);
            return wait_log_count(row_clicked, before, 5s);
        }, 30s)) << failure_log();
        //    Two clicks on the second row made 700 ms apart are two single clicks, though the client reads them
        //    together: it is held still meanwhile, as by a frame that long, and counts when they were made.
        const auto before = log_count(row_clicked);
        EXPECT_EQ(::kill(pid, SIGSTOP), 0);
        keyboard->click(row_x, second_row_y);
        std::this_thread::sleep_for(700ms);  // the slow player's pause, not a wait for the client
        keyboard->click(row_x, second_row_y);
        EXPECT_EQ(::kill(pid, SIGCONT), 0);
        EXPECT_TRUE(wait_log_count(row_clicked, before + 1, 20s)) << failure_log();
        EXPECT_EQ(log_count("join=true"), 0u) << failure_log();
        //    A double click on the first row joins it (the last click on the second row pairs with none of
        //    them). The test's own two clicks can be held apart on a loaded machine, so it is made again until
        //    the join goes out.
        EXPECT_TRUE(wait_for([&] {
            keyboard->click(row_x, first_row_y);
            keyboard->click(row_x, first_row_y);
            return wait_for([&] { return !sent(0x98).empty(); }, 8s);
        }, 40s)) << failure_log();
        if (!sent(0x98).empty()) {
            EXPECT_EQ(sent(0x98).front(), (kemu::testserver::Bytes{0x98, SmallWorld::world_channel, 0}));
        }

        // The channel's tab opens in front, and Hollis's chatter comes in yellow in its rows.
        const std::string world = std::to_string(SmallWorld::world_channel);
        EXPECT_TRUE(wait_for([&] { return log_count("chat: channel opened id=" + world + " active=6/" + world) > 0; }, 10s))
            << failure_log();
        EXPECT_TRUE(wait_for([&] { return count_in(screenshot(*window), area.rows, channel_yellow) > 40; }, 10s))
            << failure_log();
        save_screenshot(*window, "console_world_channel.png");
        return area;
    }
};

TEST_F(LiveConsole, ADoubleClickOnAPickerRowJoinsThoughItsSecondClickComesDuringASlowFrame) {
    // Every frame waits 200 ms between its drawing and its showing while this file says so.
    const std::filesystem::path slow = std::filesystem::path(config) / "slow_frame_ms";
    client_env.push_back("VANDEL_SLOW_FRAME_FILE=" + slow.string());
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    keyboard->chord(XK_Control_L, XK_o);
    const std::optional<Rect> picker = shown_picker();
    ASSERT_TRUE(picker) << failure_log();
    const int row_x = static_cast<int>(picker->x + 40), first_row_y = static_cast<int>(picker->y + 36);
    constexpr std::string_view row_clicked = "channels: picker row clicked id=";
    // The list is there once a click on its first row is taken.
    ASSERT_TRUE(wait_for([&] {
        const auto before = log_count(row_clicked);
        keyboard->click(row_x, first_row_y + 16);
        return wait_log_count(row_clicked, before, 5s);
    }, 30s)) << failure_log();

    // The first click selects the row, and every frame is slow to show: the second click, at a player's pace
    // (well inside the double-click time, whatever the machine's load), is read after the first has built the
    // list again, while the frame that shows the selection waits to be shown or just after.
    { std::ofstream(slow) << 300; }
    const auto before = log_count(row_clicked);
    const auto refused = log_count("kemu-ui: press before the node was seen");
    keyboard->click(row_x, first_row_y);
    std::this_thread::sleep_for(100ms);  // the player's pace between the clicks, not a wait for the client
    keyboard->press(1, true);
    keyboard->press(1, false);
    ASSERT_TRUE(wait_log_count(row_clicked, before + 1, 20s)) << failure_log();
    ASSERT_TRUE(wait_for([&] { return !sent(0x98).empty(); }, 20s)) << failure_log();
    std::filesystem::remove(slow);
    EXPECT_EQ(sent(0x98).front(), (kemu::testserver::Bytes{0x98, SmallWorld::world_channel, 0}));
    EXPECT_EQ(log_count("kemu-ui: press before the node was seen"), refused) << failure_log();
}

TEST_F(LiveConsole, JoinTheWorldChannelTalkThereCopyItsLinesAndSaveThem) {
    const ConsoleArea area = join_world_channel();
    ASSERT_FALSE(HasFailure());
    const Rect console = area.layout.console;
    const Rect rows = area.rows;
    const int row_y = area.row_y;
    const Rgb background = area.background;

    // 4. A line said in the channel goes out as channel talk and comes back.
    keyboard->tap(XK_Return);
    keyboard->type("hello all");
    keyboard->tap(XK_Return);
    const kemu::testserver::Bytes said{0x96, 5, SmallWorld::world_channel, 0, 9, 0, 'h', 'e', 'l', 'l', 'o', ' ', 'a', 'l', 'l'};
    ASSERT_TRUE(wait_for([&] { return !sent(0x96).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x96).front(), said);

    // 5. A drag from the top row's start to the bottom row's end selects the rows; Ctrl+C copies them. Done
    //    again until the line said has come back into the rows.
    const int bottom_y = static_cast<int>(rows.y + rows.h - 6), top_y = static_cast<int>(rows.y + 4);
    std::optional<std::string> copied;
    ASSERT_TRUE(wait_for([&] {
        keyboard->drag(static_cast<int>(rows.x + 1), top_y, static_cast<int>(rows.x + rows.w - 12), bottom_y);
        keyboard->chord(XK_Control_L, XK_c);
        copied = x_clipboard(display);
        return copied && copied->find("hello all") != std::string::npos &&
               copied->find(SmallWorld::chatter_line) != std::string::npos;
    }, 20s)) << copied.value_or("(nothing)") << "\n" << failure_log();
    save_settled_screenshot(*window, "console_selection.png");

    // 6. The joined channel's tab (the last one, left of "+", which moved right when the tab came) opens its
    //    menu at the pointer: Close, Clear messages, Save messages. Saving writes the channel's lines.
    const RgbaImage joined = screenshot(*window);
    int tabs_right = static_cast<int>(console.x + console.w - 46);
    while (tabs_right > console.x + 24 && near(rgb_at(joined, tabs_right, row_y), background, 6)) --tabs_right;
    const int tab_x = tabs_right - 60;
    const auto menu = context_menu_at([&] { return std::pair{tab_x, row_y}; },
                                      [](const auto& r) { return r.contains("Save messages"); });
    ASSERT_FALSE(menu.empty()) << failure_log();
    save_screenshot(*window, "console_tab_menu.png");
    keyboard->click(menu.at("Save messages").first, menu.at("Save messages").second);
    const auto file = config / "Velmora - Aldric - World Chat.txt";
    ASSERT_TRUE(wait_for([&] { return std::filesystem::exists(file); }, 5s)) << failure_log();
    const std::string saved = read_file(file);
    EXPECT_TRUE(saved.starts_with("\nChannel saved at ")) << saved;
    EXPECT_NE(saved.find(SmallWorld::chatter_line), std::string::npos) << saved;
    EXPECT_NE(saved.find("hello all"), std::string::npos) << saved;
}

// A 255-character word said in Local Chat comes back from the server into the console: broken by characters
// over the rows that follow, and nothing of it paints beside the console (the panels of the right column, the
// window's edge). Above the player it is broken so over lines the map holds, under its header. Screens:
// console_long_word_over_map_live.png, console_long_word_live.png.
TEST_F(LiveConsole, ALongWordSaidIsBrokenOverTheConsolesRowsAndOverLinesAboveThePlayer) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    const RgbaImage start = settled_screenshot(*window);
    const auto layout = kemu::graphics::hud_layout_strips(1, 1, {}, static_cast<float>(start.width),
                                                          static_cast<float>(start.height), 140);
    const Rect console = layout.console;
    const Rect rows{console.x + 6, console.y + 38, console.w - 12, console.h - 68};
    const float pitch = console_row_pitch();
    // The rows' height on both sides of the console, out to the window's edges.
    const Rect left_of{0, rows.y, console.x, rows.h};
    const Rect right_of{console.x + console.w, rows.y, static_cast<float>(start.width) - console.x - console.w, rows.h};
    const int yellow_beside = count_in(start, left_of, channel_yellow) + count_in(start, right_of, channel_yellow);
    // Over the map the word stands above the player's square, on the rows of pixels above the player's head.
    const Rect map = layout.map;
    const float tile = map.h / 11;
    const Rect above{map.x, map.y, map.w, map.h / 2 - 0.75f * tile};
    const auto rows_said = [&](const RgbaImage& shot) {
        int n = 0;
        for (float y = above.y; y < above.y + above.h; ++y) n += count_in(shot, Rect{above.x, y, above.w, 1}, channel_yellow) > 4;
        return n;
    };
    const int rows_said_before = rows_said(start);

    std::string word;
    for (int i = 0; i < 255; ++i) word.push_back(static_cast<char>('a' + i % 26));
    keyboard->tap(XK_Return);
    keyboard->type(word);
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return !sent(0x96).empty(); }, 20s)) << failure_log();
    const auto said = sent(0x96).front();
    EXPECT_EQ(std::string(said.begin() + 4, said.end()), word);

    // Above the player, under "Aldric says:", the word is broken by characters over lines as wide as the map at
    // most, so all of it shows: at least three lines of text, where a word kept whole is one line cut at the
    // map's edges and its header pushed past them.
    EXPECT_TRUE(wait_for([&] { return rows_said(screenshot(*window)) >= rows_said_before + 27; }, 20s))
        << rows_said(screenshot(*window)) << " rows of text above the player\n" << failure_log();
    save_screenshot(*window, "console_long_word_over_map_live.png");

    // The say comes back in yellow over several rows: the word alone is more than twice as wide as a row.
    const auto yellow_rows = [&](const RgbaImage& shot) {
        int n = 0;
        for (float top = rows.y + rows.h - pitch; top >= rows.y; top -= pitch) {
            n += count_in(shot, Rect{rows.x, top, rows.w, pitch}, channel_yellow) > 20 ? 1 : 0;
        }
        return n;
    };
    EXPECT_TRUE(wait_for([&] { return yellow_rows(screenshot(*window)) >= 3; }, 20s)) << failure_log();
    const RgbaImage shown = settled_screenshot(*window);
    save_screenshot(*window, "console_long_word_live.png");
    EXPECT_GE(yellow_rows(shown), 3);
    EXPECT_EQ(count_in(shown, left_of, channel_yellow) + count_in(shown, right_of, channel_yellow), yellow_beside)
        << "the word paints outside the console";
}

// Twenty lines said in Local Chat come back into the console, more than its rows hold; the scrollbar's thumb,
// dragged up with the pointer, brings the oldest rows into view (the lines said first are the shortest, so the
// rows hold less yellow), and dragged down again the newest; neither drag selects a row. Screens:
// console_thumb_newest_live.png, console_thumb_oldest_live.png, console_thumb_back_live.png.
TEST_F(LiveConsole, DraggingTheScrollbarsThumbScrollsTheRowsWithoutSelectingThem) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    const RgbaImage start = settled_screenshot(*window);
    const auto layout = kemu::graphics::hud_layout_strips(1, 1, {}, static_cast<float>(start.width),
                                                          static_cast<float>(start.height), 140);
    const Rect console = layout.console;
    const Rect rows{console.x + 6, console.y + 38, console.w - 12, console.h - 68};
    const float pitch = console_row_pitch();
    const int shown_rows = static_cast<int>(rows.h / pitch);
    const auto yellow_in_rows = [&](const RgbaImage& shot) { return count_in(shot, rows, channel_yellow); };
    const auto yellow_rows = [&](const RgbaImage& shot) {
        int n = 0;
        for (float top = rows.y + rows.h - pitch; top >= rows.y; top -= pitch) {
            n += count_in(shot, Rect{rows.x, top, rows.w - 8, pitch}, channel_yellow) > 20 ? 1 : 0;
        }
        return n;
    };
    // The selection's highlight: a blue wash over the rows.
    const auto highlighted = [&](const RgbaImage& shot) {
        return count_in(shot, rows, [](Rgb c) { return c.b > c.r + 40 && c.b > c.g + 20; });
    };

    // Line i is 3 + 2i letters long: the newest rows hold the longest lines.
    constexpr int said = 20;
    for (int i = 0; i < said; ++i) {
        keyboard->tap(XK_Return);
        keyboard->type(std::string(static_cast<std::size_t>(3 + 2 * i), static_cast<char>('a' + i)));
        keyboard->tap(XK_Return);
        ASSERT_TRUE(wait_for([&] { return sent(0x96).size() > static_cast<std::size_t>(i); }, 10s)) << failure_log();
    }
    // The last line has come back and every shown row holds a said line.
    const std::string last(3 + 2 * (said - 1), static_cast<char>('a' + said - 1));
    RgbaImage newest;
    ASSERT_TRUE(wait_for([&] {
        newest = settled_screenshot(*window);
        return yellow_rows(newest) >= shown_rows && count_in(newest, Rect{rows.x, rows.y + rows.h - pitch, rows.w - 8, pitch},
                                                             channel_yellow) > 6 * static_cast<int>(last.size());
    }, 20s)) << yellow_rows(newest) << " of " << shown_rows << " rows said\n" << failure_log();
    save_screenshot(*window, "console_thumb_newest_live.png");
    const int newest_yellow = yellow_in_rows(newest);

    // The thumb stands at the track's bottom; it is dragged to the top, past the track.
    const int grip_x = static_cast<int>(rows.x + rows.w - 3);
    const int bottom = static_cast<int>(rows.y + rows.h - 3), top = static_cast<int>(rows.y);
    keyboard->drag(grip_x, bottom, grip_x, top - 20);
    RgbaImage oldest;
    EXPECT_TRUE(wait_for([&] {
        oldest = settled_screenshot(*window);
        return yellow_in_rows(oldest) * 2 < newest_yellow;
    }, 10s)) << yellow_in_rows(oldest) << " yellow pixels against " << newest_yellow << "\n" << failure_log();
    save_screenshot(*window, "console_thumb_oldest_live.png");
    EXPECT_EQ(highlighted(oldest), 0) << "the drag selected rows";

    // Back down to the track's bottom: the newest rows again.
    keyboard->drag(grip_x, top + 2, grip_x, bottom + 20);
    RgbaImage back;
    EXPECT_TRUE(wait_for([&] {
        back = settled_screenshot(*window);
        return yellow_in_rows(back) >= newest_yellow - newest_yellow / 10;
    }, 10s)) << yellow_in_rows(back) << " yellow pixels against " << newest_yellow << "\n" << failure_log();
    save_screenshot(*window, "console_thumb_back_live.png");
    EXPECT_EQ(highlighted(back), 0) << "the drag selected rows";
}

// The window frame's fill over the map: the long runs of it that have something else on both sides (the dark band
// around the map view has the same fill but reaches the area's edges) find the open window's top row.
std::optional<Rect> window_box(const RgbaImage& shot, const Rect& map) {
    const auto fill = kemu::ui::tokens::client_theme()[0];
    const Rgb frame{fill.r, fill.g, fill.b};
    const int x0 = static_cast<int>(map.x), x1 = static_cast<int>(map.x + map.w);
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    for (int y = static_cast<int>(map.y); y < static_cast<int>(map.y + map.h) && right < 0; ++y) {
        int run_start = -1;
        for (int x = x0; x <= x1; ++x) {
            const bool in_fill = x < x1 && rgb_at(shot, x, y) == frame;
            if (in_fill && run_start < 0) run_start = x;
            if (in_fill || run_start < 0) continue;
            if (x - run_start >= 60 && run_start > x0 && x < x1) {
                left = std::min(left, run_start), right = std::max(right, x - 1);
                top = y;
            }
            run_start = -1;
        }
    }
    if (right < 0) return std::nullopt;
    // The window's own fill runs on from its top left corner along its top row and down its left column (across
    // the thin rule under the title).
    right = left, bottom = top;
    while (right + 1 < x1 && rgb_at(shot, right + 1, top) == frame) ++right;
    const auto fill_below = [&](int y) {
        for (int dy = 1; dy <= 3; ++dy) {
            if (y + dy < static_cast<int>(map.y + map.h) && rgb_at(shot, left, y + dy) == frame) return dy;
        }
        return 0;
    };
    while (const int step = fill_below(bottom)) bottom += step;
    if (right - left < 100 || bottom - top < 100) return std::nullopt;
    return Rect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
                static_cast<float>(bottom - top + 1)};
}

// The Ignore List opened from the console's ignore button: the ignore switch ticked, Hollis typed into the name
// field and added with Enter, Save clicked. From then on the world channel shows none of his chatter.
TEST_F(LiveConsole, IgnoringAChannelSpeakerFromTheIgnoreListSilencesHim) {
    const ConsoleArea area = join_world_channel();
    ASSERT_FALSE(HasFailure());
    const Rect console = area.layout.console;
    // His lines keep coming while he is not ignored.
    const RgbaImage before = screenshot(*window);
    ASSERT_TRUE(wait_for([&] { return changed_box(before, screenshot(*window), area.rows).has_value(); }, 5s));

    // The ignore button: the rightmost icon of the tab row.
    keyboard->click(static_cast<int>(console.x + console.w - 22 + 8), static_cast<int>(console.y + 7 + 8));
    std::optional<Rect> box;
    ASSERT_TRUE(wait_for([&] { return (box = window_box(screenshot(*window), area.layout.map)).has_value(); }, 10s))
        << failure_log();
    box = window_box(settled_screenshot(*window), area.layout.map);
    ASSERT_TRUE(box);
    save_screenshot(*window, "ignore_list_window.png");

    // The body starts below the title, inside the frame's inset.
    const int body_x = static_cast<int>(box->x) + 6, body_y = static_cast<int>(box->y) + 22;
    keyboard->click(body_x + 6, body_y + 6);     // "Ignore players"
    keyboard->click(body_x + 40, body_y + 130);  // the name field under the ignored players
    keyboard->type(SmallWorld::chatter_name);
    keyboard->tap(XK_Return);
    save_settled_screenshot(*window, "ignore_list_added.png");
    // Save is the rightmost button of the window's button row.
    keyboard->click(static_cast<int>(box->x + box->w) - 30, static_cast<int>(box->y + box->h) - 16);
    ASSERT_TRUE(wait_for([&] { return !window_box(screenshot(*window), area.layout.map); }, 5s)) << "the window stayed open";

    // Once the lines in flight have landed, the rows stand still through several of his turns (one a second).
    RgbaImage silenced = screenshot(*window);
    auto still_since = std::chrono::steady_clock::now();
    EXPECT_TRUE(wait_for([&] {
        const RgbaImage now = screenshot(*window);
        if (changed_box(silenced, now, area.rows)) {
            silenced = now;
            still_since = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - still_since >= 3500ms;
    }, 20s)) << "his chatter still comes in";
    save_screenshot(*window, "ignore_list_silenced.png");
}

}  // namespace
}  // namespace vandel::testing
