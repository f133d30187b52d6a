// ClientApp's login entries, each forwarded to the feature. UI thread only.

#include "client/app/login/login_entries.hpp"

#include "client/app/login/login_feature.hpp"

namespace vandel::app::login {

void LoginEntries::submit_login() { login->submit(); }

std::optional<std::string> LoginEntries::login_field_key(kemu::platform::Key key,
                                                         kemu::platform::Modifiers modifiers) {
    return login->field_key(key, modifiers);
}

void LoginEntries::login_type_char(char32_t c) { login->type_char(c); }

void LoginEntries::on_login_failed(const std::string& reason) { login->on_failed(reason); }

void LoginEntries::toggle_remember(std::uint8_t box) { login->toggle_remember(box); }

void LoginEntries::cancel_login() { login->cancel(); }

void LoginEntries::open_site_page_with(std::string_view path) { login->open_site_page_with(path); }

}  // namespace vandel::app::login
