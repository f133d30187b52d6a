#pragma once
// The game's web site: its base address from the first line of update.cfg in the assets directory, and
// handing one of its pages to the desktop's browser. The login screen, the update gate and the store
// share the address.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/app/services.hpp"

namespace vandel::app::store {

// update.cfg's first line, trimmed, when it is an http or https address of printable characters without
// quotes, '%', '&', '<', '>', '^' or '|' and with a host. A host that is "localhost" or an IP address
// gives no site (logged at WARN): no address the client made up ever receives a login.
std::optional<std::string> browser_site_url_in(const std::filesystem::path& assets_dir);

// The site with every trailing '/' removed, followed by `path`.
std::string site_page(std::string_view site, std::string_view path);

// Starts "xdg-open" with the address as its only argument; false (logged) when it could not start.
bool open_in_browser(const Services& services, const std::string& url);

}  // namespace vandel::app::store
