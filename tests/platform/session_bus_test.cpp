// Whether a D-Bus session bus is known, and the start-up keeping a bus from being launched where none is.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/session_bus.hpp"

namespace kemu::platform {
namespace {

namespace fs = std::filesystem;

// Sets (or, for none, clears) an environment variable for the test's length.
class ScopedEnv {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // empty m_old means the variable was unset, which differs from set but empty.
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restoring also undoes changes the tested code made to the variable in the meantime.
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SessionBus, KnownByAnAddressOrTheUserBusSocketOnly) {
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    const fs::path runtime = fs::temp_directory_path() / ("session-bus-test-" + std::to_string(::getpid()));
    fs::create_directories(runtime / "with-socket");
    fs::create_directories(runtime / "with-file");
    std::ofstream(runtime / "with-file" / "bus") << "not a socket";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (runtime / "with-socket" / "bus").string();
    // The path is cut to fit sun_path, so the temporary directory's path has to be short enough
    // for the whole name.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path.c_str());
    // Binding creates the socket file. Nothing listens on it, so the rows that expect a known bus
    // cannot rest on a successful connection.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* name;
        std::optional<std::string> address;
        std::optional<std::string> runtime_dir;
        bool known;
    };
    const Case cases[] = {
        {"an address", "unix:path=/run/user/1000/bus", std::nullopt, true},
        {"the user bus socket", std::nullopt, (runtime / "with-socket").string(), true},
        {"an empty address falls back to the socket", "", (runtime / "with-socket").string(), true},
        {"nothing at all", std::nullopt, std::nullopt, false},
        {"a runtime directory without a bus", std::nullopt, runtime.string(), false},
        {"a file where the socket would be", std::nullopt, (runtime / "with-file").string(), false},
        {"an address marked disabled", "disabled:", (runtime / "with-socket").string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both guards end with each pass, so a row never sees the "disabled:" left by the one
        // before.
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", c.address);
        ScopedEnv dir("XDG_RUNTIME_DIR", c.runtime_dir);
        EXPECT_EQ(session_bus_known(), c.known);
        // Start-up marks only an unknown bus as disabled, and leaves a known one as it was.
        keep_session_bus_from_launching();
        const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.known) {
            // Comparing optionals tells unset from empty: the socket row must stay unset, and the
            // empty-address row must stay "".
            EXPECT_EQ(after ? std::optional<std::string>(after) : std::nullopt, c.address);
        } else {
            EXPECT_STREQ(after, "disabled:");
        }
        // Asking again shows that the marking keeps the answer unchanged.
        EXPECT_EQ(session_bus_known(), c.known);
    }
    ::close(fd);
    // Closing the descriptor leaves the socket's file in place, so it is removed with the
    // directories.
    fs::remove_all(runtime);
}

}  // namespace
}  // namespace kemu::platform
