/*
 * Checks the settings file's text codec and the small number and key-label readers beside it.
 * Decoding starts from the defaults and applies the text line by line: a number out of range is
 * clamped, while one that cannot be read leaves the default. Encoding writes the keys in a fixed
 * order, and its text must decode to an equal Settings. Most tests are tables of a line and the
 * field value it should give.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "client/settings/settings.hpp"
#include "client/settings/value_text.hpp"

namespace vandel::settings {
namespace {

using hotkey_model::KeyCombo;
using input_model::shortcuts::CtrlShortcut;
using kemu::platform::Key;

// One line read over the defaults, and the value of the field it should set (as a number).
struct LineCase {
    std::string line;
    // Reads one field out of the decoded settings, so a single table can mix flags, integers and
    // floats.
    std::function<double(const Settings&)> field;
    // A double holds the table's integers exactly, and the fractions used, such as 0.25 and 0.5,
    // are exact in binary. That is why plain equality is enough; 0.1 would differ between float
    // and double.
    double expected;
};

void check_lines(const std::vector<LineCase>& cases) {
    // Each line is decoded alone over fresh defaults, so an ignored line shows up as the field's
    // default value. A case may hold several lines joined by line feeds.
    for (const auto& c : cases) EXPECT_EQ(c.field(decode_settings(c.line + "\n")), c.expected) << c.line;
}

// The argument is pasted after "s.", so a nested member such as panels.chat works as well.
#define FIELD(name) [](const Settings& s) { return static_cast<double>(s.name); }

// Tells two outcomes apart: a number outside the range moves to the nearest limit, and text that
// is no number of the expected kind leaves the default.
TEST(DecodeSettings, ClampsEveryNumberToItsRange) {
    // crosshair shows both: 9 is clamped to 3, but -1 is not an unsigned number, so the default 2
    // stays. For floats the sign is allowed, so an opacity of -0.5 becomes 0, and infinities are
    // clamped like other numbers while nan is refused. The two circle colours have different lower
    // limits: 0 is kept for health but becomes 1 for mana.
    check_lines({
        {"crosshair=0", FIELD(crosshair), 1},
        {"crosshair=9", FIELD(crosshair), 3},
        {"crosshair=-1", FIELD(crosshair), 2},
        {"hd_mode=7", FIELD(hd_mode), 2},
        {"floor_fading_ms=2001", FIELD(floor_fading_ms), 2000},
        {"floor_fading_ms=0", FIELD(floor_fading_ms), 0},
        {"container_panel=0", FIELD(container_panel), 1},
        {"container_panel=300", FIELD(container_panel), 8},
        {"container_panel=-1", FIELD(container_panel), 8},
        {"container_panel=18446744073709551616", FIELD(container_panel), 8},  // past 64 bits: not a number
        {"container_panel=18446744073709551615", FIELD(container_panel), 8},
        {"container_panel=+3", FIELD(container_panel), 3},
        {"container_panel=3.0", FIELD(container_panel), 8},
        {"container_panel=0x3", FIELD(container_panel), 8},
        {"extra_big=4", FIELD(extra_big), 3},
        {"graphics_api=4", FIELD(graphics_api), 3},
        {"extra_big_h=100", FIELD(extra_big_h), 120},
        {"extra_big_h=1401", FIELD(extra_big_h), 1400},
        {"extra_big_left_h=119", FIELD(extra_big_left_h), 120},
        {"extra_big_left_h=99999", FIELD(extra_big_left_h), 1400},
        {"hotkey_delay_ms=2", FIELD(hotkey_delay_ms), 5},
        {"hotkey_delay_ms=51", FIELD(hotkey_delay_ms), 50},
        {"health_mana_circle_opacity=9", FIELD(health_mana_circle_opacity), 10},
        {"health_mana_circle_opacity=101", FIELD(health_mana_circle_opacity), 100},
        {"health_mana_circle_reach=101", FIELD(health_mana_circle_reach), 100},
        {"health_mana_circle_size=21", FIELD(health_mana_circle_size), 20},
        {"health_circle_color=0", FIELD(health_circle_color), 0},
        {"health_circle_color=9", FIELD(health_circle_color), 8},
        {"mana_circle_color=0", FIELD(mana_circle_color), 1},
        {"mana_circle_color=9", FIELD(mana_circle_color), 8},
        {"action_bars_bottom=4", FIELD(action_bars_bottom), 3},
        {"action_bars_left=4", FIELD(action_bars_left), 3},
        {"action_bars_right=4", FIELD(action_bars_right), 3},
        {"ui_scale=3", FIELD(ui_scale), 2},
        {"ambient_light_min=50", FIELD(ambient_light_min), 0},
        {"magic_effect_opacity=1.5", FIELD(magic_effect_opacity), 1},
        {"magic_effect_opacity=-0.5", FIELD(magic_effect_opacity), 0},
        {"magic_effect_opacity=0.25", FIELD(magic_effect_opacity), 0.25},
        {"animated_text_opacity=-inf", FIELD(animated_text_opacity), 0},
        {"animated_text_opacity=infinity", FIELD(animated_text_opacity), 1},
        {"animated_text_opacity=0.5", FIELD(animated_text_opacity), 0.5},
        {"animated_text_opacity=nan", FIELD(animated_text_opacity), 1},  // not-a-number is refused
        {"animated_text_opacity=half", FIELD(animated_text_opacity), 1},
    });
}

// Zero means no limit, and other values below 30 are raised to 30.
TEST(DecodeSettings, FrameRateLimit) {
    struct Case {
        std::string line;
        // An empty optional is the unlimited state, not a failed read; a failed read gives the
        // default 60.
        std::optional<std::uint32_t> limit;
    };
    // The limit is a 32-bit number: 4294967295 is kept, and one more no longer fits, so it counts
    // as unreadable and gives 60 instead of being clamped.
    const Case cases[] = {
        {"fps_limit=0", std::nullopt}, {"fps_limit=10", 30u},       {"fps_limit=1", 30u},
        {"fps_limit=31", 31u},         {"fps_limit=4294967295", 4294967295u},
        {"fps_limit=4294967296", 60u}, {"fps_limit=-5", 60u},       {"fps_limit=", 60u},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_settings(c.line).fps_limit, c.limit) << c.line;
    Settings unlimited;
    unlimited.fps_limit.reset();
    // Unlimited has to be written as 0 to be read back as unlimited; leaving the line out would
    // give 60. The line feeds in the search text make it match the whole line.
    EXPECT_NE(encode_settings(unlimited).find("\nfps_limit=0\n"), std::string::npos);
}

TEST(DecodeSettings, FlagsAndKeysMatchExactly) {
    // show_fps is on by default, so a 0 here means the line was applied and a 1 that it was
    // skipped. "true" and an empty value therefore turn the flag off: of the values tried, only
    // "1" turns it on. Blanks around key and value are dropped, but the key's case must match.
    check_lines({
        {"show_fps=true", FIELD(show_fps), 0},
        {"show_fps=", FIELD(show_fps), 0},
        {" show_fps = 1 \r", FIELD(show_fps), 1},
        {"Show_FPS=0", FIELD(show_fps), 1},
        {"#show_fps=0", FIELD(show_fps), 1},
        {"show_fps 0", FIELD(show_fps), 1},
        {"vsync=0", FIELD(vsync), 0},
        {"fullscreen=1", FIELD(fullscreen), 1},
        {"panel_chat=0", FIELD(panels.chat), 0},
        {"panel_containers=0", FIELD(panels.containers), 1},  // the containers panel is always on
        {"panel_bestiary_tracker=1", FIELD(panels.bestiary_tracker), 1},
    });
    // The last line for a key wins; blank lines are skipped.
    EXPECT_FALSE(decode_settings("show_fps=1\n\nshow_fps=0\n").show_fps);
}

// Two older keys are still read, and are converted to the present ones only when no line for the
// newer key exists.
TEST(DecodeSettings, LegacyZoomAndDistanceApplyOnlyWithoutTheirSuccessors) {
    // The order of lines does not matter: ui_scale wins whether it comes before or after ui_zoom.
    // Zoom 0 gives scale 1, and 1 or more gives 2. For the circles, distance 100 gives reach 60,
    // 70 and 0 both give 40, and 150 and 999 both give 100. An unreadable reach line also cancels
    // the distance, which leaves the default 60.
    check_lines({
        {"ui_zoom=1", FIELD(ui_scale), 2},
        {"ui_zoom=0", FIELD(ui_scale), 1},
        {"ui_zoom=9", FIELD(ui_scale), 2},
        {"ui_scale=x\nui_zoom=1", FIELD(ui_scale), 1},  // a ui_scale line, even a bad one, cancels it
        {"ui_zoom=1\nui_scale=0", FIELD(ui_scale), 0},
        {"ui_zoom=1\nui_zoom=x", FIELD(ui_scale), 1},  // a bad value forgets the earlier one
        {"health_mana_circle_distance=150", FIELD(health_mana_circle_reach), 100},
        {"health_mana_circle_distance=+999", FIELD(health_mana_circle_reach), 100},
        {"health_mana_circle_distance=100", FIELD(health_mana_circle_reach), 60},
        {"health_mana_circle_distance=70", FIELD(health_mana_circle_reach), 40},
        {"health_mana_circle_distance=0", FIELD(health_mana_circle_reach), 40},
        {"health_mana_circle_distance=150\nhealth_mana_circle_distance=x", FIELD(health_mana_circle_reach), 60},
        {"health_mana_circle_reach=20\nhealth_mana_circle_distance=150", FIELD(health_mana_circle_reach), 20},
        {"health_mana_circle_reach=bad\nhealth_mana_circle_distance=150", FIELD(health_mana_circle_reach), 60},
    });
}

// A position is stored whole or not at all, so one bad half discards the line.
TEST(DecodeSettings, WindowPositionsNeedTwoFiniteNumbers) {
    struct Case {
        std::string line;
        bool stored;
    };
    // Blanks around either number are accepted. A missing half, a third number, an empty window
    // name, inf and nan are each refused.
    const Case cases[] = {
        {"window.options=10,20", true},    {"window.options= 10 , 20 ", true}, {"window.options=10", false},
        {"window.=1,2", false},            {"window.options=inf,1", false},    {"window.options=1,nan", false},
        {"window.options=1,2,3", false},   {"window.options=,2", false},
    };
    for (const auto& c : cases) {
        const Settings s = decode_settings(c.line);
        // The defaults hold no window, so the map's size alone tells whether the line was stored.
        EXPECT_EQ(s.window_positions.size(), c.stored ? 1u : 0u) << c.line;
        if (c.stored) {
            EXPECT_EQ(s.window_positions.at("options"), (WindowPosition{10, 20}));
        }
    }
    // The last readable line wins, and an unreadable one after it changes nothing. This differs
    // from ui_zoom, where a bad later line discards the earlier value.
    const Settings later = decode_settings("window.a=1,2\nwindow.a=3,4\nwindow.a=x,5\n");
    EXPECT_EQ(later.window_positions.at("a"), (WindowPosition{3, 4}));
}

TEST(DecodeSettings, ShortcutOverridesNeedAKnownNameAndLabel) {
    const Settings s = decode_settings(
        "shortcut.logout=Ctrl+L\nshortcut.quit=Ctrl+L\nshortcut.zoom_in=Ctrl+Nothing\nshortcut.help_channel=Alt+F1\n");
    // Of the four lines, "quit" is no known shortcut and "Ctrl+Nothing" names no known key. Both
    // are dropped without disturbing the lines around them.
    ASSERT_EQ(s.shortcut_overrides.size(), 2u);
    // The three leading numbers of a KeyCombo are Ctrl, Shift and Alt, in that order.
    EXPECT_EQ(s.shortcut_overrides.at(CtrlShortcut::Logout), (KeyCombo{1, 0, 0, Key::L}));
    EXPECT_EQ(s.shortcut_overrides.at(CtrlShortcut::HelpChannel), (KeyCombo{0, 0, 1, Key::F1}));
}

// Reading is looser than writing: modifiers may come in any order, even after the key, but are
// always written as Ctrl, Shift, Alt.
TEST(KeyComboLabel, ReadsAndWritesTheSharedTextForm) {
    struct Case {
        std::string label;
        std::optional<KeyCombo> combo;
        // Differs from label where reading has normalised it, and is left empty and unchecked
        // where the label is refused.
        std::string written;  // the label combo_label gives back
    };
    // Modifier names need their exact case. In "ctrl+A" the first part is therefore taken as a key
    // name, and the later A decides; in "F1+f1" the later part is unknown, so the whole label is
    // refused. Blanks inside a label are not trimmed, hence "Ctrl+ A" fails.
    const Case cases[] = {
        {"F1", KeyCombo{0, 0, 0, Key::F1}, "F1"},
        {"Ctrl+Shift+Numpad5", KeyCombo{1, 1, 0, Key::Numpad5}, "Ctrl+Shift+Numpad5"},
        {"Alt+1", KeyCombo{0, 0, 1, Key::Digit1}, "Alt+1"},
        {"Alt+Shift+Ctrl+F10", KeyCombo{1, 1, 1, Key::F10}, "Ctrl+Shift+Alt+F10"},
        {"A+Ctrl", KeyCombo{1, 0, 0, Key::A}, "Ctrl+A"},
        {"ctrl+A", KeyCombo{0, 0, 0, Key::A}, "A"},  // not a modifier; the last key part decides
        {"PageDown", KeyCombo{0, 0, 0, Key::PageDown}, "PageDown"},
        {"Ctrl+", std::nullopt, ""},
        {"Ctrl", std::nullopt, ""},
        {"F1+f1", std::nullopt, ""},
        {"Ctrl+ A", std::nullopt, ""},
        {"Unknown", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hotkey_model::combo_from_label(c.label), c.combo) << c.label;
        // Only a label that was read has a combination to write back.
        if (c.combo) {
            EXPECT_EQ(hotkey_model::combo_label(*c.combo), c.written);
        }
    }
    // The writer still needs some text for an unknown key, and "?" is no key name.
    EXPECT_EQ(hotkey_model::combo_label(KeyCombo{0, 0, 0, Key::Unknown}), "?");
}

// The account, the password and the modulus have built-in values that apply while the file does
// not mention them.
TEST(DecodeSettings, DeploymentValuesDefaultToTheBuiltInOnes) {
    const Settings defaults = decode_settings("");
    EXPECT_EQ(defaults.default_account, "1");
    EXPECT_EQ(defaults.default_password.expose(), "qorv");
    EXPECT_EQ(defaults.rsa_modulus, "");
    // Values equal to the built-in ones are not written, so a saved file does not pin them.
    EXPECT_EQ(encode_settings(defaults).find("default_"), std::string::npos);

    const std::string modulus(512, 'a');
    // The password sits in a Secret, so its text has to be asked for with expose().
    const Settings s = decode_settings("default_account=777\ndefault_password=pw\nrsa_modulus=" + modulus + "\n");
    EXPECT_EQ(s.default_account, "777");
    EXPECT_EQ(s.default_password.expose(), "pw");
    EXPECT_EQ(s.rsa_modulus, modulus);
    // Kept as written, whatever it holds: the network thread's start reports a value it cannot use.
    EXPECT_EQ(decode_settings("rsa_modulus=" + std::string(511, 'a')).rsa_modulus, std::string(511, 'a'));
    // Blanks around the value are dropped, as for other keys, but its content and length are not
    // checked.
    EXPECT_EQ(decode_settings("rsa_modulus= xyz ").rsa_modulus, "xyz");
}

// Pins the complete text: key order, number format and the place of the window and shortcut
// blocks. A new setting has to be added here too.
TEST(EncodeSettings, DefaultsInFileOrder) {
    const std::string expected =
        "show_names=1\nshow_health_bars=1\nshow_skulls_shields=1\nshow_text_messages=1\nmagic_effect_opacity=1\n"
        "animated_text_opacity=1\nfps_limit=60\nvsync=1\nshow_timestamps=1\nauto_chase_override=1\nsmart_walk=1\n"
        "wasd_walking=1\nhighlight_under_cursor=1\ndisplay_mana=1\nshow_player_bars=1\ndisplay_health_on_top=0\n"
        "display_text=1\nshow_fps=1\nshow_ping=1\nfullscreen=0\nsmooth=1\nconsole_info_messages=1\n"
        "console_event_messages=1\nconsole_status_messages=1\nprivate_messages_on_screen=1\n"
        "show_levels_in_console=1\nauto_reconnect=1\nhealth_mana_circles=0\ntopbar=0\naction_bars_locked=0\n"
        "left_click_use=0\ncyclopedia_loot_source_market=0\ncrosshair=2\nhd_mode=0\nambient_light_min=0\n"
        "floor_fading_ms=500\ncontainer_panel=8\nextra_big=0\ngraphics_api=0\nextra_big_h=320\n"
        "extra_big_left_h=320\nhotkey_delay_ms=30\nhealth_mana_circle_opacity=100\nhealth_mana_circle_reach=60\n"
        "health_mana_circle_size=10\nhealth_circle_color=0\nmana_circle_color=7\naction_bars_bottom=1\n"
        "action_bars_left=0\naction_bars_right=0\nui_scale=1\n"
        "window.a=-3.5,0.25\nwindow.b=1,2\n"
        "shortcut.logout=Ctrl+L\nshortcut.zoom_out=Ctrl+Shift+Alt+Numpad5\n"
        "panel_bestiary_tracker=0\npanel_skills=1\npanel_vip=1\npanel_minimap=1\npanel_equipment=1\n"
        "panel_loot=1\npanel_vitals=1\npanel_chat=1\npanel_battle=1\npanel_party=1\npanel_containers=1\n"
        "panel_action_bar=1\n";
    Settings s;
    // Given as b then a, but written a then b: windows come out in order of name. The shortcuts
    // below are also given in the reverse of their written order.
    s.window_positions = {{"b", {1, 2}}, {"a", {-3.5f, 0.25f}}};
    s.shortcut_overrides = {{CtrlShortcut::ZoomOut, {1, 1, 1, Key::Numpad5}}, {CtrlShortcut::Logout, {1, 0, 0, Key::L}}};
    EXPECT_EQ(encode_settings(s), expected);
}

// Moves many fields off their defaults, often to the edge of their range, so that a key missing
// from either the writer or the reader breaks the final comparison.
TEST(EncodeSettings, RoundTripsEveryValueInsideItsClamps) {
    Settings s;
    s.show_names = false;
    s.show_text_messages = false;
    s.magic_effect_opacity = 0.1f;
    // Needs all seven digits: a writer that rounded to six would read back as a different float.
    s.animated_text_opacity = 0.3333333f;
    // Must be 30 or more, since a lower limit would be raised on reading and the comparison would
    // fail.
    s.fps_limit = 144;
    s.vsync = false;
    s.display_health_on_top = true;
    s.fullscreen = true;
    s.auto_reconnect = false;
    s.health_mana_circles = true;
    s.topbar = true;
    s.cyclopedia_loot_source_market = true;
    s.crosshair = 3;
    s.hd_mode = 2;
    s.floor_fading_ms = 1999;
    s.container_panel = 1;
    s.extra_big = 3;
    s.graphics_api = 3;
    s.extra_big_h = 120;
    s.extra_big_left_h = 1400;
    s.hotkey_delay_ms = 5;
    s.health_mana_circle_opacity = 10;
    s.health_mana_circle_reach = 0;
    s.health_mana_circle_size = 20;
    s.health_circle_color = 8;
    s.mana_circle_color = 1;
    s.action_bars_bottom = 3;
    s.action_bars_left = 2;
    s.action_bars_right = 1;
    s.ui_scale = 0;
    // Extremes for the float writer: a very small value and one just below the largest finite
    // float. Both must come back exactly and still count as finite, or the window would be
    // dropped.
    s.window_positions = {{"options", {12.75f, -40}}, {"skills", {1e-7f, 3.4e38f}}};
    s.shortcut_overrides = {{CtrlShortcut::FullMap, {0, 1, 0, Key::Minus}}};
    // panels.containers is left alone on purpose, because that panel reads back as on whatever the
    // file says.
    s.panels.bestiary_tracker = true;
    s.panels.chat = false;
    s.panels.action_bar = false;
    s.default_account = "42";
    s.default_password = kemu::base::Secret("secret");
    s.rsa_modulus = std::string(512, 'F');
    // Compares whole Settings objects, so a field left out of the list above is still checked at
    // its default.
    EXPECT_EQ(decode_settings(encode_settings(s)), s);
    EXPECT_EQ(decode_settings(encode_settings(Settings{})), Settings{});
}

// Covers the bare number helpers, which know nothing of a setting's range: they either return the
// number or refuse the text.
TEST(ValueText, FloatsAndUnsignedNumbers) {
    struct FormatCase {
        float value;
        std::string text;
    };
    // The writer gives the shortest text that reads back as the same float: 0.1 and not
    // 0.100000001. It uses no exponent for 1e10.
    const FormatCase formats[] = {{1.0f, "1"}, {0.25f, "0.25"}, {-3.5f, "-3.5"}, {0.1f, "0.1"}, {140.0f, "140"},
                                  {1e10f, "10000000000"}};
    for (const auto& c : formats) EXPECT_EQ(format_f32(c.value), c.text);

    struct ParseCase {
        std::string text;
        std::optional<float> value;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Infinity is a valid result here, and it is up to the caller to refuse or clamp it. A number
    // too large for a float, 1e39, becomes infinity, and one too small, 1e-50, becomes 0. The
    // whole text must be used up, so a trailing blank or a decimal comma is refused; callers have
    // to trim first.
    const ParseCase parses[] = {{"+1.5", 1.5f}, {"-2", -2.0f},   {".5", 0.5f},    {"1.", 1.0f},  {"1e3", 1000.0f},
                                {"inf", inf},   {"-Infinity", -inf}, {"1e39", inf}, {"1e-50", 0.0f},
                                {"", {}},       {"+", {}},       {"+-1", {}},     {"0x10", {}},  {"1,5", {}},
                                {"1 ", {}},     {"abc", {}}};
    for (const auto& c : parses) EXPECT_EQ(parse_f32(c.text), c.value) << c.text;

    EXPECT_EQ(parse_unsigned("+7"), 7u);
    // The second argument is the largest value accepted. One above it is refused, not clamped,
    // which lets a caller tell an overflow from a real maximum.
    EXPECT_EQ(parse_unsigned("4294967295", UINT32_MAX), 4294967295u);
    EXPECT_EQ(parse_unsigned("4294967296", UINT32_MAX), std::nullopt);
    // Without a second argument the full 64-bit range is accepted.
    EXPECT_EQ(parse_unsigned("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(parse_unsigned("++1"), std::nullopt);
    // A minus sign is refused even where the value would be zero, while a single plus sign is
    // allowed.
    EXPECT_EQ(parse_unsigned("-0"), std::nullopt);
}

}  // namespace
}  // namespace vandel::settings
