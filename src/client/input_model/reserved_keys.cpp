/*
 * Builds the list of combinations that are off limits to the player's own bindings, and tells
 * which one a given combination collides with. `reserved_keys` turns the three tables below into
 * rows, letting an override take the place of a shortcut's default. `reserved_label` does not look
 * shortcuts up in that list: it asks `shortcut_for`, the lookup for key presses, and reads only
 * the walking rows from the list. Nothing is cached, so each call works from the overrides and the
 * WASD setting passed to it.
 */
#include "client/input_model/reserved_keys.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace vandel::input_model::reserved_keys {
namespace {

using hotkey_model::KeyCombo;
using kemu::platform::Key;
using shortcuts::CtrlShortcut;

// Ctrl is implied and Alt is never part of a default, so Shift is the only modifier a row stores.
// The table has to agree with `default_for` in shortcuts.cpp, which decides what really fires.
struct DefaultRow {
    bool shift;
    Key key;
    CtrlShortcut shortcut;
};

// The shortcuts' default combinations (all with Ctrl), in the order the reserved list shows them.
constexpr std::array<DefaultRow, 18> kDefaults = {{
    {false, Key::L, CtrlShortcut::Logout},
    {false, Key::G, CtrlShortcut::CharacterList},
    {false, Key::Q, CtrlShortcut::Logout},
    {false, Key::K, CtrlShortcut::FightMode},
    {false, Key::J, CtrlShortcut::ChaseMode},
    {false, Key::Z, CtrlShortcut::BugReport},
    {false, Key::B, CtrlShortcut::BattleList},
    {false, Key::P, CtrlShortcut::VipList},
    {false, Key::N, CtrlShortcut::Displays},
    {false, Key::M, CtrlShortcut::Minimap},
    {true, Key::M, CtrlShortcut::FullMap},
    {true, Key::T, CtrlShortcut::TopMenu},
    {true, Key::F, CtrlShortcut::Fullscreen},
    {false, Key::W, CtrlShortcut::ClearTexts},
    {false, Key::Equal, CtrlShortcut::ZoomIn},
    {false, Key::Minus, CtrlShortcut::ZoomOut},
    {false, Key::O, CtrlShortcut::ChannelList},
    {false, Key::H, CtrlShortcut::HelpChannel},
}};

// Without a Shift or Alt member these rows reserve only the bare or the Ctrl combination: Shift+Up
// stays free.
struct WalkRow {
    std::string_view label;
    bool ctrl;
    Key key;
};

// The key mapper's default walking and turning bindings.
constexpr std::array<WalkRow, 22> kWalking = {{
    {"Walk up", false, Key::Up},          {"Walk down", false, Key::Down},
    {"Walk left", false, Key::Left},      {"Walk right", false, Key::Right},
    {"Walk up", false, Key::Numpad8},     {"Walk down", false, Key::Numpad2},
    {"Walk left", false, Key::Numpad4},   {"Walk right", false, Key::Numpad6},
    {"Turn up", true, Key::Up},           {"Turn down", true, Key::Down},
    {"Turn left", true, Key::Left},       {"Turn right", true, Key::Right},
    {"Turn up", true, Key::Numpad8},      {"Turn down", true, Key::Numpad2},
    {"Turn left", true, Key::Numpad4},    {"Turn right", true, Key::Numpad6},
    {"Walk up-left", false, Key::Numpad7}, {"Walk up-right", false, Key::Numpad9},
    {"Walk down-left", false, Key::Numpad1}, {"Walk down-right", false, Key::Numpad3},
    {"Stop walking", false, Key::Numpad5}, {"Stop walking / cancel", false, Key::Escape},
}};

// Ctrl+W is also the default of Clear map texts. `reserved_label` asks the shortcuts first, so it
// answers "Turn up" for it only once that shortcut has an override and WASD walking is on.
constexpr std::array<WalkRow, 12> kWasd = {{
    {"Walk up", false, Key::W},       {"Walk down", false, Key::S},
    {"Walk left", false, Key::A},     {"Walk right", false, Key::D},
    {"Turn up", true, Key::W},        {"Turn down", true, Key::S},
    {"Turn left", true, Key::A},      {"Turn right", true, Key::D},
    {"Walk up-left", false, Key::Q},  {"Walk up-right", false, Key::E},
    {"Walk down-left", false, Key::Z}, {"Walk down-right", false, Key::C},
}};

}  // namespace

std::vector<ReservedKey> reserved_keys(bool wasd_walking, const shortcuts::Overrides& overrides) {
    std::vector<ReservedKey> keys;
    for (const DefaultRow& row : kDefaults) {
        const auto id = static_cast<std::uint8_t>(row.shortcut);
        KeyCombo combo{1, std::uint8_t(row.shift), 0, row.key};
        // An override holding the unset combination is passed over here, so the row still shows
        // the default although that default no longer fires.
        if (const auto set = overrides.find(row.shortcut); set != overrides.end() && !set->second.is_none()) {
            // A set override replaces both of Log out's defaults with one entry.
            if (std::ranges::any_of(keys, [&](const ReservedKey& k) { return k.shortcut == id; })) continue;
            combo = set->second;
        }
        // The shortcut's id goes into the row because the duplicate test above finds earlier rows
        // by it.
        keys.push_back({std::string(shortcuts::shortcut_label(row.shortcut)), id,
                        shortcuts::shortcut_category(row.shortcut), combo});
    }
    // Walking rows carry `kNoShortcut`, the mark by which `reserved_label` tells them from
    // shortcut rows.
    const auto walking = [&](const WalkRow& row) {
        keys.push_back({std::string(row.label), kNoShortcut, 0, KeyCombo{std::uint8_t(row.ctrl), 0, 0, row.key}});
    };
    std::ranges::for_each(kWalking, walking);
    if (wasd_walking) std::ranges::for_each(kWasd, walking);
    return keys;
}

std::optional<std::string> reserved_label(const KeyCombo& combo, bool wasd_walking,
                                          const shortcuts::Overrides& overrides) {
    // This test must come before the conversion below: `Modifiers` cannot express the unset state,
    // and Ctrl byte 2 would turn into "Ctrl not held".
    if (combo.is_none()) return std::nullopt;
    const kemu::platform::Modifiers modifiers{combo.ctrl == 1, combo.shift != 0, combo.alt != 0};
    // This catches more than the list shows: Ctrl+Shift+G answers "Character list", because that
    // default ignores Shift, while the list holds only Ctrl+G.
    if (const auto shortcut = shortcuts::shortcut_for(overrides, combo.key, modifiers)) {
        return std::string(shortcuts::shortcut_label(*shortcut));
    }
    for (const ReservedKey& key : reserved_keys(wasd_walking, overrides)) {
        // Shortcut rows are skipped because they may show a default that an unset override has
        // switched off; such a combination counts as free.
        if (key.shortcut == kNoShortcut && key.combo == combo) return key.label;
    }
    return std::nullopt;
}

}  // namespace vandel::input_model::reserved_keys
