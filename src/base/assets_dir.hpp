#pragma once
// Where the game data lives. One rule for the shell, the type and sprite readers and the images, so they
// can never disagree about which directory they read.

#include <filesystem>

namespace kemu::base {

// KEMU_ASSETS_DIR when it is set and not empty; else `assets` beside the executable when something exists
// there; else the relative path `assets`. Applied afresh on every call: nothing is cached.
std::filesystem::path assets_dir();

// `relative` under the assets directory, by the same rule.
std::filesystem::path asset_path(const std::filesystem::path& relative);

}  // namespace kemu::base
