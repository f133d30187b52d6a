// The real client started with nothing remembered: the form holds the built-in login with both remember boxes
// ticked, the first character list keeps it (owner-only, no keyring answers here), and the next start logs in
// with Enter alone. Screens: remembered_login_first.png, remembered_login_next.png.

#include <sys/stat.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "support/live_client.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using namespace vandel::testing;

using RememberedLoginLive = LiveClient;

TEST_F(RememberedLoginLive, AFirstLoginIsOnTheFormAtTheNextStart) {
    serve(small_world_script());
    ASSERT_NO_FATAL_FAILURE(start_as_saved());
    save_settled_screenshot(*window, "remembered_login_first.png");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("to=CharSelect") != std::string::npos; }, 20s)) << failure_log();
    EXPECT_EQ(read_file(config / "credentials.cfg"), "save_account=1\nsave_password=1\naccount=1\npassword=qorv\n");
    struct stat st {};
    ASSERT_EQ(::stat((config / "credentials.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("to=InGame") != std::string::npos; }, 20s)) << failure_log();
    ASSERT_NO_FATAL_FAILURE(log_out_and_close());

    // The next start: nothing typed, Enter, and the server hears the same login.
    ASSERT_NO_FATAL_FAILURE(start_as_saved());
    save_settled_screenshot(*window, "remembered_login_next.png");
    const std::size_t before = server->attempts().size();
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("to=CharSelect") != std::string::npos; }, 20s)) << failure_log();
    const auto attempts = server->attempts();
    ASSERT_EQ(attempts.size(), before + 1) << failure_log();
    EXPECT_EQ(attempts.back().account, 1u);
    EXPECT_EQ(attempts.back().password.substr(0, 5), "qorv\x1f");
}

}  // namespace
