// The update gate in the real client, at each interface text size on the client's own window (984 x 648): a small
// world that requires protocol 8.00 refuses this client as too old; the login form shows the refusal and, over it,
// the update gate. Screen: update_gate_<percent>.png.

#include <gtest/gtest.h>

#include <string>

#include "support/live_client.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

class UpdateGateLive : public LiveClient, public ::testing::WithParamInterface<int> {};

TEST_P(UpdateGateLive, AServerThatRefusesThisClientAsTooOldRaisesTheUpdateGate) {
    auto script = small_world_script();
    script.required_protocol = 800;
    serve(std::move(script));
    write_file(config / "settings.cfg", "ui_scale=" + std::to_string(GetParam()) + "\n");
    ASSERT_NO_FATAL_FAILURE(start_at_login_form());

    keyboard->type("1");
    keyboard->tap(XK_Tab);
    keyboard->type("qorv");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_log_count("dialogs: opened root=update_gate", 0, 20s)) << failure_log();
    ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=update_gate", 0, 20s)) << failure_log();
    // The refusal's window opened with it, under the gate.
    const std::string log = client_log();
    const auto refusal = log.find("dialogs: opened root=connect");
    ASSERT_NE(refusal, std::string::npos) << failure_log();
    EXPECT_LT(refusal, log.find("dialogs: opened root=update_gate")) << "the gate is not above the refusal";
    EXPECT_EQ(server->attempts().size(), 1u);
    save_settled_screenshot(*window, "update_gate_" + text_size_percent(GetParam()) + ".png");
}

INSTANTIATE_TEST_SUITE_P(EachTextSize, UpdateGateLive, ::testing::Values(0, 1, 2),
                         text_size_name);

}  // namespace
}  // namespace vandel::testing
