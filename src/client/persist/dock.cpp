#include "client/persist/dock.hpp"

#include "client/dock_model/saved_dock.hpp"
#include "client/persist/file_io.hpp"
#include "client/persist/records.hpp"

namespace vandel::persist {

DockLoad load_dock_from(const fs::path& path) {
    auto text = read_strict_text(path);
    if (!text) {
        set_aside_unreadable(path, "dock", text.error());
        return {};
    }
    if (!*text) return {};
    // Without its column line a dock file is the empty layout, whatever else it holds.
    const auto cols = dock_model::decode_saved_cols(**text);
    kemu::base::Decoded lines = dock_model::count_saved_dock_lines(**text);
    if (!cols) lines.taken = 0;
    // Its writer always writes the column line: an empty file was cut before it.
    const auto aside = set_aside_damaged(path, {.area = "dock", .empty_valid = false}, **text, lines);
    if (aside && *aside != SetAside::BeforeNextSave) return {};
    return {.found = true,
            .cols = cols,
            .docks = dock_model::decode_saved_dock(**text),
            .panels = dock_model::decode_saved_panels(**text)};
}

std::expected<void, std::error_code> save_dock_to(const fs::path& path, const std::vector<dock_model::SavedDock>& docks,
                                                  const std::vector<dock_model::SavedPanel>& panels, std::uint64_t left,
                                                  std::uint64_t right) {
    return save_list_file(ListFile::Dock, path, dock_model::encode_saved_dock(docks, panels, left, right), 0);
}

}  // namespace vandel::persist
