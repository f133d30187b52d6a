// The Options window's rows as pure functions of the settings: where each page's rows go, the slider maps
// (the logarithmic frame-rate scale among them), the value texts and the choice rules.

#include <gtest/gtest.h>

#include <vector>

#include "client/app/options/setting_rows.hpp"

namespace vandel::app::options {
namespace {

using vandel::settings::Settings;

// Turning the circles on adds five slider rows in the middle of the page, 18 rows against 13, and
// shifts the rows below them. The switch itself stands above the sliders, at index 7, so its place
// is the same in both states.
TEST(OptionsRows, GeneralPageStepsTwentyAndHidesTheCircleSlidersWhileCirclesAreOff) {
    const auto on = place_rows(0, true);
    ASSERT_EQ(on.size(), 18u);
    for (std::size_t i = 0; i < on.size(); ++i) EXPECT_EQ(on[i].y, 32.0f + 20.0f * static_cast<float>(i)) << i;
    // Slider kinds 6 to 10 follow "Show health and mana circle", indented.
    for (std::size_t i = 8; i <= 12; ++i) {
        EXPECT_EQ(on[i].row.kind, RowKind::Slider);
        EXPECT_EQ(on[i].indent, 18.0f);
    }
    // Indentation marks the rows that depend on the circle switch, not sliders as such, so this
    // slider stays at the left edge.
    EXPECT_EQ(on[5].indent, 0.0f);  // the hotkey delay

    const auto off = place_rows(0, false);
    ASSERT_EQ(off.size(), 13u);
    // The bottom action bars' row moves up to where the first circle slider was.
    EXPECT_EQ(off[8].row, (Row{RowKind::Choice, 2}));
    EXPECT_EQ(off[8].y, 32.0f + 20.0f * 8);
}

// The note breaks the plain 32 + 20 x index rule: row 9 stands at 232 instead of 212. Positions
// after the engine row must therefore come from the placed y, not from the index.
TEST(OptionsRows, TheEngineRowTakesAnExtraLineForItsNote) {
    const auto rows = place_rows(1, false);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[8].row, (Row{RowKind::Choice, kChoiceEngine}));
    EXPECT_EQ(rows[8].y, 32.0f + 20.0f * 8);
    EXPECT_EQ(rows[9].y, 32.0f + 20.0f * 10);  // magic effect opacity, after the note
    EXPECT_TRUE(place_rows(4, true).empty());
    EXPECT_TRUE(place_rows(5, true).empty());
}

// On a logarithmic scale equal steps multiply the limit equally. 30 sits at 0 and 60 at 221, so
// another 221 positions double it again, and 969 gives 30 x 2^(969/221), about 627, the highest
// limit the slider can set.
TEST(OptionsRows, FrameRateScaleIsLogarithmicWithItsLastThirtyPositionsUnlimited) {
    struct Case {
        std::optional<std::uint32_t> limit;
        std::int32_t position;
    };
    // Limits off the scale clamp to its finite part: 10 shows at 0, and 5000 at 969 rather than
    // among the unlimited positions from 970 up.
    for (const Case& c : std::vector<Case>{{10, 0}, {30, 0}, {60, 221}, {627, 969}, {5000, 969}, {std::nullopt, 1000}}) {
        EXPECT_EQ(fps_position(c.limit), c.position) << (c.limit ? *c.limit : 0);
    }
    Settings s;
    for (const std::int32_t position : {970, 985, 1000}) {
        apply(SliderRow::Fps, s, track_t(SliderRow::Fps, position));
        EXPECT_FALSE(s.fps_limit) << position;
        EXPECT_EQ(value_text(SliderRow::Fps, s), "Unlimited");
    }
    apply(SliderRow::Fps, s, track_t(SliderRow::Fps, 969));
    EXPECT_EQ(s.fps_limit, 627u);
    apply(SliderRow::Fps, s, track_t(SliderRow::Fps, 0));
    EXPECT_EQ(s.fps_limit, 30u);
    s.fps_limit = 10;
    // The knob clamps but the text does not: a stored 10 stands at position 0, where a drag would
    // store 30, and still reads "10".
    EXPECT_EQ(slider_position(SliderRow::Fps, s), 0);
    EXPECT_EQ(value_text(SliderRow::Fps, s), "10");
}

TEST(OptionsRows, SlidersStoreTheirUnitsAndShowTheirTexts) {
    struct Case {
        SliderRow kind;
        std::int32_t position;
        std::string text;
    };
    // Positions are steps, not always units: circle opacity 4 is 40%, and the size slider reads
    // 10% at 0 but 100% at 10. Panel numbers run through the left side first, so 5 is the first on
    // the right.
    const std::vector<Case> cases = {
        {SliderRow::MagicOpacity, 37, "37%"},
        {SliderRow::HotkeyDelay, 5, "5 ms"},
        {SliderRow::HotkeyDelay, 49, "49 ms"},
        {SliderRow::ContainerPanel, 3, "3rd left"},
        {SliderRow::ContainerPanel, 5, "1st right"},
        {SliderRow::FloorFading, 1500, "1500 ms"},
        {SliderRow::CircleOpacity, 4, "40%"},
        {SliderRow::CircleDistance, 0, "0%"},
        {SliderRow::CircleSize, 0, "10%"},
        {SliderRow::CircleSize, 10, "100%"},
        {SliderRow::CircleSize, 20, "200%"},
        {SliderRow::HealthCircleColour, 0, "By health"},
        {SliderRow::HealthCircleColour, 4, "Red"},
        {SliderRow::ManaCircleColour, 8, "Purple"},
    };
    // Fresh settings keep the cases independent. The position read back must equal the one
    // applied, or the knob would jump after a drag.
    for (const auto& c : cases) {
        Settings s;
        apply(c.kind, s, track_t(c.kind, c.position));
        EXPECT_EQ(value_text(c.kind, s), c.text) << int(c.kind) << " at " << c.position;
        EXPECT_EQ(slider_position(c.kind, s), c.position) << int(c.kind);
    }
    Settings s;
    apply(SliderRow::CircleOpacity, s, track_t(SliderRow::CircleOpacity, 7));
    EXPECT_EQ(s.health_mana_circle_opacity, 70);
    // Positions past either end clamp.
    apply(SliderRow::HotkeyDelay, s, track_t(SliderRow::HotkeyDelay, 400));
    EXPECT_EQ(s.hotkey_delay_ms, 50);
}

TEST(OptionsRows, StoredValuesOutOfRangeShowClamped) {
    Settings s;
    s.hotkey_delay_ms = 900;
    s.container_panel = 0;
    s.health_mana_circle_reach = 250;
    s.mana_circle_color = 0;
    s.magic_effect_opacity = 3.0f;
    EXPECT_EQ(slider_position(SliderRow::HotkeyDelay, s), 50);
    EXPECT_EQ(slider_position(SliderRow::ContainerPanel, s), 1);
    EXPECT_EQ(value_text(SliderRow::ContainerPanel, s), "1st left");
    EXPECT_EQ(slider_position(SliderRow::CircleDistance, s), 10);
    // For the health circle 0 is a real choice, "By health"; the mana circle has no such entry, so
    // its lowest position is 1.
    EXPECT_EQ(slider_position(SliderRow::ManaCircleColour, s), 1);
    EXPECT_EQ(value_text(SliderRow::ManaCircleColour, s), "Blue");
    EXPECT_EQ(slider_position(SliderRow::MagicOpacity, s), 100);
}

// Option i stands for i + 1 bars. With 2 shown, option 1 asks for 2 again and drops the count to
// 1, while option 2 raises it to 3. With 1 shown, option 0 leads to no bars.
TEST(OptionsRows, BarCountsTakeTheChosenNumberOrOneLessWhenItIsAlreadyShown) {
    struct Case {
        std::uint8_t count;
        std::uint64_t option;
        std::uint8_t after;
    };
    for (const Case& c : std::vector<Case>{{2, 1, 1}, {2, 2, 3}, {1, 0, 0}, {1, 2, 3}, {0, 0, 1}, {3, 2, 2}}) {
        Settings s;
        s.action_bars_bottom = c.count;
        EXPECT_TRUE(choose_option(2, c.option, s));
        EXPECT_EQ(s.action_bars_bottom, c.after) << int(c.count) << " option " << c.option;
        // The boxes fill from the first up to the count: 3 bars tick all three, 0 bars none.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(choice_checked(2, i, s), i < c.after);
    }
    Settings s;
    EXPECT_FALSE(choose_option(2, 3, s));
    EXPECT_EQ(s.action_bars_bottom, 1);
}

// Option index and stored number differ: OpenGL is option 2 but stored as 3, DirectX 12 is option
// 3 but stored as 2.
TEST(OptionsRows, EngineListsOnlyTheBackEndsThisBuildHas) {
    // Auto, Vulkan and OpenGL; Direct3D 12 is not there on this platform.
    EXPECT_EQ(shown_options(kChoiceEngine), (std::vector<std::size_t>{0, 1, 2}));
    Settings s;
    EXPECT_TRUE(choose_option(kChoiceEngine, 2, s));
    EXPECT_EQ(s.graphics_api, 3);  // OpenGL
    EXPECT_TRUE(choice_checked(kChoiceEngine, 2, s));
    EXPECT_TRUE(choose_option(kChoiceEngine, 1, s));
    EXPECT_EQ(s.graphics_api, 1);  // Vulkan
    EXPECT_TRUE(choice_checked(kChoiceEngine, 1, s));
    // DirectX 12 changes nothing; a stored one runs, and shows, as Auto.
    EXPECT_FALSE(choose_option(kChoiceEngine, 3, s));
    EXPECT_EQ(s.graphics_api, 1);
    s.graphics_api = 2;
    EXPECT_TRUE(choice_checked(kChoiceEngine, 0, s));
    // Auto already shows as checked here, yet choosing it still matters: it replaces the stored 2
    // with 0.
    EXPECT_TRUE(choose_option(kChoiceEngine, 0, s));
    EXPECT_EQ(s.graphics_api, 0);
}

TEST(OptionsRows, ChoiceRulesAndTheirCheckedBoxes) {
    Settings s;
    s.extra_big = 0xF4;  // stray high bits go with the first toggle
    // 0xF4 has its two low bits clear, so keeping those two and flipping bit 0 gives 1; option 1
    // then flips bit 1, making 3.
    EXPECT_TRUE(choose_option(kChoiceBigSlot, 0, s));
    EXPECT_EQ(s.extra_big, 1);
    EXPECT_TRUE(choose_option(kChoiceBigSlot, 1, s));
    EXPECT_EQ(s.extra_big, 3);
    EXPECT_TRUE(choice_checked(kChoiceBigSlot, 0, s) && choice_checked(kChoiceBigSlot, 1, s));

    s.crosshair = 0;
    EXPECT_TRUE(choice_checked(6, 0, s));  // 0 reads as "None"
    // The crosshair stores the option plus one, which leaves 0 free to read as "None"; the HD mode
    // below stores the option itself.
    EXPECT_TRUE(choose_option(6, 2, s));
    EXPECT_EQ(s.crosshair, 3);
    s.ui_scale = 9;
    EXPECT_TRUE(choice_checked(5, 2, s));
    EXPECT_TRUE(choose_option(7, 1, s));
    EXPECT_EQ(s.hd_mode, 1);
}

TEST(OptionsRows, CheckRowsReadTheirFlagOrTheLiveState) {
    Settings s;
    s.show_names = false;
    const LiveChecks live{false, 2, 1};
    EXPECT_FALSE(setting_checked(0, s, live));
    EXPECT_FALSE(setting_checked(kRowChatPanel, s, live));
    EXPECT_TRUE(setting_checked(kRowExtraLeft, s, live));
    EXPECT_FALSE(setting_checked(kRowExtraRight, s, live));
    EXPECT_TRUE(setting_checked(kRowVsync, s, live));
    // This id is one past the last row and reads as unticked.
    EXPECT_FALSE(setting_checked(kSettingRows, s, live));
    // Ids must run from 0 without gaps and match the row they look up. Rows 2 to 4 have no flag in
    // the settings, so a row inserted before them moves this range.
    for (std::uint8_t id = 0; id < kSettingRows; ++id) {
        ASSERT_NE(setting_row(id), nullptr);
        EXPECT_EQ(setting_row(id)->id, id);
        EXPECT_EQ(setting_row(id)->flag == nullptr, id >= 2 && id <= 4) << int(id);
    }
}

}  // namespace
}  // namespace vandel::app::options
