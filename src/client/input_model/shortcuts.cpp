/*
 * Maps a pressed combination to a shortcut, and a shortcut to its label and category.
 * `shortcut_for` searches the player's overrides first and falls back to the built-in defaults of
 * `default_for`, which it drops for a shortcut that has an override. Labels and categories come
 * from one table indexed by the enum's value.
 */
#include "client/input_model/shortcuts.hpp"

#include <array>

namespace vandel::input_model::shortcuts {
namespace {

using kemu::platform::Key;

struct Row {
    std::string_view label;
    std::uint8_t category;
};

// Row n belongs to the shortcut with value n, so the order must follow `CtrlShortcut`. A new
// shortcut needs its enum value, a higher `kCtrlShortcutCount` and a row at the same position.
constexpr std::array<Row, kCtrlShortcutCount> kRows = {{
    {"Log out", 4},
    {"Character list", 4},
    {"Cycle fight mode", 2},
    {"Toggle chase mode", 2},
    {"Report a bug", 1},
    {"Battle list", 1},
    {"VIP list", 1},
    {"Cycle name/bar displays", 3},
    {"Minimap window", 1},
    {"Full map", 1},
    {"Show/hide top menu", 3},
    {"Fullscreen", 3},
    {"Clear map texts", 3},
    {"Zoom in", 3},
    {"Zoom out", 3},
    {"Channel list", 1},
    {"Help channel", 1},
}};

// The default combination a Ctrl press names, before the overrides have their say.
std::optional<CtrlShortcut> default_for(Key key, kemu::platform::Modifiers modifiers) {
    // These fire with Ctrl whatever Shift and Alt are.
    switch (key) {
        case Key::G: return CtrlShortcut::CharacterList;
        case Key::J: return CtrlShortcut::ChaseMode;
        case Key::K: return CtrlShortcut::FightMode;
        case Key::L:
        case Key::Q: return CtrlShortcut::Logout;
        case Key::Z: return CtrlShortcut::BugReport;
        default: break;
    }
    // From here on the modifiers must fit exactly: Ctrl+Alt+B is nothing, while Ctrl+Alt+G was
    // already answered above.
    if (modifiers.alt) return std::nullopt;
    // Shift has its own set and never falls through to the plain one: Ctrl+Shift+M is the full
    // map, Ctrl+M the minimap, and Ctrl+Shift+B nothing.
    if (modifiers.shift) {
        switch (key) {
            case Key::F: return CtrlShortcut::Fullscreen;
            case Key::M: return CtrlShortcut::FullMap;
            case Key::T: return CtrlShortcut::TopMenu;
            default: return std::nullopt;
        }
    }
    switch (key) {
        case Key::B: return CtrlShortcut::BattleList;
        case Key::H: return CtrlShortcut::HelpChannel;
        case Key::M: return CtrlShortcut::Minimap;
        case Key::N: return CtrlShortcut::Displays;
        case Key::O: return CtrlShortcut::ChannelList;
        case Key::P: return CtrlShortcut::VipList;
        case Key::W: return CtrlShortcut::ClearTexts;
        case Key::Equal: return CtrlShortcut::ZoomIn;
        case Key::Minus: return CtrlShortcut::ZoomOut;
        default: return std::nullopt;
    }
}

}  // namespace

std::string_view shortcut_label(CtrlShortcut shortcut) {
    const auto index = static_cast<std::size_t>(shortcut);
    // A value outside the table gives an empty label instead of a read past its end.
    return index < kRows.size() ? kRows[index].label : std::string_view{};
}

std::uint8_t shortcut_category(CtrlShortcut shortcut) {
    const auto index = static_cast<std::size_t>(shortcut);
    return index < kRows.size() ? kRows[index].category : 0;
}

std::optional<CtrlShortcut> shortcut_for(const Overrides& overrides, Key key, kemu::platform::Modifiers modifiers) {
    const hotkey_model::KeyCombo pressed{std::uint8_t(modifiers.ctrl), std::uint8_t(modifiers.shift),
                                    std::uint8_t(modifiers.alt), key};
    // The map runs in order of shortcut id, so of two overrides with the same combination the
    // lower id wins. With Battle list moved to Ctrl+G, that press returns Battle list here and
    // never reaches Character list's default. An unset entry cannot match, since the pressed Ctrl
    // byte is 0 or 1.
    for (const auto& [shortcut, combo] : overrides) {
        if (combo == pressed) return shortcut;
    }
    // This comes after the overrides because an override may do without Ctrl; the defaults may
    // not.
    if (!modifiers.ctrl) return std::nullopt;
    const auto shortcut = default_for(key, modifiers);
    // A shortcut with an override, set or unset, has lost its default combination.
    if (!shortcut || overrides.contains(*shortcut)) return std::nullopt;
    return shortcut;
}

}  // namespace vandel::input_model::shortcuts
