// The login screen's and the options' "open the web site" buttons.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/store/site.hpp"

namespace vandel {

void ClientApp::open_site_page_with(std::string_view path) {
    if (!login.site) {
        // Nothing to open: the login screen says so instead of ignoring the click.
        spdlog::info("login: no web site is configured; nothing opened");
        login.browser_launched = false;
        login.browser_opened_at = clock.now();
        login.opened_url.reset();
        return;
    }
    const std::string address = app::store::site_page(*login.site, path);
    login.browser_launched = app::store::open_in_browser(services, address);
    login.browser_opened_at = clock.now();
    login.opened_url = path.empty() ? std::nullopt : std::optional<std::string>(address);
}

}  // namespace vandel
