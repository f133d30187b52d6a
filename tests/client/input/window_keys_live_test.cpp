// Two windows open at once in the real client against the small world: the outfit window, and over it a letter
// the server sends with it (the player asked for mail first). Escape closes the outfit window, which the
// windows' order names before a text window, though the letter stands on top; a second Escape closes the
// letter. Screens: window_keys_letter_over_outfit.png, window_keys_outfit_closed.png, window_keys_both_closed.png.
// And the store, which has no keys of its own: with it open Tab cycles the console's tabs and Escape closes the
// chat line, the store staying. Screens: window_keys_store_open.png, window_keys_store_tab.png,
// window_keys_store_escape.png.

#include <gtest/gtest.h>


#include "graphics/image.hpp"
#include "support/dialog_driving.hpp"
#include "support/live_client.hpp"
#include "support/logged_parts.hpp"
#include "support/outfit_driving.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using WindowKeysLive = LiveClient;

bool inside(const ShownWindow& w, int x, int y) { return x >= w.x && y >= w.y && x < w.x + w.w && y < w.y + w.h; }

TEST_F(WindowKeysLive, EscapeClosesTheOutfitWindowUnderTheLetterFirst) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << "no map on screen\n" << failure_log();
    std::optional<std::pair<int, int>> panel;
    ASSERT_TRUE(wait_for([&] { return (panel = equipment_corner(client_log())).has_value(); }, 15s)) << failure_log();

    // 1. "mail" said in the chat line: Marla's letter will come with the next outfit window.
    keyboard->tap(XK_Return);
    keyboard->type("mail");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return !sent(0x96).empty(); }, 10s)) << failure_log();

    // 2. The equipment panel's Outfit button: the outfit window opens, the letter over it.
    panel = equipment_corner(client_log());
    const auto [bx, by] = outfit_button(*panel);
    const auto before = settled_screenshot(*window);
    keyboard->click(bx, by);
    ASSERT_TRUE(wait_for([&] { return !sent(0xD2).empty(); }, 10s)) << failure_log();
    // The outfit window first, seen alone: a shot taken while the log holds no letter yet cannot show one.
    std::vector<ShownWindow> outfit, letter;
    ASSERT_TRUE(wait_for([&] { return !(outfit = shown_windows(client_log(), "outfit")).empty(); }, 30s))
        << failure_log();
    const ShownWindow& o = outfit.back();
    const int ox = static_cast<int>(o.x + o.w) - 24, oy = static_cast<int>(o.y + o.h) - 24;
    std::optional<kemu::graphics::RgbaImage> outfit_alone;
    ASSERT_TRUE(wait_for([&] {
        auto shot = screenshot(*window);
        if (!shown_windows(client_log(), "text_window/").empty()) return false;
        if (changed_around(before, shot, ox, oy, 10) > 0.5) outfit_alone = std::move(shot);
        return outfit_alone.has_value();
    }, 30s)) << "the outfit window was not drawn before the letter came\n" << failure_log();

    ASSERT_TRUE(wait_for([&] { return !(letter = shown_windows(client_log(), "text_window/")).empty(); }, 30s))
        << failure_log();
    const auto log = client_log();
    ASSERT_LT(log.find("dialogs: window shown root=outfit"), log.find("dialogs: window shown root=text_window/"))
        << "the letter must open after the outfit window, over it\n" << log;

    // A patch of the outfit window the letter does not cover, and the letter's middle.
    const ShownWindow& l = letter.back();
    ASSERT_FALSE(inside(l, ox - 10, oy - 10) || inside(l, ox + 10, oy + 10)) << "the letter covers the whole outfit window";
    const int lx = static_cast<int>(l.x + l.w / 2), ly = static_cast<int>(l.y + l.h / 2);
    // Both windows drawn: the letter's middle shows something else than the outfit window did there.
    auto both = screenshot(*window);
    ASSERT_TRUE(wait_for([&] {
        both = settled_screenshot(*window);
        return changed_around(*outfit_alone, both, lx, ly, 10) > 0.5 && changed_around(before, both, ox, oy, 10) > 0.5;
    }, 30s)) << "the letter was not drawn over the outfit window";
    save_screenshot(*window, "window_keys_letter_over_outfit.png");

    // 3. Escape: the outfit window goes, the letter stays.
    // The frame that shows the outfit window gone shows all that one Escape did.
    keyboard->tap(XK_Escape);
    auto one = screenshot(*window);
    EXPECT_TRUE(wait_for([&] { return changed_around(both, one = screenshot(*window), ox, oy, 10) > 0.5; }, 10s))
        << "the outfit window stayed";
    EXPECT_LT(changed_around(both, one, lx, ly, 10), 0.1) << "the letter closed first";
    save_screenshot(*window, "window_keys_outfit_closed.png");

    // 4. A second Escape closes the letter.
    keyboard->tap(XK_Escape);
    EXPECT_TRUE(wait_for([&] { return changed_around(one, screenshot(*window), lx, ly, 10) > 0.5; }, 10s))
        << "the letter stayed";
    save_screenshot(*window, "window_keys_both_closed.png");
    EXPECT_TRUE(sent(0xD3).empty()) << "Escape closes the outfit window without choosing a look";
}

