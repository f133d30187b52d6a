#pragma once
// ClientApp's names for the entries of the login form. The record inherits them; each forwards to the feature
// (login_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.hpp"

namespace vandel::app::login {

class LoginFeature;

class LoginEntries {
public:
    void submit_login();
    std::optional<std::string> login_field_key(kemu::platform::Key key, kemu::platform::Modifiers modifiers);
    void login_type_char(char32_t c);
    void on_login_failed(const std::string& reason);
    void toggle_remember(std::uint8_t box);
    void cancel_login();
    void open_site_page_with(std::string_view path);

    // Set once when the features are declared.
    LoginFeature* login = nullptr;
};

}  // namespace vandel::app::login
