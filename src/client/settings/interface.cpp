/*
 * Converts the on-screen layout between its own struct, the full settings and the text of a
 * character's record. Text always passes through a Settings value: the writer encodes full
 * settings and keeps only the layout lines, and the reader decodes into settings and copies the
 * layout back out. Key names, limits and formats therefore live in one place. The chat height has
 * no settings field and travels beside them on both paths.
 */
#include "client/settings/interface.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "base/text.hpp"
#include "client/settings/value_text.hpp"

namespace vandel::settings {
namespace {

constexpr std::array<std::string_view, 12> kScalarInterfaceKeys = {
    "topbar",           "container_panel",         "action_bars_left",         "action_bars_right",
    "action_bars_bottom", "action_bars_locked",    "mana_circle_color",        "health_mana_circles",
    "health_circle_color", "health_mana_circle_size", "health_mana_circle_reach", "health_mana_circle_opacity",
};

// Every key the record's writer writes on every save: the scalar interface keys, the panel flags, the chat
// height.
std::span<const std::string_view> interface_keys_written() {
    // Built on the first call and never changed afterwards, so the returned span stays valid for
    // the rest of the run.
    static const auto keys = [] {
        std::vector<std::string_view> out(kScalarInterfaceKeys.begin(), kScalarInterfaceKeys.end());
        const auto panels = PanelVisibility::key_names();
        out.insert(out.end(), panels.begin(), panels.end());
        out.push_back("chat_h");
        return out;
    }();
    return keys;
}

// The interface fields travel through a Settings value so that the record shares the settings' key rules.
Settings settings_with(const Interface& interface) {
    // Fields outside the layout keep their defaults; their lines are filtered out when writing and
    // their values dropped when reading.
    Settings s;
    interface.apply_to(s);
    return s;
}

}  // namespace

Interface Interface::from_settings(const Settings& s, float chat_h) {
    // A layout field must be copied both here and in apply_to. One left out of either comes back
    // as a default after decode_interface, even when the base held another value.
    Interface i;
    i.window_positions = s.window_positions;
    i.chat_h = chat_h;
    i.container_panel = s.container_panel;
    i.action_bars_bottom = s.action_bars_bottom;
    i.action_bars_left = s.action_bars_left;
    i.action_bars_right = s.action_bars_right;
    i.health_mana_circle_opacity = s.health_mana_circle_opacity;
    i.health_mana_circle_reach = s.health_mana_circle_reach;
    i.health_mana_circle_size = s.health_mana_circle_size;
    i.health_circle_color = s.health_circle_color;
    i.mana_circle_color = s.mana_circle_color;
    i.panels = s.panels;
    i.topbar = s.topbar;
    i.action_bars_locked = s.action_bars_locked;
    i.health_mana_circles = s.health_mana_circles;
    return i;
}

void Interface::apply_to(Settings& s) const {
    s.panels = panels;
    s.topbar = topbar;
    s.container_panel = container_panel;
    s.action_bars_bottom = action_bars_bottom;
    s.action_bars_left = action_bars_left;
    s.action_bars_right = action_bars_right;
    s.action_bars_locked = action_bars_locked;
    s.health_mana_circles = health_mana_circles;
    s.health_mana_circle_opacity = health_mana_circle_opacity;
    s.health_mana_circle_reach = health_mana_circle_reach;
    s.health_mana_circle_size = health_mana_circle_size;
    s.health_circle_color = health_circle_color;
    s.mana_circle_color = mana_circle_color;
    s.window_positions = window_positions;
}

bool is_interface_key(std::string_view key) {
    if (key.starts_with("window.")) return true;
    if (std::find(kScalarInterfaceKeys.begin(), kScalarInterfaceKeys.end(), key) != kScalarInterfaceKeys.end()) {
        return true;
    }
    // Only the answer whether the name is a panel key matters; the flag set in the probe is thrown
    // away.
    PanelVisibility probe;
    return PanelVisibility::decode_key(probe, key, true);
}

std::string encode_interface(const Interface& interface) {
    const std::string all = encode_settings(settings_with(interface));
    std::string out;
    for (std::size_t start = 0; start < all.size();) {
        // Without a further line feed find gives npos, which min turns into the text's size; start
        // then passes the end and the loop stops.
        const std::size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = std::string_view(all).substr(start, end - start);
        start = end + 1;
        if (is_interface_key(line.substr(0, line.find('=')))) out.append(line).append("\n");
    }
    out += "chat_h=" + format_f32(interface.chat_h) + "\n";
    return out;
}

Interface decode_interface(std::string_view text, const Interface& base, kemu::base::Decoded* lines) {
    // Starting from the base is what lets keys absent from the text keep their values.
    Settings s = settings_with(base);
    float chat_h = base.chat_h;
    const auto count = [&](bool whole) {
        if (lines != nullptr) lines->count(whole);
    };
    kemu::base::WrittenKeys written(interface_keys_written());
    const auto read_line = [&](std::string_view key, std::string_view value) {
        // Met by name before the value is looked at, so a key with an unreadable value counts as
        // skipped but not also as missing.
        written.meet(key);
        if (key == "chat_h") {
            const auto h = parse_f32(value);
            const bool read = h && std::isfinite(*h);
            // A height of 50 becomes 90 and 5000 becomes 4096; an infinity is refused above rather
            // than clamped.
            if (read) chat_h = std::clamp(*h, 90.0f, 4096.0f);
            count(read);
        } else if (auto named = decode_window_position(key, value)) {
            // Positions are merged by window name, so windows of the base that the text does not
            // mention stay where they were.
            s.window_positions[named->key] = named->position;
            count(true);
        } else if (PanelVisibility::decode_key(s.panels, key, parse_flag(value))) {
            count(value == "0" || value == "1");
        } else {
            // Keys outside the record only touch fields that are dropped below; the record holds none.
            kemu::base::Decoded option;
            // The result tells only whether the key is known; whether its value read is found in
            // the local tally. Both are needed before the line counts as taken.
            const bool ours = Settings::decode_parity_option(s, key, value, &option);
            count(ours && is_interface_key(key) && option.skipped == 0);
        }
    };
    kemu::base::for_each_key_value(text, read_line, lines);
    written.count_missing(lines);
    // The container panel is on after every read, whatever the record says.
    s.panels.containers = true;
    return Interface::from_settings(s, chat_h);
}

}  // namespace vandel::settings
