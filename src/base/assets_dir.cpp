#include "base/assets_dir.hpp"

#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "base/assets_location.hpp"
#include "base/text.hpp"

namespace kemu::base {

AssetsLocation locate_assets_dir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("KEMU_ASSETS_DIR")) {
        const std::string_view value = env;
        // A value that is not valid Unicode counts as unset, like the configuration variables.
        if (!value.empty() && is_valid_utf8(value)) return {fs::path(value), AssetsSource::Variable};
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        fs::path beside = exe.parent_path() / "assets";
        // Existence only: a regular file named `assets` is accepted as well.
        if (fs::exists(beside, ec)) return {beside, AssetsSource::BesideProgram};
    }
#ifdef KEMU_BUILD_ASSETS_DIR
    // A client run from the tree it was built in finds what the build generated.
    if (const fs::path built = KEMU_BUILD_ASSETS_DIR; fs::is_directory(built, ec)) {
        return {built, AssetsSource::BuildTree};
    }
#endif
    return {fs::path("assets"), AssetsSource::WorkingDirectory};
}

std::string describe(const AssetsLocation& where) {
    std::error_code ec;
    const std::filesystem::path shown = std::filesystem::absolute(where.dir, ec);
    std::string how;
    switch (where.source) {
        case AssetsSource::Variable: how = "from KEMU_ASSETS_DIR"; break;
        case AssetsSource::BesideProgram: how = "beside the program"; break;
        case AssetsSource::BuildTree: how = "the build tree's generated assets"; break;
        case AssetsSource::WorkingDirectory:
            how = "in the working directory; KEMU_ASSETS_DIR is not set and there is no assets directory beside the "
                  "program";
            break;
    }
    // Appended in place: "'" + std::string trips GCC 12's false -Wrestrict warning at -O3.
    std::string text(1, '\'');
    text.append(escape_control((ec ? where.dir : shown).string())).append("' (").append(how).append(")");
    return text;
}

std::filesystem::path assets_dir() { return locate_assets_dir().dir; }

std::filesystem::path asset_path(const std::filesystem::path& relative) { return assets_dir() / relative; }

}  // namespace kemu::base
