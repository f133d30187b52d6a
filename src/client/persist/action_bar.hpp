#pragma once
// Loading and saving action bar 0, the character's actionbar file (action_bar_path_for).

#include <expected>
#include <filesystem>
#include <span>
#include <system_error>

#include "client/actionbar/action_bar.hpp"

namespace vandel::persist {

namespace fs = std::filesystem;

struct ActionBarLoad {
    actionbar::ActionBarConfig bar;  // empty when the file is missing or unreadable
    bool found = false;
    // The file exists but could not be read, or holds nothing usable and could not be moved aside: it is
    // left as it is, and the caller must not save over it until the character next enters the world.
    bool unreadable = false;
};

// Logs "action bar: loaded", or WARN "action bar: unreadable, left untouched for this session". A file of
// which no line decodes is moved aside as `.bad` first (WARN "action bar: unreadable, moved aside") and
// read as missing, so the player's bar is never replaced by the defaults unseen.
ActionBarLoad load_action_bar_from(const fs::path& path, std::span<const spell_model::Spell> table = {});

// Replaces the file atomically; logs "action bar: saved" or "action bar: save failed".
std::expected<void, std::error_code> save_action_bar_to(const actionbar::ActionBarConfig& bar, const fs::path& path);

}  // namespace vandel::persist
