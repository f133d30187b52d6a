/*
 * Reads and writes the action bar file, keeping a missing file, a usable one and one that must not
 * be overwritten apart for the caller.
 */
#include "client/persist/action_bar.hpp"

#include <spdlog/spdlog.h>

#include "client/persist/file_io.hpp"
#include "client/persist/records.hpp"

namespace vandel::persist {

ActionBarLoad load_action_bar_from(const fs::path& path, std::span<const spell_model::Spell> table) {
    auto text = read_text(path);
    if (!text) {
        spdlog::warn("action bar: unreadable, left untouched for this session e={} path={}", text.error().message(),
                     path.string());
        // `found` is true although the bar is empty, so this does not pass for a missing file.
        return {.bar = {}, .found = true, .unreadable = true};
    }
    ActionBarLoad loaded;
    // A missing file reads as an empty optional, not an error, and leaves `found` false.
    if (*text) {
        kemu::base::Decoded lines;
        loaded.bar = actionbar::decode_action_bar(**text, table, &lines);
        // A file of which no line decodes leaves the empty bar it is read over.
        const auto aside = set_aside_damaged(path, {.area = "action bar"}, **text, lines);
        // Returns a fresh empty bar with `unreadable` set, dropping whatever was decoded.
        if (aside == SetAside::LeftUntouched) return {.bar = {}, .found = true, .unreadable = true};
        loaded.found = aside != SetAside::MovedAside;
    }
    spdlog::info("action bar: loaded found={} bound={} path={}", loaded.found, loaded.bar.bound(), path.string());
    return loaded;
}

std::expected<void, std::error_code> save_action_bar_to(const actionbar::ActionBarConfig& bar, const fs::path& path) {
    return save_list_file(ListFile::ActionBar, path, actionbar::encode_action_bar(bar), bar.bound());
}

}  // namespace vandel::persist
