#include "client/persist/paths.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "base/assets_dir.hpp"
#include "base/text.hpp"
#include "client/persist/file_io.hpp"

namespace vandel::persist {
namespace {

// A variable counts only when it is set, valid Unicode and not empty.
std::optional<std::string> usable_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0' || !kemu::base::is_valid_utf8(value)) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> password_database_home() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') return std::nullopt;
    return std::string(found->pw_dir);
}

bool keeps_character(std::string_view character) {
    if (character.size() != 1) return false;
    const char c = character[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ' ';
}

fs::path per_character_file(std::string_view dir, std::string_view world, std::string_view character,
                            std::string_view extension) {
    // Built in place: "." + std::string trips GCC 12's false -Wrestrict warning at -O3.
    std::string suffix(1, '.');
    suffix += extension;
    return config_dir() / dir / sanitize_path_segment(world) / sanitize_path_segment(character, suffix);
}

}  // namespace

ConfigLocation locate_config_dir() {
    if (auto local = usable_env("LOCALAPPDATA")) return {fs::path(*local) / "Vandel", false};
    if (auto xdg = usable_env("XDG_CONFIG_HOME")) return {fs::path(*xdg) / "Vandel", false};
    if (auto home = usable_env("HOME")) return {fs::path(*home) / ".config" / "Vandel", false};
    // Without the variables, the account's own home still keeps secrets out of the shared assets tree.
    if (auto home = password_database_home()) return {fs::path(*home) / ".config" / "Vandel", false};
    return {kemu::base::assets_dir(), true};
}

fs::path config_dir() { return locate_config_dir().dir; }


std::string sanitize_path_segment(std::string_view name, std::string_view extension) {
    // Every other character maps to '_', so the mapped text is blank exactly when the name is.
    if (name.find_first_not_of(' ') == std::string_view::npos) name = "unknown";
    return kemu::base::file_name_from(name, extension, keeps_character);
}

fs::path char_blob_path(std::string_view world, std::string_view character, std::string_view name) {
    return config_dir() / "blobs" / "char" / sanitize_path_segment(world) / sanitize_path_segment(character) /
           sanitize_path_segment(name, ".txt");
}

fs::path client_blob_path_in(const fs::path& dir, std::string_view name) {
    return dir / "blobs" / "client" / sanitize_path_segment(name, ".txt");
}

fs::path hotkeys_path_for(std::string_view world, std::string_view character) {
    return per_character_file("hotkeys", world, character, "txt");
}
fs::path action_bar_path_for(std::string_view world, std::string_view character) {
    return per_character_file("actionbar", world, character, "txt");
}
fs::path dock_path_for(std::string_view world, std::string_view character) {
    return per_character_file("dock", world, character, "txt");
}
fs::path map_marks_path_for(std::string_view world, std::string_view character) {
    return per_character_file("mapmarks", world, character, "txt");
}
fs::path minimap_path_for(std::string_view world, std::string_view character) {
    return per_character_file("minimap", world, character, "bin");
}

fs::path credentials_path() { return config_dir() / "credentials.cfg"; }

fs::path legacy_assets_copy(std::string_view folder, std::string_view world, std::string_view character,
                            std::string_view extension) {
    return kemu::base::assets_dir() / folder / sanitize_path_segment(world) / sanitize_path_segment(character, extension);
}

void migrate_from_assets(const fs::path& legacy, const fs::path& target) {
    std::error_code ec;
    // Whatever stands at the target, a link included, is the player's; so is a target that cannot be looked at.
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) return;
    if (!fs::exists(legacy, ec)) return;
    // Through the shared replacement, so that a run killed halfway leaves no torn copy that would be
    // taken for the real file next time; the copy is owner-only like everything else the client keeps.
    // The assets are the installation's: their links are followed and their size is theirs.
    const auto bytes = read_bytes(legacy, kemu::base::ReadLimits{});
    if (!bytes || !*bytes) return;
    (void)replace_file(target, **bytes);
}

std::error_code secure_config_dir() {
    const ConfigLocation where = locate_config_dir();
    // The shared assets tree is not ours to close.
    if (where.in_assets) return {};
    if (auto e = create_parent_dirs(where.dir / "x")) return e;
    // Through a descriptor, so that the directory checked is the one changed; a link in its place is refused.
    const int fd = ::open(where.dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    struct stat st {};
    std::error_code e;
    if (::fstat(fd, &st) != 0) e = {errno, std::generic_category()};
    else if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) e = {errno, std::generic_category()};
    ::close(fd);
    return e;
}

std::error_code create_parent_dirs(const fs::path& target) {
    // Collect the missing ancestors, then make them from the outside in.
    std::vector<fs::path> missing;
    for (fs::path dir = target.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        struct stat st {};
        if (::stat(dir.c_str(), &st) == 0) {
            // The nearest existing ancestor must be a directory, or nothing can be made below it.
            if (!S_ISDIR(st.st_mode)) return {ENOTDIR, std::generic_category()};
            break;
        }
        if (errno != ENOENT) return {errno, std::generic_category()};
        missing.push_back(dir);
        if (dir == dir.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
    }
    return {};
}

}  // namespace vandel::persist
