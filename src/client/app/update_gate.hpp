#pragma once
// The update gate as far as the login form and its update button need it: whether the server refused this
// client as too old, and finding and starting the installation's launcher.

#include <filesystem>
#include <optional>
#include <string_view>

#include "client/app/services.hpp"

namespace vandel::app::update_gate {

// The text, lower-cased, contains "too old" or "please update".
bool is_refusal(std::string_view text);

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
