/*
 * Loads the client options and writes them back as settings.cfg in the configuration directory,
 * leaving the text form to decode_settings and encode_settings and the disk work to the persist
 * helpers.
 */
#include "client/settings/settings_file.hpp"

#include <spdlog/spdlog.h>

#include "client/persist/file_io.hpp"
#include "client/persist/paths.hpp"
#include "base/assets_dir.hpp"

namespace vandel::settings {

Settings load_settings() {
    // Comes before the read, so a file copied over already counts in this run.
    persist::migrate_from_assets(kemu::base::assets_dir() / "settings.cfg", persist::config_dir() / "settings.cfg");
    const persist::fs::path path = persist::config_dir() / "settings.cfg";
    auto text = persist::read_strict_text(path);
    if (!text) {
        persist::set_aside_unreadable(path, "settings", text.error());
        return Settings{};
    }
    // The read succeeded but there is no file, so nothing needs setting aside.
    if (!*text) return Settings{};
    kemu::base::Decoded lines;
    Settings settings = decode_settings(**text, &lines);
    // Its writer writes every key: an empty file is one cut before its first line.
    const auto aside = persist::set_aside_damaged(path, {.area = "settings", .empty_valid = false}, **text, lines);
    // No value or BeforeNextSave keeps what was decoded.
    if (aside && *aside != persist::SetAside::BeforeNextSave) return Settings{};
    return settings;
}

void write_settings_file(const Settings& settings) {
    const persist::fs::path path = persist::config_dir() / "settings.cfg";
    if (auto saved = persist::replace_file(path, encode_settings(settings)); !saved) {
        spdlog::error("settings: save failed e={} path={}", saved.error().message(), path.string());
    }
}

}  // namespace vandel::settings
