#pragma once
// Loading and saving a character's hotkeys file (hotkeys_path_for).

#include <expected>
#include <filesystem>
#include <system_error>

#include "client/hotkey_model/hotkey.hpp"

namespace vandel::persist {

namespace fs = std::filesystem;

struct HotkeysLoad {
    hotkey_model::HotkeyConfig config;  // empty when the file is missing or unreadable
    // The file exists but could not be read, or holds nothing usable and could not be moved aside: it is
    // left as it is, and the caller must not save over it until the character next enters the world.
    bool unreadable = false;
};

// Logs "hotkeys: loaded", or WARN "hotkeys: unreadable, left untouched for this session". A file of which
// no line decodes is moved aside as `.bad` first (WARN "hotkeys: unreadable, moved aside") and read as
// missing.
HotkeysLoad load_hotkeys_from(const fs::path& path);

// Replaces the file atomically; logs "hotkeys: saved" or "hotkeys: save failed".
std::expected<void, std::error_code> save_hotkeys_to(const fs::path& path, const hotkey_model::HotkeyConfig& config);

}  // namespace vandel::persist
