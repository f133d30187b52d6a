// The login screen's and the options' "open the web site" buttons.

#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/store/site.hpp"

namespace vandel::app::login {

void LoginFeature::open_site_page_with(std::string_view path) {
    if (!form.site) {
        // Nothing to open: the login screen says so instead of ignoring the click.
        spdlog::info("login: no web site is configured; nothing opened");
        form.browser_launched = false;
        form.browser_opened_at = core.clock.now();
        form.opened_url.reset();
        return;
    }
    const std::string address = store::site_page(*form.site, path);
    form.browser_launched = store::open_in_browser(core.services, address);
    form.browser_opened_at = core.clock.now();
    form.opened_url = path.empty() ? std::nullopt : std::optional<std::string>(address);
}

}  // namespace vandel::app::login
