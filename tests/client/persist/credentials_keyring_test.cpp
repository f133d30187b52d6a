#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "client/persist/credentials.hpp"
#include "client/persist/keyring.hpp"
#include "client/persist/paths.hpp"
#include "client/support/persist_env.hpp"

namespace vandel::persist {
namespace {

using kemu::base::Secret;
using testing::read_file;

// A private session bus with an unlocked keyring in it, torn down after the test. Nothing of the real
// desktop is reached: the bus, the keyring files and the runtime directory live in the test's directory.
class RealKeyring : public testing::TempConfigHome {
protected:
    void SetUp() override {
        TempConfigHome::SetUp();
        const fs::path runtime = root / "run";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);

        if (!start_bus()) GTEST_SKIP() << "dbus-daemon could not start a private session bus";
        if (!start_keyring()) GTEST_SKIP() << "gnome-keyring-daemon did not come up on the private bus";
    }

    void TearDown() override {
        for (const pid_t pid : {m_keyring_pid, m_bus_pid}) {
            if (pid > 0) ::kill(pid, SIGTERM);
        }
        if (m_keyring_pid > 0) ::waitpid(m_keyring_pid, nullptr, 0);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        TempConfigHome::TearDown();
    }

private:
    bool start_bus() {
        FILE* out = ::popen("dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (out == nullptr) return false;
        char address[512] = {};
        char pid[64] = {};
        const bool read = std::fgets(address, sizeof address, out) != nullptr && std::fgets(pid, sizeof pid, out) != nullptr;
        ::pclose(out);
        if (!read) return false;
        std::string bus = address;
        while (!bus.empty() && (bus.back() == '\n' || bus.back() == '\r')) bus.pop_back();
        m_bus_pid = static_cast<pid_t>(std::atol(pid));
        if (bus.empty() || m_bus_pid <= 0) return false;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
        return true;
    }

    bool start_keyring() {
        int input[2];
        if (::pipe(input) != 0) return false;
        m_keyring_pid = ::fork();
        if (m_keyring_pid < 0) return false;
        if (m_keyring_pid == 0) {
            ::dup2(input[0], STDIN_FILENO);
            ::close(input[0]);
            ::close(input[1]);
            ::execlp("gnome-keyring-daemon", "gnome-keyring-daemon", "--unlock", "--components=secrets",
                     "--foreground", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(input[0]);
        const char password[] = "test-keyring";
        (void)!::write(input[1], password, sizeof password - 1);
        ::close(input[1]);
        // Wait, briefly, for the daemon to own the Secret Service name.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(m_keyring_pid, nullptr, WNOHANG) == m_keyring_pid) {
                m_keyring_pid = -1;
                return false;
            }
            if (service_owned()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    static bool service_owned() {
        FILE* out = ::popen(
            "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
            "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null",
            "r");
        if (out == nullptr) return false;
        std::string reply;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, out) != nullptr) reply += buffer;
        ::pclose(out);
        return reply.find("boolean true") != std::string::npos;
    }

    pid_t m_bus_pid = -1;
    pid_t m_keyring_pid = -1;
};

// One test per bus: the client, like libsecret, connects to the session bus once per process.
TEST_F(RealKeyring, KeepsTheSecretsOutOfFiles) {
    ASSERT_TRUE(keyring::reachable());
    ASSERT_TRUE(keyring::store(keyring::Purpose::StoreToken, "42", Secret("token-42")));
    auto found = keyring::lookup(keyring::Purpose::StoreToken, "42");
    ASSERT_TRUE(found && *found);
    EXPECT_EQ(**found, Secret("token-42"));

    auto other = keyring::lookup(keyring::Purpose::StoreToken, "43");
    ASSERT_TRUE(other);
    EXPECT_FALSE(*other);

    EXPECT_TRUE(keyring::clear(keyring::Purpose::StoreToken, "42"));
    auto gone = keyring::lookup(keyring::Purpose::StoreToken, "42");
    ASSERT_TRUE(gone);
    EXPECT_FALSE(*gone);

    // The remembered password and the store tokens stay out of the files.
    save_login({"42", Secret("hunter2"), true, true});
    const std::string text = read_file(credentials_path());
    EXPECT_EQ(text, "save_account=1\nsave_password=1\naccount=42\n");
    EXPECT_EQ(load_login_from(credentials_path()), (SavedLogin{"42", Secret("hunter2"), true, true}));

    // Unticking the password box forgets it in the keyring as well.
    save_login({"42", Secret("hunter2"), true, false});
    auto forgotten = keyring::lookup(keyring::Purpose::LoginPassword, "42");
    ASSERT_TRUE(forgotten);
    EXPECT_FALSE(*forgotten);

    save_store_token("42", Secret("tok"));
    EXPECT_FALSE(fs::exists(config / "store-42.token"));
    EXPECT_EQ(load_store_token("42"), Secret("tok"));
    save_store_token("42", std::nullopt);
    EXPECT_EQ(load_store_token("42"), std::nullopt);
}

}  // namespace
}  // namespace vandel::persist
