// The real client started with an assets directory that is not there: a message box names the directory and
// how it was chosen, the log says the same, and answering the box ends the program with a failure status.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

// Last: it brings Xlib's macros.
#include "support/live_client.hpp"
#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using namespace vandel::testing;
using MissingAssetsLive = LiveClient;

// A viewable top-level window other than `besides`: the message box beside the game window.
std::optional<Window> other_window(Display* display, std::optional<Window> besides) {
    ::Window root_window = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    std::optional<Window> found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root_window, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        if (children[i] != besides && a.width > 0 && a.height > 0) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

TEST_F(MissingAssetsLive, AMessageBoxNamesTheDirectoryAndHowItWasChosenAndTheProgramFails) {
    assets = root / "nowhere";
    start_client();
    // The game window opens before its renderer fails, and stays behind the box.
    const auto game_window = find_window();

    std::optional<Window> box;
    ASSERT_TRUE(wait_for([&] {
        return client_log().find("failed to initialize renderer") != std::string::npos &&
               (box = other_window(display, game_window)).has_value();
    }, 30s)) << failure_log();
    const std::string log = client_log();
    EXPECT_NE(log.find(assets.string()), std::string::npos) << log;
    EXPECT_NE(log.find("from KEMU_ASSETS_DIR"), std::string::npos) << log;

    // The box shows its text once it is drawn: dark and light pixels both.
    int dark = 0, light = 0;
    EXPECT_TRUE(wait_for([&] {
        const auto shot = screenshot(*box);
        dark = light = 0;
        for (int y = 0; y < static_cast<int>(shot.height); ++y) {
            for (int x = 0; x < static_cast<int>(shot.width); ++x) {
                const Rgb c = rgb_at(shot, x, y);
                const int sum = c.r + c.g + c.b;
                dark += sum < 200 ? 1 : 0;
                light += sum > 500 ? 1 : 0;
            }
        }
        return dark > 50 && light > 50;
    }, 10s)) << "dark " << dark << ", light " << light;
    save_screenshot(*box, "missing_assets_box.png");

    // Return answers the box; the program then ends with a failure status.
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display, *box, &a));
    Keyboard player(display, *box);
    player.move(a.width / 2, a.height / 2);
    player.tap(XK_Return);
    const auto status = wait_exit(15s);
    ASSERT_TRUE(status) << "the program did not end after the box was answered";
    EXPECT_EQ(*status, 1);
}

}  // namespace
