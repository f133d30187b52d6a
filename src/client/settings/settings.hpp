#pragma once
// The client-wide options record and its settings.cfg text: one key=value line per option.
//
// Only the UI thread reads, changes, decodes and writes the settings.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/secret.hpp"
#include "base/text.hpp"
#include "client/hotkey_model/key_combo.hpp"
#include "client/input_model/shortcuts.hpp"

namespace vandel::settings {

// Which HUD panels are shown; each flag is stored as `panel_` followed by its name.
struct PanelVisibility {
    bool bestiary_tracker = false;
    bool skills = true;
    bool vip = true;
    bool minimap = true;
    bool equipment = true;
    bool loot = true;
    bool vitals = true;
    bool chat = true;
    bool battle = true;
    bool party = true;
    bool containers = true;
    bool action_bar = true;

    // Sets the flag that `key` names and returns true; false (and no change) for any other key.
    static bool decode_key(PanelVisibility& panels, std::string_view key, bool on);
    // The twelve keys ("panel_" and the flag's name), in the order above.
    static std::span<const std::string_view> key_names();
    bool operator==(const PanelVisibility&) const = default;
};

struct WindowPosition {
    float x = 0;
    float y = 0;
    bool operator==(const WindowPosition&) const = default;
};

struct Settings {
    bool show_names = true;
    bool show_health_bars = true;
    bool show_skulls_shields = true;
    bool show_text_messages = true;
    float magic_effect_opacity = 1.0f;
    float animated_text_opacity = 1.0f;
    // None: no limit (written 0).
    std::optional<std::uint32_t> fps_limit = 60;
    bool vsync = true;
    bool show_timestamps = true;
    bool auto_chase_override = true;
    bool smart_walk = true;
    bool wasd_walking = true;
    bool highlight_under_cursor = true;
    bool display_mana = true;
    bool show_player_bars = true;
    bool display_health_on_top = false;
    bool display_text = true;
    bool show_fps = true;
    bool show_ping = true;
    bool fullscreen = false;
    bool smooth = true;
    bool console_info_messages = true;
    bool console_event_messages = true;
    bool console_status_messages = true;
    bool private_messages_on_screen = true;
    bool show_levels_in_console = true;
    bool auto_reconnect = true;
    bool health_mana_circles = false;
    bool topbar = false;
    bool action_bars_locked = false;
    bool left_click_use = false;
    bool cyclopedia_loot_source_market = false;
    std::uint8_t crosshair = 2;
    std::uint8_t hd_mode = 0;
    std::uint8_t ambient_light_min = 0;
    std::uint16_t floor_fading_ms = 500;
    std::uint8_t container_panel = 8;
    std::uint8_t extra_big = 0;
    // Index of kemu::graphics::GraphicsApi; 0 is the automatic choice.
    std::uint8_t graphics_api = 0;
    std::uint16_t extra_big_h = 320;
    std::uint16_t extra_big_left_h = 320;
    std::uint16_t hotkey_delay_ms = 30;
    std::uint8_t health_mana_circle_opacity = 100;
    std::uint8_t health_mana_circle_reach = 60;
    std::uint8_t health_mana_circle_size = 10;
    std::uint8_t health_circle_color = 0;
    std::uint8_t mana_circle_color = 7;
    std::uint8_t action_bars_bottom = 1;
    std::uint8_t action_bars_left = 0;
    std::uint8_t action_bars_right = 0;
    std::uint8_t ui_scale = 1;
    // By the toolkit's root key of each movable window.
    std::map<std::string, WindowPosition> window_positions;
    // A shortcut without an entry uses its built-in key.
    std::map<input_model::shortcuts::CtrlShortcut, hotkey_model::KeyCombo> shortcut_overrides;
    PanelVisibility panels;

    // Deployment data rather than options: the login form's account and password when nothing is
    // remembered, and the login server's RSA modulus (512 hexadecimal digits; empty: the compiled-in one;
    // kept as written, and checked where the network thread starts).
    // Written only when they differ from these defaults.
    std::string default_account = "1";
    kemu::base::Secret default_password{"qorv"};
    std::string rsa_modulus;

    // Applies one pair of the keys decode_settings hands on (every scalar key except the display and
    // frame-rate keys it reads itself), with the clamps of its key; any other key is ignored (false). A pair
    // it takes is counted in `lines`: taken when its value reads as one its writer writes (a flag "0" or
    // "1"), skipped otherwise.
    static bool decode_parity_option(Settings& settings, std::string_view key, std::string_view value,
                                     kemu::base::Decoded* lines = nullptr);

    bool operator==(const Settings&) const = default;
};

// The names after "shortcut." by shortcut id.
std::string_view shortcut_name(input_model::shortcuts::CtrlShortcut shortcut);
std::optional<input_model::shortcuts::CtrlShortcut> shortcut_named(std::string_view name);

// One "window.<key>=x,y" pair: the window key and a finite position, or none.
struct NamedWindowPosition {
    std::string key;
    WindowPosition position;
};
std::optional<NamedWindowPosition> decode_window_position(std::string_view key, std::string_view value);

// The windows' saved positions as the widget tree remembers them: root key to its top-left corner.
std::map<std::string, std::pair<float, float>> tree_positions(const Settings& settings);

// Reads a settings text over the defaults: bad lines and values are skipped, never reported. `lines`, when
// given, counts the lines taken and those skipped: a line without '=', a key outside the table, a value that
// does not read (a flag's value other than "0" or "1" still reads as off, and is counted as skipped); and as
// missing every scalar key and panel flag the text lacks (the older "ui_zoom" and
// "health_mana_circle_distance" stand for the keys that replaced them).
Settings decode_settings(std::string_view text, kemu::base::Decoded* lines = nullptr);

// Every key in file order, one "key=value\n" line each: the scalar keys, the window positions, the shortcut
// overrides, the deployment keys that differ from their defaults, then the panel flags.
std::string encode_settings(const Settings& settings);

}  // namespace vandel::settings
