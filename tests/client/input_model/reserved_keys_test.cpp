// The Ctrl shortcuts a press fires and the combinations the client keeps for itself.

#include <gtest/gtest.h>

#include "client/input_model/reserved_keys.hpp"

namespace vandel::input_model {
namespace {

using hotkey_model::KeyCombo;
using kemu::platform::Key;
using shortcuts::CtrlShortcut;

// The flags go in as Ctrl, Shift, Alt, so reserved_combo(Key::Up, false, true) is Shift+Up; they
// become the integers 0 or 1 that KeyCombo stores ahead of the key.
constexpr KeyCombo reserved_combo(Key key, bool ctrl = false, bool shift = false, bool alt = false) {
    return KeyCombo{std::uint8_t(ctrl), std::uint8_t(shift), std::uint8_t(alt), key};
}

TEST(CtrlShortcuts, OverridesComeFirstAndReplaceTheirDefaults) {
    const shortcuts::Overrides none;
    const shortcuts::Overrides battle_on_f9 = {{CtrlShortcut::BattleList, reserved_combo(Key::F9)}};
    const shortcuts::Overrides vip_on_ctrl_b = {{CtrlShortcut::VipList, reserved_combo(Key::B, true)}};
    // The entry is present but holds no combination, which differs from having no entry at all:
    // Ctrl+L then yields nothing instead of falling back to its default.
    const shortcuts::Overrides logout_unset = {{CtrlShortcut::Logout, KeyCombo::none()}};
    struct Case {
        const char* name;
        const shortcuts::Overrides& overrides;
        Key key;
        kemu::platform::Modifiers mods;
        std::optional<CtrlShortcut> want;
    };
    // How strictly extra modifiers count depends on the shortcut: Log out fires with Shift or Alt
    // added, Battle list does not, and on M the Shift decides between the full map and the
    // minimap. With Battle list moved to F9, Ctrl+B finds nothing, but once VIP list is put on
    // Ctrl+B it wins there over Battle list's default.
    const Case cases[] = {
        {"Ctrl+L", none, Key::L, {.ctrl = true}, CtrlShortcut::Logout},
        {"Ctrl+Shift+L fires whatever Shift is", none, Key::L, {.ctrl = true, .shift = true}, CtrlShortcut::Logout},
        {"Ctrl+Alt+Q likewise", none, Key::Q, {.ctrl = true, .alt = true}, CtrlShortcut::Logout},
        {"Ctrl+Shift+B is nothing", none, Key::B, {.ctrl = true, .shift = true}, std::nullopt},
        {"Ctrl+Alt+B is nothing", none, Key::B, {.ctrl = true, .alt = true}, std::nullopt},
        {"Ctrl+Shift+M", none, Key::M, {.ctrl = true, .shift = true}, CtrlShortcut::FullMap},
        {"Ctrl+M", none, Key::M, {.ctrl = true}, CtrlShortcut::Minimap},
        {"Ctrl+Minus", none, Key::Minus, {.ctrl = true}, CtrlShortcut::ZoomOut},
        {"plain B", none, Key::B, {}, std::nullopt},
        {"an override without Ctrl", battle_on_f9, Key::F9, {}, CtrlShortcut::BattleList},
        {"the default of an overridden shortcut", battle_on_f9, Key::B, {.ctrl = true}, std::nullopt},
        {"an override wins over another's default", vip_on_ctrl_b, Key::B, {.ctrl = true}, CtrlShortcut::VipList},
        {"an unset override fires on no key", logout_unset, Key::L, {.ctrl = true}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(shortcuts::shortcut_for(c.overrides, c.key, c.mods), c.want) << c.name;
}

TEST(ReservedKeys, ListsTheShortcutsThenTheWalkingKeys) {
    const auto plain = reserved_keys::reserved_keys(false, {});
    // The order and the size are both pinned, so adding a shortcut or a walking key shifts the
    // indices below as well as the totals. Passing true adds twelve entries, 40 to 52.
    ASSERT_EQ(plain.size(), 40u);
    EXPECT_EQ(plain[0], (reserved_keys::ReservedKey{"Log out", 0, 4, reserved_combo(Key::L, true)}));
    // Log out's two defaults are not neighbours: Ctrl+L is at index 0 and Ctrl+Q at index 2.
    EXPECT_EQ(plain[2], (reserved_keys::ReservedKey{"Log out", 0, 4, reserved_combo(Key::Q, true)}));
    EXPECT_EQ(plain[10], (reserved_keys::ReservedKey{"Full map", 9, 1, reserved_combo(Key::M, true, true)}));
    EXPECT_EQ(plain[18], (reserved_keys::ReservedKey{"Walk up", 255, 0, reserved_combo(Key::Up)}));
    EXPECT_EQ(plain[39], (reserved_keys::ReservedKey{"Stop walking / cancel", 255, 0, reserved_combo(Key::Escape)}));
    EXPECT_EQ(reserved_keys::reserved_keys(true, {}).size(), 52u);

    // A set override of Log out is listed once, with its combination; an unset one keeps both defaults.
    const auto moved = reserved_keys::reserved_keys(false, {{CtrlShortcut::Logout, reserved_combo(Key::F12)}});
    // Two default entries give way to a single override, so 40 - 2 + 1 = 39, and Character list
    // follows directly at index 1.
    ASSERT_EQ(moved.size(), 39u);
    EXPECT_EQ(moved[0].combo, reserved_combo(Key::F12));
    EXPECT_EQ(moved[1].label, "Character list");
    // Listing treats an unset override differently from firing: shortcut_for answers nothing for
    // Ctrl+L, yet the list stays at its full 52.
    EXPECT_EQ(reserved_keys::reserved_keys(true, {{CtrlShortcut::Logout, KeyCombo::none()}}).size(), 52u);
}

TEST(ReservedKeys, LabelNamesWhatHoldsACombination) {
    struct Case {
        KeyCombo combo;
        bool wasd;
        std::optional<std::string> want;
    };
    // Modifiers pick the meaning of a walking key: Ctrl+Up turns while Shift+Up is free. D is held
    // only when the wasd flag is on, and the empty combination has no holder even then.
    const Case cases[] = {
        {reserved_combo(Key::B, true), false, "Battle list"},
        {reserved_combo(Key::Z, true, true, true), false, "Report a bug"},
        {reserved_combo(Key::Up, true), false, "Turn up"},
        {reserved_combo(Key::Numpad5), false, "Stop walking"},
        {reserved_combo(Key::Escape), false, "Stop walking / cancel"},
        {reserved_combo(Key::Up, false, true), false, std::nullopt},  // walking keys match exactly
        {reserved_combo(Key::D), false, std::nullopt},
        {reserved_combo(Key::D), true, "Walk right"},
        {reserved_combo(Key::S, true), true, "Turn down"},
        {reserved_combo(Key::F1), true, std::nullopt},
        {KeyCombo::none(), true, std::nullopt},
    };
    for (const Case& c : cases) {
        // The combination's own label identifies a failing row, as these cases carry no name.
        EXPECT_EQ(reserved_keys::reserved_label(c.combo, c.wasd, {}), c.want) << hotkey_model::combo_label(c.combo);
    }
}

}  // namespace
}  // namespace vandel::input_model
