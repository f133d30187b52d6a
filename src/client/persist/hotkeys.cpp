/*
 * Loads hotkeys through the shared damage guard and saves them through the shared list writer,
 * telling the caller when a file still in place must not be overwritten.
 */
#include "client/persist/hotkeys.hpp"

#include <spdlog/spdlog.h>

#include "client/hotkey_model/hotkeys_file.hpp"
#include "client/persist/file_io.hpp"
#include "client/persist/records.hpp"

namespace vandel::persist {

HotkeysLoad load_hotkeys_from(const fs::path& path) {
    auto text = read_text(path);
    if (!text) {
        spdlog::warn("hotkeys: unreadable, left untouched for this session e={} path={}", text.error().message(),
                     path.string());
        return {.config = {}, .unreadable = true};
    }
    HotkeysLoad loaded;
    // A missing file skips decoding and leaves the default config, with `unreadable` false.
    if (*text) {
        kemu::base::Decoded lines;
        loaded.config = hotkey_model::decode_hotkeys(**text, &lines);
        // A file that decoded whole gives no value, which compares unequal here, so its config is
        // kept, as is that of a partly decoded one.
        if (set_aside_damaged(path, {.area = "hotkeys"}, **text, lines) == SetAside::LeftUntouched) {
            return {.config = {}, .unreadable = true};
        }
    }
    spdlog::info("hotkeys: loaded bound={} path={}", loaded.config.lines.size(), path.string());
    return loaded;
}

std::expected<void, std::error_code> save_hotkeys_to(const fs::path& path, const hotkey_model::HotkeyConfig& config) {
    return save_list_file(ListFile::Hotkeys, path, hotkey_model::encode_hotkeys(config), config.lines.size());
}

}  // namespace vandel::persist
