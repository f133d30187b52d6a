// ClientApp's login entries, each forwarded to the feature. UI thread only.

#include "client/app/login/login_entries.hpp"

#include "client/app/core.hpp"
#include "client/app/login/login_feature.hpp"

namespace vandel::app::login {

void LoginEntries::submit_login() { entries_core().feature<LoginFeature>().submit_login(); }

// The returned text has not reached the clipboard yet; the caller has to put it there.
std::optional<std::string> LoginEntries::login_field_key(kemu::platform::Key key,
                                                         kemu::platform::Modifiers modifiers) {
    return entries_core().feature<LoginFeature>().login_field_key(key, modifiers);
}

// The reason passes on unchanged, because the form picks the place an error shows by its text,
// such as the rejected_prefix at its start.
void LoginEntries::on_login_failed(const std::string& reason) {
    entries_core().feature<LoginFeature>().on_login_failed(reason);
}

void LoginEntries::logout() { entries_core().feature<LoginFeature>().logout(); }

void LoginEntries::open_site_page_with(std::string_view path) {
    entries_core().feature<LoginFeature>().open_site_page_with(path);
}

}  // namespace vandel::app::login
