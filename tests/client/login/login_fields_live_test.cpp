// The real client's login form edited as a player edits it: select-all, arrows, Home, Delete at the caret;
// the server receives what the fields finally hold.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "support/live_client.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using namespace vandel::testing;
using LoginFieldsLive = LiveClient;

TEST_F(LoginFieldsLive, TypingGoesInAtTheCaretAndTheServerReceivesTheEditedFields) {
    serve(small_world_script());
    ASSERT_NO_FATAL_FAILURE(start_at_login_form());

    // Account: a wrong number, Ctrl+A, the right one over it.
    keyboard->type("95");
    keyboard->chord(XK_Control_L, XK_a);
    keyboard->type("1");
    // Password: "rvz", Left, Delete takes the "z"; Home, and "qo" goes in front: "qorv".
    keyboard->tap(XK_Tab);
    keyboard->type("rvz");
    keyboard->tap(XK_Left);
    keyboard->tap(XK_Delete);
    keyboard->tap(XK_Home);
    keyboard->type("qo");
    save_screenshot(*window, "login_fields_edited.png");
    keyboard->tap(XK_Return);

    ASSERT_TRUE(wait_for([&] { return client_log().find("to=CharSelect") != std::string::npos; }, 20s)) << failure_log();
    const auto attempts = server->attempts();
    ASSERT_FALSE(attempts.empty());
    EXPECT_EQ(attempts[0].account, 1u);
    // The password, then U+001F and the device id.
    EXPECT_EQ(attempts[0].password.substr(0, 5), "qorv\x1f");
}

}  // namespace
