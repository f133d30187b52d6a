#include "base/assets_dir.hpp"

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "base/text.hpp"

namespace kemu::base {

std::filesystem::path assets_dir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("KEMU_ASSETS_DIR")) {
        const std::string_view value = env;
        // A value that is not valid Unicode counts as unset, like the configuration variables.
        if (!value.empty() && is_valid_utf8(value)) return fs::path(value);
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        fs::path beside = exe.parent_path() / "assets";
        // Existence only: a regular file named `assets` is accepted as well.
        if (fs::exists(beside, ec)) return beside;
    }
    return fs::path("assets");
}

std::filesystem::path asset_path(const std::filesystem::path& relative) { return assets_dir() / relative; }

}  // namespace kemu::base
