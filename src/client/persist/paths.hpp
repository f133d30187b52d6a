#pragma once
// Where the client keeps what it writes, and how names become path segments.
//
// Nothing is cached: both directories are recomputed from the environment and the file system on every
// call. Finding a directory creates nothing; writers create the parents of what they write.

#include <filesystem>
#include <string>
#include <string_view>

namespace vandel::persist {

namespace fs = std::filesystem;

// The configuration directory and whether it had to fall back to the assets directory, which must then
// never receive secrets.
struct ConfigLocation {
    fs::path dir;
    bool in_assets = false;
};

// LOCALAPPDATA/Vandel, else XDG_CONFIG_HOME/Vandel, else HOME/.config/Vandel, else the home directory of
// the password database followed by .config/Vandel, else the assets directory itself.
ConfigLocation locate_config_dir();
fs::path config_dir();

// A path segment from a world, character or record name, followed by `extension` (".txt" for a file):
// ASCII letters, digits, '-', '_' and space stay, every other character (and every byte that is not
// UTF-8) becomes one '_'; an empty or all-space name is "unknown". The result can never be "." or ".."
// or hold a separator, and stays within 255 bytes with its extension (kemu::base::file_name_from, the
// one rule for file names from outside text).
std::string sanitize_path_segment(std::string_view name, std::string_view extension = "");

fs::path char_blob_path(std::string_view world, std::string_view character, std::string_view name);
fs::path client_blob_path_in(const fs::path& dir, std::string_view name);
fs::path hotkeys_path_for(std::string_view world, std::string_view character);
fs::path action_bar_path_for(std::string_view world, std::string_view character);
fs::path dock_path_for(std::string_view world, std::string_view character);
fs::path map_marks_path_for(std::string_view world, std::string_view character);
fs::path minimap_path_for(std::string_view world, std::string_view character);
fs::path credentials_path();

// A per-character file's copy in the assets directory of an older installation: `folder`, then the world's and
// the character's segments, the latter followed by `extension` (".bin").
fs::path legacy_assets_copy(std::string_view folder, std::string_view world, std::string_view character,
                            std::string_view extension);

// Copies a file from an older installation once: only when `target` is missing and `legacy` exists. The
// copy is an atomic replacement of `target`. Failures are silent; the reader then finds no file and uses
// its defaults.
void migrate_from_assets(const fs::path& legacy, const fs::path& target);

// Makes the configuration directory owner-only (0700) at start, creating it when missing and tightening
// one that an older client left open; the assets directory it may fall back to is left as it is.
std::error_code secure_config_dir();

// Creates the missing parent directories of `target`, each owner-only (0700), so the configuration
// directory is never readable by others from the moment it exists.
std::error_code create_parent_dirs(const fs::path& target);

}  // namespace vandel::persist
