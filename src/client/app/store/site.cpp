// The game's web site address and the desktop browser.

#include "client/app/store/site.hpp"

#include <arpa/inet.h>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "base/text.hpp"
#include "client/persist/file_io.hpp"

namespace vandel::app::store {

namespace {

// inet_pton returns 1 only when the whole text is an address of that family. The buffer is sized
// for the larger IPv6 result, and its bytes are not used.
bool is_ip_literal(const std::string& host) {
    unsigned char parsed[16];
    return ::inet_pton(AF_INET, host.c_str(), parsed) == 1 || ::inet_pton(AF_INET6, host.c_str(), parsed) == 1;
}

}  // namespace

std::optional<std::string> browser_site_url_in(const std::filesystem::path& assets_dir) {
    auto text = persist::read_text(assets_dir / "update.cfg", kemu::base::ReadLimits{});
    if (!text || !*text || (*text)->empty()) return std::nullopt;
    std::string_view line = **text;
    // Without a newline, find gives npos and substr keeps the whole text, so a one-line file needs
    // no line end.
    line = line.substr(0, line.find('\n'));
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = kemu::base::trim(line);

    if (!line.starts_with("https://") && !line.starts_with("http://")) return std::nullopt;
    // The range '!' to '~' leaves out spaces, control characters and bytes beyond ASCII. Since the
    // line is already trimmed, a space found here lies inside it and refuses the whole address.
    constexpr std::string_view refused = "\"%&'<>^|";
    if (!std::all_of(line.begin(), line.end(),
                     [&](char c) { return c >= '!' && c <= '~' && refused.find(c) == std::string_view::npos; })) {
        return std::nullopt;
    }
    // The host ends at the first port colon or slash: "host:8080/x" gives "host".
    const std::string_view after = line.substr(line.find("://") + 3);
    const std::string host(after.substr(0, after.find_first_of(":/")));
    if (host.empty()) return std::nullopt;
    if (host == "localhost" || is_ip_literal(host)) {
        // Such an address belongs to a test installation; rather than send logins somewhere else, the
        // client goes without a site.
        spdlog::warn("site: update.cfg names a local or IP address; the client has no web site host={}", host);
        return std::nullopt;
    }
    return std::string(line);
}

// No slash is added between the two, so `path` brings its own: "site//" with "/shop" gives
// "site/shop", and an empty path gives "site".
std::string site_page(std::string_view site, std::string_view path) {
    while (site.ends_with('/')) site.remove_suffix(1);
    return std::string(site) + std::string(path);
}

// A missing process starter is turned into the same error type as a failed start, so both are
// logged below. True says only that the process started, not that a page was shown.
bool open_in_browser(const Services& services, const std::string& url) {
    auto started = services.start_process ? services.start_process({"xdg-open", url})
                                          : std::expected<void, std::string>(std::unexpected("no process starter"));
    if (!started) {
        spdlog::warn("login: could not open the site e={} url={}", started.error(), url);
        return false;
    }
    return true;
}

}  // namespace vandel::app::store