TEST_F(WindowKeysLive, WithTheStoreOpenTabCyclesTheConsoleAndEscapeClosesTheChatLine) {
    enter_small_world(small_world_script());
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << "no map on screen\n" << failure_log();
    ASSERT_TRUE(panels_placed({7})) << failure_log();
    const auto frame = equipment_frame(client_log());
    ASSERT_TRUE(frame) << failure_log();
    const auto logged = [&](std::string_view text) { return client_log().find(text) != std::string::npos; };
    // The console's lines, below the map and the action bar, down to its input line.
    const int left = view->centre_x - 7 * view->tile, right = view->centre_x + 7 * view->tile;
    const int top = view->centre_y + 6 * view->tile + 40;
    const auto console_differs = [&](const kemu::graphics::RgbaImage& from, const kemu::graphics::RgbaImage& now) {
        int changed = 0;
        for (int y = top; y < static_cast<int>(now.height) - 45; ++y) {
            for (int x = left; x < right; ++x) changed += !(rgb_at(from, x, y) == rgb_at(now, x, y));
        }
        return changed;
    };
    const auto console_changed = [&](const kemu::graphics::RgbaImage& from) {
        return wait_for([&] { return console_differs(from, screenshot(*window)) > 20; }, 10s);
    };

    // 1. A line said in Local Chat (one no one answers) stands in the console; then the equipment panel's Store
    //    button opens the store.
    const auto quiet = settled_screenshot(*window);
    keyboard->tap(XK_Return);
    keyboard->type("quiet");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return sent(0x96).size() == 1; }, 10s)) << failure_log();
    ASSERT_TRUE(console_changed(quiet)) << "the line said is not in the console\n" << failure_log();
    // The button is pressed once the panel holding it is on screen, and the store looked at once it is.
    ASSERT_TRUE(wait_on_screen("hud: panel built panel=7")) << failure_log();
    const auto [store_x, store_y] = store_button_at(*frame);
    keyboard->click(store_x, store_y);
    ASSERT_TRUE(wait_for([&] { return logged("store: window shown"); }, 15s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("store: window shown")) << failure_log();
    const auto opened = settled_screenshot(*window);
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "window_keys_store_open.png", opened).has_value());

    // 2. Tab selects the console's next tab, whose lines are not Local Chat's; Shift+Tab shows Local Chat's
    //    lines again as they were. The store stays.
    keyboard->tap(XK_Tab);
    ASSERT_TRUE(console_changed(opened)) << "Tab did not change the console's tab\n" << failure_log();
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "window_keys_store_tab.png", settled_screenshot(*window)).has_value());
    keyboard->chord(XK_Shift_L, XK_Tab);
    ASSERT_TRUE(wait_for([&] { return console_differs(opened, screenshot(*window)) == 0; }, 10s))
        << "Shift+Tab did not go back to Local Chat\n" << failure_log();
    EXPECT_FALSE(logged("store: window closed")) << failure_log();

    // 3. A line typed, then Escape: the line is emptied and closed, the store stays; the next line says only
    //    what was typed after.
    keyboard->tap(XK_Return);
    keyboard->type("gone");
    keyboard->tap(XK_Escape);
    keyboard->tap(XK_Return);
    keyboard->type("kept");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return sent(0x96).size() >= 2; }, 10s)) << failure_log();
    const auto said = sent(0x96).back();
    EXPECT_EQ(std::string(said.end() - 4, said.end()), "kept") << failure_log();
    EXPECT_EQ(sent(0x96).size(), 2u) << "the emptied line was said too\n" << failure_log();
    EXPECT_FALSE(logged("store: window closed")) << "Escape closed the store\n" << failure_log();
    save_settled_screenshot(*window, "window_keys_store_escape.png");
}

}  // namespace
}  // namespace vandel::testing
