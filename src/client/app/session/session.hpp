#pragma once
// The screen the client shows and the session fields beside it: which character is in the world, what a
// logout or reconnect under way has left to do. ClientApp::set_screen is the only writer of the screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.hpp"
#include "base/secret.hpp"

namespace vandel::app::session {

// One byte; the names are the screen's text form in the log.
enum class Screen : std::uint8_t {
    Login = 0,       // the login form and its entry dialogs
    CharSelect = 1,  // the character list
    InGame = 2,      // the game world, HUD and game windows
};
std::string_view to_string(Screen screen);

// A character to enter once the pending logout completes, with the time it was asked for.
struct SwitchTarget {
    std::string name;
    kemu::base::SteadyTime at;
};

// What the last login submission sent, so that a world entry can log in again first.
struct Relogin {
    std::uint32_t account = 0;
    // The password text exactly as sent (with the two-factor code and device id when they were joined).
    kemu::base::Secret password;
    // The text carried a one-time two-factor code: it may serve the entry that follows its own login,
    // never another login.
    bool with_code = false;
};

}  // namespace vandel::app::session

namespace vandel {

// The screen is asked about throughout the client, by its short name.
using app::session::Screen;

}  // namespace vandel
