/*
 * Works from the process environment and keeps no state. The setter writes the same variable that
 * the query reads first, so calling it again finds the mark and changes nothing.
 */
#include "platform/session_bus.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace kemu::platform {

namespace {
constexpr std::string_view disabled = "disabled:";
}

bool session_bus_known() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
        // Once set, the variable decides alone: with "disabled:" the socket is not tried.
        return address != disabled;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat st {};
    const std::string bus = std::string(runtime) + "/bus";
    return ::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void keep_session_bus_from_launching() {
    if (!session_bus_known()) ::setenv("DBUS_SESSION_BUS_ADDRESS", std::string(disabled).c_str(), 1);
}

}  // namespace kemu::platform
