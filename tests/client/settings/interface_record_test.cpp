/*
 * Checks the text form of the interface layout, the part of the settings that can differ between
 * characters. Encoding writes the lines in a fixed order, and decoding lays a text over a base
 * layout, so a key that is missing or unreadable keeps the base's value. The layout is also copied
 * into and out of Settings, with the chat height passed separately, and a last test pins which
 * settings keys count as interface keys.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "client/settings/interface.hpp"

namespace vandel::settings {
namespace {

// These values differ from the defaults (8 for the container panel, 140 for the chat height), so a
// line that is ignored visibly leaves the base and not the default.
Interface base_with_windows() {
    Interface base;
    base.window_positions = {{"A", {1, 2}}, {"B", {3, 4}}};
    base.container_panel = 5;
    base.chat_h = 200;
    return base;
}

// The whole text is compared, so a new interface key or a changed order has to be entered here as
// well.
TEST(EncodeInterface, DefaultsGiveTheInterfaceLinesInFileOrder) {
    const std::string expected =
        "health_mana_circles=0\ntopbar=0\naction_bars_locked=0\ncontainer_panel=8\n"
        "health_mana_circle_opacity=100\nhealth_mana_circle_reach=60\nhealth_mana_circle_size=10\n"
        "health_circle_color=0\nmana_circle_color=7\naction_bars_bottom=1\naction_bars_left=0\n"
        "action_bars_right=0\npanel_bestiary_tracker=0\npanel_skills=1\npanel_vip=1\npanel_minimap=1\n"
        "panel_equipment=1\npanel_loot=1\npanel_vitals=1\npanel_chat=1\npanel_battle=1\npanel_party=1\n"
        "panel_containers=1\npanel_action_bar=1\nchat_h=140\n";
    EXPECT_EQ(encode_interface(Interface{}), expected);

    Interface moved;
    moved.window_positions = {{"skills", {10.5f, -2}}};
    moved.chat_h = 212.25f;
    const std::string text = encode_interface(moved);
    // Window lines come between the scalar keys and the panel flags, and a whole number is written
    // without a decimal point: -2, not -2.0.
    EXPECT_NE(text.find("action_bars_right=0\nwindow.skills=10.5,-2\npanel_bestiary_tracker=0\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\nchat_h=212.25\n"));
}

// Each case starts from the same base and states only its difference, so a side effect on another
// field fails too.
TEST(DecodeInterface, ReadsOverTheBase) {
    const Interface base = base_with_windows();
    struct Case {
        std::string text;
        std::function<void(Interface&)> expect;  // what the record changes in the base
    };
    // Finite numbers are clamped: a chat height of 50 becomes 90 and 10000 becomes 4096, while
    // inf, nan and words leave the base's 200. The containers panel cannot be switched off, keys
    // outside the interface such as show_fps are skipped, and a line for window B replaces B but
    // leaves A in place.
    const Case cases[] = {
        {"", [](Interface&) {}},
        {"chat_h=50", [](Interface& i) { i.chat_h = 90; }},
        {"chat_h=10000", [](Interface& i) { i.chat_h = 4096; }},
        {"chat_h=333.5\r", [](Interface& i) { i.chat_h = 333.5f; }},
        {"chat_h=abc", [](Interface&) {}},
        {"chat_h=inf", [](Interface&) {}},
        {"chat_h=nan", [](Interface&) {}},
        {"panel_chat=0", [](Interface& i) { i.panels.chat = false; }},
        {"panel_containers=0", [](Interface&) {}},
        {"show_fps=0\nvsync=0\nfps_limit=1", [](Interface&) {}},
        {"window.B=7,8", [](Interface& i) { i.window_positions["B"] = {7, 8}; }},
        {"window.C=inf,8\nwindow.=1,2", [](Interface&) {}},
        {"container_panel=0\nmana_circle_color=99", [](Interface& i) { i.container_panel = 1; i.mana_circle_color = 8; }},
        {"topbar=1\nhealth_mana_circles=1\naction_bars_locked=1",
         [](Interface& i) { i.topbar = i.health_mana_circles = i.action_bars_locked = true; }},
        {"no equals sign\n  \naction_bars_left = 2 ", [](Interface& i) { i.action_bars_left = 2; }},
    };
    for (const auto& c : cases) {
        Interface expected = base;
        c.expect(expected);
        EXPECT_EQ(decode_interface(c.text, base), expected) << c.text;
    }
}

// Several values sit on a clamp limit, such as chat height 90 and opacity 10, so the round trip
// also shows that the limits themselves are kept.
TEST(DecodeInterface, RoundTripsAndAppliesToSettings) {
    Interface i = base_with_windows();
    i.chat_h = 90;
    i.action_bars_bottom = 3;
    i.health_mana_circle_opacity = 10;
    i.health_circle_color = 8;
    i.panels.vip = false;
    i.panels.bestiary_tracker = true;
    i.topbar = true;
    // Decoding over defaults, not over i, makes the text the only source of the changed values.
    EXPECT_EQ(decode_interface(encode_interface(i), Interface{}), i);

    Settings s;
    // This window is not in the layout, so its absence afterwards proves that apply_to replaces
    // the window map and does not merge into it.
    s.window_positions = {{"old", {0, 0}}};
    s.show_fps = false;
    i.apply_to(s);
    // The chat height is handed over separately because from_settings takes it as an argument of
    // its own.
    EXPECT_EQ(Interface::from_settings(s, i.chat_h), i);
    EXPECT_FALSE(s.show_fps);  // not an interface key
    EXPECT_FALSE(s.window_positions.contains("old"));
}

TEST(IsInterfaceKey, CoversScalarsWindowsAndPanels) {
    struct Case {
        std::string key;
        bool interface;
    };
    // The bare prefix "window." counts, but "window" without the dot does not. Panel names must be
    // known, so "panel_x" is refused. chat_h is refused although the record has such a line,
    // because it is no key of the settings file.
    const Case cases[] = {
        {"window.", true},          {"window.skills", true},  {"panel_vip", true},     {"topbar", true},
        {"health_mana_circle_opacity", true}, {"container_panel", true},
        {"window", false},          {"panel_x", false},       {"fps_limit", false},    {"chat_h", false},
        {"ui_scale", false},        {"shortcut.logout", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_interface_key(c.key), c.interface) << c.key;
}

}  // namespace
}  // namespace vandel::settings
