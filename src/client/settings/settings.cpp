/*
 * Reads and writes the client-wide settings as "key=value" lines, driven by tables that tie each
 * key name to a field, a kind and limits. Reading starts from defaults, passes every line through
 * one chain of key tests, and tallies it as taken or skipped. Values under older key names are
 * held back until all lines are read, so line order does not decide between old and new. The
 * parity keys and the panel lookup are also offered to the per-character layout reader, which thus
 * follows the same rules.
 */
#include "client/settings/settings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "base/text.hpp"
#include "client/chrome/vital_arc/vital_arc.hpp"
#include "client/settings/value_text.hpp"

namespace vandel::settings {
namespace {

using input_model::shortcuts::CtrlShortcut;

// Decides how a key's text is read, limited and written. A new kind needs a case in both
// apply_scalar and scalar_text.
enum class Kind { Flag, U8, U16, Opacity, FpsLimit, AmbientLight };

// One scalar key of settings.cfg. `parity`: read by decode_parity_option (and so also by the
// per-character interface record) rather than by decode_settings itself.
struct ScalarKey {
    std::string_view name;
    Kind kind;
    bool parity;
    // At most one of the four member pointers is set, and the kind says which. The frame limit and
    // ambient light kinds set none, because the code for them names its field directly.
    bool Settings::*flag = nullptr;
    std::uint8_t Settings::*u8 = nullptr;
    std::uint16_t Settings::*u16 = nullptr;
    float Settings::*f32 = nullptr;
    // Inclusive limits, used only by the U8 and U16 kinds; the other kinds leave both at 0 and
    // never consult them.
    std::uint32_t lo = 0;
    std::uint32_t hi = 0;
};

constexpr ScalarKey flag(std::string_view name, bool Settings::*field, bool parity = true) {
    return {name, Kind::Flag, parity, field};
}
constexpr ScalarKey u8(std::string_view name, std::uint8_t Settings::*field, std::uint32_t lo, std::uint32_t hi,
                       bool parity = true) {
    // The values are positional, so the nulls must follow the order of the pointer members in
    // ScalarKey.
    return {name, Kind::U8, parity, nullptr, field, nullptr, nullptr, lo, hi};
}
constexpr ScalarKey u16(std::string_view name, std::uint16_t Settings::*field, std::uint32_t lo, std::uint32_t hi) {
    return {name, Kind::U16, true, nullptr, nullptr, field, nullptr, lo, hi};
}
constexpr ScalarKey opacity(std::string_view name, float Settings::*field) {
    // No limits are passed, since apply_scalar holds every opacity to 0..1 itself.
    return {name, Kind::Opacity, false, nullptr, nullptr, nullptr, field};
}

// File order.
const std::array<ScalarKey, 51> kScalarKeys = {
    flag("show_names", &Settings::show_names, false),
    flag("show_health_bars", &Settings::show_health_bars, false),
    flag("show_skulls_shields", &Settings::show_skulls_shields, false),
    flag("show_text_messages", &Settings::show_text_messages, false),
    opacity("magic_effect_opacity", &Settings::magic_effect_opacity),
    opacity("animated_text_opacity", &Settings::animated_text_opacity),
    ScalarKey{"fps_limit", Kind::FpsLimit, false},
    flag("vsync", &Settings::vsync, false),
    flag("show_timestamps", &Settings::show_timestamps, false),
    flag("auto_chase_override", &Settings::auto_chase_override),
    flag("smart_walk", &Settings::smart_walk),
    flag("wasd_walking", &Settings::wasd_walking),
    flag("highlight_under_cursor", &Settings::highlight_under_cursor),
    flag("display_mana", &Settings::display_mana),
    flag("show_player_bars", &Settings::show_player_bars),
    flag("display_health_on_top", &Settings::display_health_on_top),
    flag("display_text", &Settings::display_text),
    flag("show_fps", &Settings::show_fps),
    flag("show_ping", &Settings::show_ping),
    flag("fullscreen", &Settings::fullscreen),
    flag("smooth", &Settings::smooth),
    flag("console_info_messages", &Settings::console_info_messages),
    flag("console_event_messages", &Settings::console_event_messages),
    flag("console_status_messages", &Settings::console_status_messages),
    flag("private_messages_on_screen", &Settings::private_messages_on_screen),
    flag("show_levels_in_console", &Settings::show_levels_in_console),
    flag("auto_reconnect", &Settings::auto_reconnect),
    flag("health_mana_circles", &Settings::health_mana_circles),
    flag("topbar", &Settings::topbar),
    flag("action_bars_locked", &Settings::action_bars_locked),
    flag("left_click_use", &Settings::left_click_use),
    flag("cyclopedia_loot_source_market", &Settings::cyclopedia_loot_source_market),
    u8("crosshair", &Settings::crosshair, 1, 3),
    u8("hd_mode", &Settings::hd_mode, 0, 2),
    ScalarKey{"ambient_light_min", Kind::AmbientLight, true},
    u16("floor_fading_ms", &Settings::floor_fading_ms, 0, 2000),
    u8("container_panel", &Settings::container_panel, 1, 8),
    u8("extra_big", &Settings::extra_big, 0, 3),
    u8("graphics_api", &Settings::graphics_api, 0, 3),
    u16("extra_big_h", &Settings::extra_big_h, 120, 1400),
    u16("extra_big_left_h", &Settings::extra_big_left_h, 120, 1400),
    u16("hotkey_delay_ms", &Settings::hotkey_delay_ms, 5, 50),
    u8("health_mana_circle_opacity", &Settings::health_mana_circle_opacity, 10, 100),
    u8("health_mana_circle_reach", &Settings::health_mana_circle_reach, 0, 100),
    u8("health_mana_circle_size", &Settings::health_mana_circle_size, 0, 20),
    u8("health_circle_color", &Settings::health_circle_color, 0, 8),
    u8("mana_circle_color", &Settings::mana_circle_color, 1, 8),
    u8("action_bars_bottom", &Settings::action_bars_bottom, 0, 3),
    u8("action_bars_left", &Settings::action_bars_left, 0, 3),
    u8("action_bars_right", &Settings::action_bars_right, 0, 3),
    u8("ui_scale", &Settings::ui_scale, 0, 2, false),
};

// The result points into the static table and stays valid; an unknown name gives null, which
// callers test before use.
const ScalarKey* scalar_key(std::string_view name) {
    for (const auto& key : kScalarKeys) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

// Ties a panel's key to its flag. Reader, writer and the list of expected keys all walk the same
// table, so a new panel needs one entry here.
struct PanelKey {
    std::string_view name;
    bool PanelVisibility::*flag;
};

const std::array<PanelKey, 12> kPanelKeys = {{
    {"panel_bestiary_tracker", &PanelVisibility::bestiary_tracker},
    {"panel_skills", &PanelVisibility::skills},
    {"panel_vip", &PanelVisibility::vip},
    {"panel_minimap", &PanelVisibility::minimap},
    {"panel_equipment", &PanelVisibility::equipment},
    {"panel_loot", &PanelVisibility::loot},
    {"panel_vitals", &PanelVisibility::vitals},
    {"panel_chat", &PanelVisibility::chat},
    {"panel_battle", &PanelVisibility::battle},
    {"panel_party", &PanelVisibility::party},
    {"panel_containers", &PanelVisibility::containers},
    {"panel_action_bar", &PanelVisibility::action_bar},
}};

// Every key the writer writes on every save: the scalar keys, then the panel flags.
std::span<const std::string_view> settings_keys_written() {
    // Window, shortcut, account, password and modulus lines are left out because they are written
    // only when there is something to write, so their absence does not show a cut file.
    static const auto keys = [] {
        std::vector<std::string_view> out;
        for (const auto& key : kScalarKeys) out.push_back(key.name);
        for (const auto& panel : kPanelKeys) out.push_back(panel.name);
        return out;
    }();
    return keys;
}

// Indexed by the numeric value of CtrlShortcut, so the order must match that enum. A changed order
// would attach saved overrides to other shortcuts.
const std::array<std::string_view, input_model::shortcuts::kCtrlShortcutCount> kShortcutNames = {
    "logout",  "character_list", "fight_mode", "chase_mode", "bug_report",  "battle_list",
    "vip_list", "displays",      "minimap",    "full_map",   "top_menu",    "fullscreen",
    "clear_texts", "zoom_in",    "zoom_out",   "channel_list", "help_channel",
};

// Clamps in 64 bits before narrowing. For the limits 5 and 50 the value 4294967303 gives 50,
// whereas narrowing first would wrap it to 7 and let it pass as valid.
std::uint32_t clamp_to(std::uint64_t value, std::uint32_t lo, std::uint32_t hi) {
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(value, lo, hi));
}

// Whether a flag's value is one its writer writes; any other reads as off all the same.
bool written_flag(std::string_view value) { return value == "0" || value == "1"; }

// A bad value leaves the field as it was. True when the value read as one of its kind.
bool apply_scalar(Settings& s, const ScalarKey& key, std::string_view value) {
    switch (key.kind) {
        // The one kind that stores something for every value: text other than "0" or "1" still
        // sets the flag, and only the result reports it.
        case Kind::Flag:
            s.*key.flag = parse_flag(value);
            return written_flag(value);
        case Kind::U8: {
            const auto n = parse_unsigned(value);
            // A number out of range is pulled to the nearest limit and still counts as read: a
            // crosshair of 9 is stored as 3.
            if (n) s.*key.u8 = static_cast<std::uint8_t>(clamp_to(*n, key.lo, key.hi));
            return n.has_value();
        }
        case Kind::U16: {
            const auto n = parse_unsigned(value);
            if (n) s.*key.u16 = static_cast<std::uint16_t>(clamp_to(*n, key.lo, key.hi));
            return n.has_value();
        }
        case Kind::Opacity: {
            // Not-a-number has no place in an opacity; an infinity clamps like any large value.
            const auto f = parse_f32(value);
            if (f && !std::isnan(*f)) s.*key.f32 = std::clamp(*f, 0.0f, 1.0f);
            return f && !std::isnan(*f);
        }
        // Zero means no limit and empties the optional; any other number is raised to at least 30,
        // so 15 becomes 30 and 144 stays. scalar_text writes the empty optional as 0 again, which
        // closes the round trip.
        case Kind::FpsLimit: {
            const auto n = parse_unsigned(value, UINT32_MAX);
            if (n) {
                if (*n == 0) s.fps_limit.reset();
                else s.fps_limit = static_cast<std::uint32_t>(std::max<std::uint64_t>(*n, 30));
            }
            return n.has_value();
        }
        case Kind::AmbientLight:
            // A stored floor is accepted but not applied at start: the field always reads as 0.
            if (parse_unsigned(value)) s.ambient_light_min = 0;
            return parse_unsigned(value).has_value();
    }
    // Reached only by a kind value outside the enum.
    return false;
}

void count(kemu::base::Decoded* lines, bool whole) {
    if (lines != nullptr) lines->count(whole);
}

// The counterpart of apply_scalar: each kind is written in a form that function reads back.
std::string scalar_text(const Settings& s, const ScalarKey& key) {
    switch (key.kind) {
        case Kind::Flag: return format_flag(s.*key.flag);
        case Kind::U8: return std::to_string(s.*key.u8);
        case Kind::U16: return std::to_string(s.*key.u16);
        case Kind::Opacity: return format_f32(s.*key.f32);
        case Kind::FpsLimit: return std::to_string(s.fps_limit.value_or(0));
        case Kind::AmbientLight: return std::to_string(s.ambient_light_min);
    }
    return {};
}

// An older distance setting (percent, 70..150) as the reach percent that puts the arcs equally far.
std::optional<std::uint8_t> legacy_reach(std::uint64_t distance) {
    // The distance is first limited to 70..150, then placed on the line from the touch factor to
    // 1.5 and expressed in steps of ten percent. If the factor were 0.5, a distance of 104 would
    // give 0.54, thus 5.4 steps, rounded to 5, and a reach of 50.
    const float d = static_cast<float>(std::clamp<std::uint64_t>(distance, 70, 150));
    const float f = chrome::vital_arc::circle_touch_factor(1.0f);
    const float t = ((d / 100.0f - f) / (std::max(f, 1.5f) - f)) * 100.0f / 10.0f;
    // A touch factor of 1.5 or more makes the divisor zero, and the quotient infinite or not a
    // number. That must be caught before the cast to an integer, which would be undefined.
    if (!std::isfinite(t)) return std::nullopt;
    const float reach = std::clamp(std::round(t) * 10.0f, 0.0f, 100.0f);
    return static_cast<std::uint8_t>(reach);
}

// A free text value as the file holds it, the one cleaning of the reader and the writer: without control
// characters (a line break would split the line) and without the blanks at its ends that reading trims.
std::string recorded_text(std::string_view value) {
    // Stripping comes first: a blank followed by a control character reaches the end of the text,
    // where trimming finds it, only once that character is gone.
    return std::string(kemu::base::trim(kemu::base::strip_control(value)));
}

}  // namespace

std::span<const std::string_view> PanelVisibility::key_names() {
    // Taken from the panel table, so the layout record expects the same panel keys as the settings
    // file.
    static const auto names = [] {
        std::vector<std::string_view> out;
        for (const auto& panel : kPanelKeys) out.push_back(panel.name);
        return out;
    }();
    return names;
}

bool PanelVisibility::decode_key(PanelVisibility& panels, std::string_view key, bool on) {
    for (const auto& panel : kPanelKeys) {
        if (panel.name == key) {
            // The caller has already parsed the value. An unknown key leaves the panels untouched,
            // which lets callers try this first and go on to other keys.
            panels.*panel.flag = on;
            return true;
        }
    }
    return false;
}

bool Settings::decode_parity_option(Settings& settings, std::string_view key, std::string_view value,
                                    kemu::base::Decoded* lines) {
    const ScalarKey* scalar = scalar_key(key);
    // False means the key is not handled here, never that its value was bad. A known key with a
    // bad value still gives true and is reported only through the tally, so a caller that cares
    // must look there.
    if (scalar == nullptr || !scalar->parity) return false;
    count(lines, apply_scalar(settings, *scalar, value));
    return true;
}

std::string_view shortcut_name(CtrlShortcut shortcut) {
    const auto index = static_cast<std::size_t>(shortcut);
    // An enum value beyond the table gives an empty name instead of a read past its end.
    return index < kShortcutNames.size() ? kShortcutNames[index] : std::string_view{};
}

// The inverse of shortcut_name: the position in the table becomes the enum value, and the name
// must match exactly, case included.
std::optional<CtrlShortcut> shortcut_named(std::string_view name) {
    for (std::size_t i = 0; i < kShortcutNames.size(); ++i) {
        if (kShortcutNames[i] == name) return static_cast<CtrlShortcut>(i);
    }
    return std::nullopt;
}

std::optional<NamedWindowPosition> decode_window_position(std::string_view key, std::string_view value) {
    constexpr std::string_view prefix = "window.";
    // A key that is only the prefix names no window and is refused.
    if (!key.starts_with(prefix) || key.size() == prefix.size()) return std::nullopt;
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // Blanks around either number are allowed: "window.skills" with "12, 40" gives the window
    // "skills" at x 12, y 40. Both numbers must read and be finite, so one bad half drops the
    // whole position.
    const auto x = parse_f32(kemu::base::trim(value.substr(0, comma)));
    const auto y = parse_f32(kemu::base::trim(value.substr(comma + 1)));
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
    return NamedWindowPosition{std::string(key.substr(prefix.size())), {*x, *y}};
}

std::map<std::string, std::pair<float, float>> tree_positions(const Settings& settings) {
    std::map<std::string, std::pair<float, float>> out;
    // Only the value type changes; the window names are already unique in the source map.
    for (const auto& [key, at] : settings.window_positions) out.emplace(key, std::pair{at.x, at.y});
    return out;
}

Settings decode_settings(std::string_view text, kemu::base::Decoded* lines) {
    Settings s;
    // The two marks record that a current key appeared at all, even with a value that did not
    // read. Either one then blocks the value derived from its older counterpart.
    bool ui_scale_seen = false;
    bool reach_seen = false;
    std::optional<std::uint64_t> zoom;
    std::optional<std::uint8_t> reach_from_distance;
    kemu::base::WrittenKeys written(settings_keys_written());

    const auto read_line = [&](std::string_view key, std::string_view value) {
        // An older writer's key stands for the one that took its place.
        written.meet(key == "ui_zoom"                       ? "ui_scale"
                     : key == "health_mana_circle_distance" ? "health_mana_circle_reach"
                                                            : key);
        // Panel keys are tried first for every line; parsing the value as a flag has no effect
        // when the key is not a panel.
        if (PanelVisibility::decode_key(s.panels, key, parse_flag(value))) {
            count(lines, written_flag(value));
            return;
        }
        if (key == "ui_scale") ui_scale_seen = true;
        // Parity keys are not taken here. They fall through to decode_parity_option at the end of
        // the chain, which does its own counting, so counting them here too would tally the line
        // twice.
        if (const ScalarKey* scalar = scalar_key(key); scalar != nullptr && !scalar->parity) {
            count(lines, apply_scalar(s, *scalar, value));
        } else if (key == "ui_zoom") {
            // Limited to 2 before it is stored, so the later addition of 1 cannot overflow. A
            // repeated line replaces the earlier result, and an unreadable one clears it.
            zoom = parse_unsigned(value).transform([](std::uint64_t n) { return std::min<std::uint64_t>(n, 2); });
            count(lines, zoom.has_value());
        } else if (key == "health_mana_circle_distance") {
            const auto distance = parse_unsigned(value);
            // The line counts as taken when its number reads, even if no reach can be derived from
            // it.
            reach_from_distance = distance ? legacy_reach(*distance) : std::nullopt;
            count(lines, distance.has_value());
        } else if (key.starts_with("window.")) {
            auto named = decode_window_position(key, value);
            if (named) s.window_positions[named->key] = named->position;
            count(lines, named.has_value());
        } else if (key.starts_with("shortcut.")) {
            const auto shortcut = shortcut_named(key.substr(std::string_view("shortcut.").size()));
            const auto combo = hotkey_model::combo_from_label(value);
            // Both halves must be known; a valid combination for an unknown shortcut name is
            // dropped and counted as skipped.
            if (shortcut && combo) s.shortcut_overrides[*shortcut] = *combo;
            count(lines, shortcut && combo);
        } else if (key == "default_account") {
            s.default_account = recorded_text(value);
            count(lines, true);
        } else if (key == "default_password") {
            s.default_password = kemu::base::Secret(recorded_text(value));
            count(lines, true);
        } else if (key == "rsa_modulus") {
            // Kept as written: the start of the network thread checks it and says what is wrong with it.
            s.rsa_modulus = recorded_text(value);
            count(lines, true);
        } else if (Settings::decode_parity_option(s, key, value, lines)) {
            // The table lookup cannot record this, so the mark is set here once the key is known
            // to be handled.
            if (key == "health_mana_circle_reach") reach_seen = true;
        } else {
            count(lines, false);  // none of our keys
        }
    };
    kemu::base::for_each_key_value(text, read_line, lines);
    // Comes after the last line, since a key may stand anywhere in the text.
    written.count_missing(lines);

    // Applied after the loop so that a current reach wins whether it stood before or after the
    // older distance.
    if (reach_from_distance && !reach_seen) s.health_mana_circle_reach = *reach_from_distance;
    // The older scale starts one step lower: 0 becomes 1, 1 becomes 2, and 2 would be 3 but is
    // held to the highest scale, 2.
    if (zoom && !ui_scale_seen) s.ui_scale = static_cast<std::uint8_t>(std::min<std::uint64_t>(*zoom + 1, 2));
    // Overrides whatever the file said. The key is still written and expected, so its absence
    // continues to count as missing.
    s.panels.containers = true;
    return s;
}

std::string encode_settings(const Settings& s) {
    std::string out;
    auto line = [&out](std::string_view key, std::string_view value) {
        // Nothing is escaped, so a value with a line break would become two lines; this is why
        // account, password and modulus go through recorded_text.
        out.append(key).append("=").append(value).append("\n");
    };
    for (const auto& key : kScalarKeys) line(key.name, scalar_text(s, key));
    // Written in the map's name order, so equal settings give equal text.
    for (const auto& [window, at] : s.window_positions) {
        line("window." + window, format_f32(at.x) + "," + format_f32(at.y));
    }
    for (const auto& [shortcut, combo] : s.shortcut_overrides) {
        line("shortcut." + std::string(shortcut_name(shortcut)), hotkey_model::combo_label(combo));
    }
    // Account and password are written only when they differ from a default-built value; a file
    // without those lines therefore reads back to the same defaults.
    const Settings defaults;
    // Line breaks in these would split the line; they cannot be part of an account or a modulus anyway. They
    // come before the panel flags, which end every file: a file cut at any line end lacks a line the writer
    // always writes.
    if (s.default_account != defaults.default_account) line("default_account", recorded_text(s.default_account));
    if (s.default_password != defaults.default_password) {
        line("default_password", recorded_text(s.default_password.expose()));
    }
    if (!s.rsa_modulus.empty()) line("rsa_modulus", recorded_text(s.rsa_modulus));

    for (const auto& panel : kPanelKeys) line(panel.name, format_flag(s.panels.*panel.flag));
    return out;
}

}  // namespace vandel::settings
