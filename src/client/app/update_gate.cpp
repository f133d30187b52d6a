// The update gate as far as the login form needs it: a refusal raises it, and while it is up nothing is
// submitted. The published-version check and the launcher come with the gate's window.

#include "client/app/update_gate.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "client/app/client_app.hpp"

namespace vandel::app::update_gate {

bool is_refusal(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("too old") != std::string::npos || lower.find("please update") != std::string::npos;
}

}  // namespace vandel::app::update_gate

namespace vandel {

bool ClientApp::update_box_up() const { return screen == Screen::Login && login_state.refused_too_old; }

}  // namespace vandel
