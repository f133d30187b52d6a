// The window's title in the real client against the small world, as the X server holds it: it names the character
// while the game screen shows, not while the character list stands over the world (Ctrl+G), and again once
// Escape is back in the game. Screen: title_char_list_over_world.png.

#include <gtest/gtest.h>

#include <string>

#include "client/support/live_client.hpp"

#include <X11/Xatom.h>
#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using vandel::testing::wait_for;

class WindowTitleLive : public vandel::testing::LiveClient {
protected:
    // The window's title as the window manager reads it (_NET_WM_NAME, UTF-8).
    std::string title() {
        const Atom name = XInternAtom(display, "_NET_WM_NAME", False), utf8 = XInternAtom(display, "UTF8_STRING", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string out;
        if (XGetWindowProperty(display, *window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
                Success &&
            data != nullptr) {
            out.assign(reinterpret_cast<const char*>(data), count);
        }
        if (data != nullptr) XFree(data);
        return out;
    }
};

TEST_F(WindowTitleLive, TheTitleNamesTheCharacterOnlyWhileTheGameScreenShows) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    ASSERT_TRUE(wait_for([&] { return title() == "Vandel - Aldric"; }, 10s)) << title() << "\n" << failure_log();

    // Ctrl+G: the character list over the world, which the session keeps.
    const std::size_t lists = log_count("to=CharSelect");
    keyboard->chord(XK_Control_L, XK_g);
    ASSERT_TRUE(wait_log_count("to=CharSelect", lists)) << failure_log();
    EXPECT_TRUE(wait_for([&] { return title() == "Vandel"; }, 10s)) << title() << "\n" << failure_log();
    save_settled_screenshot(*window, "title_char_list_over_world.png");

    // Escape: back in the game, named again.
    const std::size_t games = log_count("to=InGame");
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_log_count("to=InGame", games)) << failure_log();
    EXPECT_TRUE(wait_for([&] { return title() == "Vandel - Aldric"; }, 10s)) << title() << "\n" << failure_log();
}

}  // namespace
