// The run command's starter (scripts/lib/run-client.sh), with our test server and a small client of shell: a
// signal sent to the script alone, as a service manager or `kill` sends it, reaches the client at once, the
// server the script started stops, and the script ends with the client's status; so it does when the client ends
// by itself.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "client/support/persist_env.hpp"
#include "support/wait_until.hpp"

extern char** environ;

namespace vandel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A free port on 127.0.0.1, as the kernel hands one out.
std::uint16_t free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool answers(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// The client: says it runs, then waits (30 s at most) for a signal, writes its name and ends with a status of its
// own for each; without one it ends with 3 once the file "end" appears. Its loop counts in bash itself: a SIGINT
// that comes while bash waits for a command substitution's output (a `$(seq 300)`) never runs its trap.
constexpr const char* client_script = R"(#!/usr/bin/env bash
trap 'echo TERM > "$DIR/signal"; exit 7' TERM
trap 'echo INT > "$DIR/signal"; exit 8' INT
trap 'echo HUP > "$DIR/signal"; exit 9' HUP
echo "$@" > "$DIR/started"
for ((i = 0; i < 300; i++)); do
  [ -e "$DIR/end" ] && exit 3
  sleep 0.1
done
exit 1
)";

class RunClientScript : public testing::TempConfigHome {
protected:
    void SetUp() override {
        TempConfigHome::SetUp();
        port = free_port();
        fs::create_directories(root / "assets");
        testing::write_file(root / "assets" / "server.cfg", "127.0.0.1\n" + std::to_string(port) + "\n");
        testing::write_file(root / "client", client_script);
        fs::permissions(root / "client", fs::perms::owner_all);
    }
    void TearDown() override {
        if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        testing::write_file(root / "end", "");  // a client left behind ends by itself
        TempConfigHome::TearDown();
    }

    // Starts the script with the client and our test server, and waits until both run.
    void start() {
        const std::string script = std::string(VANDEL_SOURCE_DIR) + "/scripts/lib/run-client.sh";
        const std::string server = std::string(VANDEL_BINARY_DIR) + "/tools/testserver/vandel-testserver";
        std::vector<std::string> args{"bash", script, (root / "client").string(), server, (root / "server.log").string(),
                                      "--from-the-script"};
        std::vector<std::string> env{"PATH=" + std::string(std::getenv("PATH")), "HOME=" + root.string(),
                                     "XDG_CONFIG_HOME=" + (root / "xdg").string(),
                                     "KEMU_ASSETS_DIR=" + (root / "assets").string(), "DIR=" + root.string()};
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (root / "script.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        ASSERT_EQ(posix_spawnp(&pid, "bash", &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The client's shell makes "started" before it writes the line into it: wait for the whole line.
        const auto started = [&] { return testing::read_file(root / "started").ends_with('\n'); };
        ASSERT_TRUE(vandel::testing::wait_until([&] { return started() && answers(port); }, 30s))
            << testing::read_file(root / "script.log");
        EXPECT_EQ(testing::read_file(root / "started"), "--from-the-script\n") << "the client's arguments";
    }

    // The script's exit status once it has ended (within 30 s), or none.
    std::optional<int> exit_status() {
        std::optional<int> status;
        vandel::testing::wait_until([&] {
            int raw = 0;
            if (::waitpid(pid, &raw, WNOHANG) != pid) return false;
            pid = -1;
            if (WIFEXITED(raw)) status = WEXITSTATUS(raw);
            else status = 128 + WTERMSIG(raw);
            return true;
        }, 30s, 10ms);
        return status;
    }

    std::uint16_t port = 0;
    pid_t pid = -1;
};

TEST_F(RunClientScript, ASignalToTheScriptAloneReachesTheClientStopsTheServerAndEndsWithTheClientsStatus) {
    struct Case {
        int signal;
        const char* name;
        int status;
    };
    const Case cases[] = {{SIGTERM, "TERM", 7}, {SIGINT, "INT", 8}, {SIGHUP, "HUP", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(root / "started");
        fs::remove(root / "signal");
        start();
        if (HasFatalFailure()) return;
        ASSERT_EQ(::kill(pid, c.signal), 0);
        EXPECT_EQ(exit_status(), c.status) << testing::read_file(root / "script.log");
        EXPECT_EQ(testing::read_file(root / "signal"), std::string(c.name) + "\n");
        EXPECT_FALSE(answers(port)) << "the server still runs";
    }
}

TEST_F(RunClientScript, AClientThatEndsByItselfEndsTheScriptWithItsStatusAndStopsTheServer) {
    start();
    if (HasFatalFailure()) return;
    testing::write_file(root / "end", "");
    EXPECT_EQ(exit_status(), 3) << testing::read_file(root / "script.log");
    EXPECT_FALSE(fs::exists(root / "signal"));
    EXPECT_FALSE(answers(port)) << "the server still runs";
}

}  // namespace
}  // namespace vandel
