// The real client in the small world with two damaged saved files: an action bar file of garbage is kept aside
// as .bad (the log says where) and the bar gets its default keys, and a history line holding a control
// character is recalled and sent as its writer keeps it, with a space in its place. Screen: saved_files_world.png.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "support/live_client.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using namespace vandel::testing;

using SavedFilesLive = LiveClient;

TEST_F(SavedFilesLive, AGarbageActionBarIsKeptAsideAndARecalledLineSendsNoControl) {
    const auto bar = config / "actionbar" / "Velmora" / "Aldric.txt";
    const std::string garbage = "this is not an action bar\n";
    write_file(bar, garbage);
    write_file(config / "blobs" / "client" / "chat_history.txt", "a\x01" "b\n");
    ASSERT_NO_FATAL_FAILURE(enter_small_world(small_world_script()));

    const std::string bad = bar.string() + ".bad";
    ASSERT_TRUE(wait_for([&] { return client_log().find("action bar: unreadable, moved aside") != std::string::npos; }, 20s))
        << failure_log();
    EXPECT_NE(client_log().find("to=" + bad), std::string::npos) << failure_log();
    EXPECT_EQ(read_file(bad), garbage);
    // The bar was saved afresh with its default keys.
    ASSERT_TRUE(wait_for([&] { return read_file(bar).find("# default keys filled") != std::string::npos; }, 10s));
    EXPECT_NE(read_file(bar).find("0|key|F1|"), std::string::npos) << read_file(bar);

    // Enter opens the line (and reads the history), Shift+Up recalls the line, Enter sends it.
    ASSERT_TRUE(steady_map_view()) << failure_log();
    keyboard->tap(XK_Return);
    keyboard->chord(XK_Shift_L, XK_Up);
    save_settled_screenshot(*window, "saved_files_world.png");
    keyboard->tap(XK_Return);
    // 0x96, talk mode 1 (say), the text's length, the text.
    ASSERT_TRUE(wait_for([&] { return !sent(0x96).empty(); }, 10s)) << failure_log();
    const kemu::testserver::Bytes say{0x96, 0x01, 0x03, 0x00, 'a', ' ', 'b'};
    EXPECT_EQ(sent(0x96), std::vector<kemu::testserver::Bytes>{say});
}

}  // namespace
