// The update gate as far as the login form needs it: a refusal raises it, and while it is up nothing is
// submitted; its button finds and starts the installation's launcher, or offers the site's download page.

#include "client/app/update_gate/update_gate.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "base/assets_dir.hpp"
#include "base/text.hpp"
#include "client/app/core.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/store/site.hpp"
#include "client/app/update_gate/update_gate_feature.hpp"
#include "client/persist/file_io.hpp"
#include "client/version.hpp"

namespace vandel::app::update_gate {

namespace fs = std::filesystem;

namespace {

// The canonical form of `path` when it is a regular file inside `dir` (itself canonical).
std::optional<fs::path> regular_inside(const fs::path& dir, const fs::path& path) {
    std::error_code e;
    // Resolves links and ".." first, so the comparison below sees where the file really lies. A
    // path that does not exist sets the error and yields none without a warning.
    const fs::path real = fs::canonical(path, e);
    if (e || !fs::is_regular_file(real, e) || e) return std::nullopt;
    // Compares whole path components, not characters: with /opt/game as the directory,
    // /opt/game/bin/run uses up all of its components and passes, while /opt/game2/run differs at
    // "game2" and is refused.
    const auto [dir_end, real_it] = std::mismatch(dir.begin(), dir.end(), real.begin(), real.end());
    if (dir_end != dir.end() || real_it == real.end()) {
        spdlog::warn("update: the launcher lies outside the installation; not started path={}", real.string());
        return std::nullopt;
    }
    return real;
}

}  // namespace

bool is_refusal(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("too old") != std::string::npos || lower.find("please update") != std::string::npos;
}

std::optional<fs::path> install_dir_of(const fs::path& assets) {
    std::error_code e;
    const fs::path real = fs::canonical(assets, e);
    // A filesystem root is its own parent, so assets that resolve to "/" give no installation
    // directory.
    if (e || !real.has_parent_path() || real.parent_path() == real) return std::nullopt;
    return real.parent_path();
}

std::optional<fs::path> install_dir() { return install_dir_of(kemu::base::assets_dir()); }

std::optional<fs::path> installed_launcher(const fs::path& dir) {
    std::error_code e;
    const fs::path root = fs::canonical(dir, e);
    if (e) return std::nullopt;
    if (auto text = persist::read_text(root / "launcher.path", kemu::base::ReadLimits{}); text && *text) {
        std::string_view line = **text;
        // Without a line feed, find returns npos and substr keeps the whole text. "bin/run\r\n"
        // becomes "bin/run" once the carriage return is removed too.
        line = line.substr(0, line.find('\n'));
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = kemu::base::trim(line);
        if (!line.empty()) {
            const fs::path named(line);
            // A name that is missing, not a regular file or outside the directory does not end the
            // search: control falls through to the default `launcher`.
            if (auto found = regular_inside(root, named.is_absolute() ? named : root / named)) return found;
        }
    }
    return regular_inside(root, root / "launcher");
}

bool launch_launcher(const Services& services, const fs::path& path) {
    if (!services.start_process_in) return false;
    return services.start_process_in({path.string()}, path.parent_path()).has_value();
}

}  // namespace vandel::app::update_gate

namespace vandel::app::update_gate {

bool UpdateGateFeature::update_box_up() const {
    // Checked before the refusal, so `refused_too_old` may stay set on other screens without
    // raising the gate there.
    if (core.screen != Screen::Login) return false;
    if (refused_too_old) return true;
    if (!latest_version) return false;
    // A site that publishes an older version raises the gate too: only this build's own version keeps it down.
    const std::string build = build_version();
    const std::string_view latest = kemu::base::trim(*latest_version);
    // A published text that is blank after trimming counts as no version and leaves the gate down.
    return !latest.empty() && latest != kemu::base::trim(build);
}

void UpdateGateFeature::routes(MessageRoutes& routes) { routes.add(*this, &UpdateGateFeature::apply); }

void UpdateGateFeature::apply(const UpdateGateMsg& msg) {
    constexpr std::string_view download_path = "/download";
    const auto& site = core.feature<login::LoginFeature>().form.site;
    switch (msg.kind) {
        case UpdateGateMsg::Kind::UpdateClient: {
            const auto dir = install_dir();
            const auto launcher = dir ? installed_launcher(*dir) : std::nullopt;
            // The run ends only once the launcher has started; with no directory, no launcher or a
            // failed start the client stays open and falls back to the download page.
            if (launcher && launch_launcher(core.services, *launcher)) {
                core.quit_requested = true;
                return;
            }
            // Set even when no site is known. The dialog and OpenDownloadPage each require both
            // this flag and a site before they use the download address.
            launcher_missing = true;
            if (site) store::open_in_browser(core.services, store::site_page(*site, download_path));
            return;
        }
        case UpdateGateMsg::Kind::OpenDownloadPage:
            if (site && launcher_missing) store::open_in_browser(core.services, store::site_page(*site, download_path));
            return;
    }
}

}  // namespace vandel::app::update_gate
