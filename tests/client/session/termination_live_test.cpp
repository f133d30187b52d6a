// A termination signal in the real client: when the desktop session ends, or the user ends the program, the
// client ends within seconds on every screen without asking, and what leaving the world saves is on disk.
// Only the window's close control asks through the Exit dialog. The world before the signal is kept as
// termination_in_world.png in the build directory.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "client/support/live_client.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class TerminationLive : public testing::LiveClient {
protected:
    // The regular files under a folder of the configuration directory.
    std::size_t files_under(const std::string& folder) const {
        if (!fs::exists(config / folder)) return 0;
        std::size_t n = 0;
        for (const auto& entry : fs::recursive_directory_iterator(config / folder)) n += entry.is_regular_file();
        return n;
    }
    bool logged(std::string_view line) { return client_log().find(line) != std::string::npos; }
};

TEST_F(TerminationLive, SigtermInTheWorldSavesWhatLeavingSavesAndEndsWithoutAsking) {
    enter_small_world(small_world_script());
    // The dock settles after entry; the squares seen so far are the minimap's news.
    ASSERT_TRUE(testing::wait_for([&] { return logged("dock: refit"); }, 20s)) << failure_log();
    // The minimap goes to its file at most once a minute in play, the first time a minute after entry.
    ASSERT_EQ(files_under("minimap"), 0u);
    save_screenshot(*window, "termination_in_world.png");

    const auto asked = Clock::now();
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const auto status = wait_exit(10s);
    const auto took = Clock::now() - asked;
    ASSERT_TRUE(status) << failure_log();
    EXPECT_EQ(*status, 0) << failure_log();
    EXPECT_LT(took, 5s);
    EXPECT_TRUE(logged("quit: termination signal in_world=true")) << failure_log();
    // The dock, the minimap and the interface record of the character, as leaving the world writes them.
    EXPECT_EQ(files_under("dock"), 1u);
    EXPECT_EQ(files_under("minimap"), 1u);
    EXPECT_TRUE(logged("minimap: saved")) << failure_log();
}

TEST_F(TerminationLive, SigintOnTheLoginFormEnds) {
    start_at_login_form();
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    const auto status = wait_exit(10s);
    ASSERT_TRUE(status) << failure_log();
    EXPECT_EQ(*status, 0) << failure_log();
    EXPECT_TRUE(logged("quit: termination signal in_world=false")) << failure_log();
}

}  // namespace
}  // namespace vandel
