#pragma once
// Loading and saving a character's dock file (dock_path_for); its text is the dock's own
// (dock_model/saved_dock.hpp).

#include <expected>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "client/dock_model/dock.hpp"

namespace vandel::persist {

namespace fs = std::filesystem;

struct DockLoad {
    bool found = false;  // the file was there and read as text
    std::optional<std::pair<std::uint64_t, std::uint64_t>> cols;
    std::vector<dock_model::SavedDock> docks;
    std::vector<dock_model::SavedPanel> panels;
};

// A missing file reads as nothing saved. A file that cannot be read, is not UTF-8 text, is empty or has no
// column line reads the same after it was moved aside to its `.bad` sibling (or, when that fails, guarded
// against being saved over). One with lines no reader takes, or cut inside its last line, gives what it
// holds and is moved aside before the next save over it.
DockLoad load_dock_from(const fs::path& path);

// Replaces the file through its temporary sibling; a failure is logged as "dock: save failed".
std::expected<void, std::error_code> save_dock_to(const fs::path& path, const std::vector<dock_model::SavedDock>& docks,
                                                  const std::vector<dock_model::SavedPanel>& panels, std::uint64_t left,
                                                  std::uint64_t right);

}  // namespace vandel::persist
