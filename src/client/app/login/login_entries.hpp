#pragma once
// ClientApp's names for the entries of the login form. The record inherits them; each forwards to the feature
// method of the same name (login_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/app/entries.hpp"
#include "platform/keys.hpp"

namespace vandel::app::login {

class LoginEntries : public EntriesBase {
public:
    void submit_login();
    std::optional<std::string> login_field_key(kemu::platform::Key key, kemu::platform::Modifiers modifiers);
    void on_login_failed(const std::string& reason);
    void logout();
    void open_site_page_with(std::string_view path);
};

}  // namespace vandel::app::login
