#pragma once
// The update gate: whether the server refused this client as too old, the check of the version the game's
// web site publishes (on a short-lived worker thread), and finding and starting the installation's launcher.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/app/update_gate/update_answer.hpp"
#include "client/app/services.hpp"

namespace vandel::app::update_gate {

// The text, lower-cased, contains "too old" or "please update".
bool is_refusal(std::string_view text);

// The longest version a site may publish, and the most of an answer's body that is read.
inline constexpr std::size_t max_version_bytes = 64;
inline constexpr std::size_t max_answer_bytes = 64 * 1024;

// The check's address: the site without its trailing '/' characters, then "/downloads/latest.txt".
std::string latest_url(std::string_view site);

// The version a body publishes: its first line (up to the first line feed, without a carriage return before
// it), trimmed, when that is 1 to 64 bytes of ASCII letters, digits, '-', '.', '/' and '_', holds neither ".."
// nor "//" and neither begins nor ends with '/'. Otherwise "the site published an invalid version (...)" with
// the line quoted and its control characters and other bytes escaped, so the text is safe to log.
UpdateAnswer version_from_body(std::string_view body);

// One GET of latest_url(site) over http or https (certificates verified, no redirects, User-Agent
// "vandel-client"), the whole exchange bounded by `timeout` and the body by max_answer_bytes, then
// version_from_body. Failures are "request failed: ..." or "read failed: ...". Runs on the check's worker.
UpdateAnswer fetch_latest(const std::string& site,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The installation directory: the parent of the canonical assets directory; none when it does not resolve.
std::optional<std::filesystem::path> install_dir();
std::optional<std::filesystem::path> install_dir_of(const std::filesystem::path& assets);

// The launcher: the regular file named by the first line of `launcher.path` in the directory (a relative name
// is taken from the directory), else `launcher` there. A name that resolves outside the directory, through
// ".." or a link, is refused (logged): only the installation's own launcher is ever started.
std::optional<std::filesystem::path> installed_launcher(const std::filesystem::path& dir);

// Starts the launcher without arguments in its own directory, without a shell and without waiting; the child
// is reaped. Whether it started.
bool launch_launcher(const Services& services, const std::filesystem::path& path);

}  // namespace vandel::app::update_gate
