// The outfit dialog's model: built from the server's window (with "Current" entries for what the lists
// lack), rebuilt keeping the player's place, the search, the page scrolling, the messages and the look that
// Apply sends; the preset record's codec; the preview's phase and floor shift.

#include <gtest/gtest.h>

#include "client/app/outfit/outfit_dialog.hpp"
#include "client/app/outfit/outfit_msg.hpp"
#include "client/app/outfit/outfit_painter.hpp"
#include "client/app/outfit/presets.hpp"

namespace {

using kemu::game::OutfitWindow;
using vandel::app::outfit::ChosenLook;
using vandel::app::outfit::OutfitDialogState;
using vandel::app::outfit::OutfitMsg;
using vandel::app::outfit::OutfitPreset;
using Kind = OutfitMsg::Kind;

const kemu::base::SteadyTime t0{};

// Citizen (no addons), hunter (both addons), mage (first addon); mounts 501, 502; no extras.
OutfitWindow window(std::uint16_t look, std::uint8_t addons = 0, std::uint16_t mount = 0) {
    OutfitWindow w;
    w.current.look_type = look;
    w.current.head = 10;
    w.current.body = 20;
    w.current.legs = 30;
    w.current.feet = 40;
    w.current.addons = addons;
    w.current.extra_looks[0] = mount;
    w.outfits = {{1, "Citizen", 0}, {2, "Hunter", 3}, {3, "Mage", 1}};
    w.lists[0] = {{501, "Horse"}, {502, "Bear"}};
    return w;
}

TEST(OutfitDialog, FromWindowSelectsTheCurrentLookAndFrontsWhatTheListsLack) {
    {
        const auto d = OutfitDialogState::from_window(window(2, 3, 502), t0);
        EXPECT_EQ(d.selected_outfit, 1u);
        EXPECT_EQ(d.outfits.size(), 3u);
        EXPECT_EQ(d.mount_choice, 2u);
        EXPECT_TRUE(d.mounted);
        EXPECT_EQ(d.colours, (std::array<std::uint8_t, 4>{10, 20, 30, 40}));
        EXPECT_EQ(d.facing, 2);
        EXPECT_EQ(d.chosen_look().mount, 502);
    }
    {
        // A look, a mount, an extra and a name nobody offers: each a "Current" entry in front, sent back as is.
        auto w = window(77, 2, 900);
        w.current.extra_looks[1] = 12;
        w.current.look_text = "Sir";
        w.lists[3] = {{4, "Knight"}};
        const auto d = OutfitDialogState::from_window(w, t0);
        ASSERT_EQ(d.outfits.size(), 4u);
        EXPECT_EQ(d.outfits[0], (kemu::game::OutfitChoice{77, "Current", 2}));
        EXPECT_EQ(d.selected_outfit, 0u);
        EXPECT_EQ(d.mounts.front(), (kemu::game::OutfitListEntry{900, "Current"}));
        EXPECT_EQ(d.extra_names.front(), (kemu::game::OutfitListEntry{0, "Sir"}));
        EXPECT_EQ(d.chosen_look(), (ChosenLook{77, {10, 20, 30, 40}, 2, 900, 12, 0, "Sir"}));
    }
    {
        // Without a mount nothing mounted is sent, whatever the list holds.
        const auto d = OutfitDialogState::from_window(window(1), t0);
        EXPECT_FALSE(d.mounted);
        EXPECT_EQ(d.mount_choice, 0u);
        EXPECT_EQ(d.chosen_look().mount, 0);
    }
}

TEST(OutfitDialog, ApplySendsOnlyTheAddonsTheChosenOutfitOffers) {
    struct Case {
        std::size_t selected;
        std::uint8_t addons;
        std::uint16_t look;
        std::uint8_t sent_addons;
    };
    const Case cases[] = {
        {1, 3, 2, 3},   // hunter offers both
        {2, 3, 3, 1},   // mage only the first
        {0, 3, 1, 0},   // citizen none
        {9, 3, 2, 0},   // out of range: the current look, no addons
    };
    for (const auto& c : cases) {
        auto d = OutfitDialogState::from_window(window(2), t0);
        d.selected_outfit = c.selected;
        d.addons = c.addons;
        const auto look = d.chosen_look();
        EXPECT_EQ(look.look_type, c.look) << c.selected;
        EXPECT_EQ(look.addons, c.sent_addons) << c.selected;
    }
}

TEST(OutfitDialog, RebuildKeepsThePlayersPlaceAndTakesTheChoiceFromTheNewWindow) {
    auto d = OutfitDialogState::from_window(window(2), t0);
    d.presets_page = true;
    d.selected_preset = 1;
    d.rename = "Tow";
    d.facing = 1;
    d.search = "mag";
    d.colours = {1, 1, 1, 1};
    d.region = 3;
    d.presets = {OutfitPreset{"a", 1, 0, 0, 0, 0, 0}};
    d.rebuild(window(3), t0 + std::chrono::seconds(5));
    EXPECT_TRUE(d.presets_page);
    EXPECT_EQ(d.selected_preset, 1u);
    EXPECT_EQ(d.rename, "Tow");
    EXPECT_EQ(d.facing, 1);
    EXPECT_EQ(d.presets.size(), 1u);
    EXPECT_EQ(d.opened, t0) << "the preview's clock runs on";
    EXPECT_EQ(d.search, "");
    EXPECT_EQ(d.colours, (std::array<std::uint8_t, 4>{10, 20, 30, 40}));
    EXPECT_EQ(d.region, 0);
    EXPECT_EQ(d.selected_outfit, 2u);
}

TEST(OutfitDialog, SearchIgnoresCaseAndSurroundingSpaceAndTheOutfitPageScrollsWithinItsRows) {
    auto w = window(1);
    w.outfits = {{1, "Orc Warrior", 0}, {2, "Hunter", 0}, {3, "orcish Mage", 0}, {4, "Troll", 0}, {5, "Sorcerer", 0}};
    auto d = OutfitDialogState::from_window(w, t0);
    const struct {
        std::string search;
        std::vector<std::size_t> shown;
    } searches[] = {{"  ORC ", {0, 2, 4}}, {"   ", {0, 1, 2, 3, 4}}, {"xyz", {}}, {"", {0, 1, 2, 3, 4}}};
    for (const auto& s : searches) {
        d.search = s.search;
        EXPECT_EQ(d.visible_outfits(), s.shown) << '"' << s.search << '"';
    }
    // Five outfits are three rows: one row of scrolling at most; four or fewer never scroll.
    d.search.clear();
    for (int i = 0; i < 4; ++i) d.scroll_list(true);
    EXPECT_EQ(d.outfit_scroll, 1u);
    EXPECT_EQ(vandel::app::outfit::outfit_key(d).shown, (std::vector<std::size_t>{2, 3, 4}));
    d.scroll_list(false);
    d.scroll_list(false);
    EXPECT_EQ(d.outfit_scroll, 0u);
    d.search = "o";  // four matches
    d.scroll_list(true);
    EXPECT_EQ(d.outfit_scroll, 0u);
}

TEST(OutfitDialog, MessagesChangeOnlyWhatTheyName) {
    struct Case {
        OutfitMsg msg;
        std::uint8_t facing, addons, region;
        std::array<std::uint8_t, 4> colours;
        std::size_t selected;
    };
    const std::array<std::uint8_t, 4> start{10, 20, 30, 40};
    const Case cases[] = {
        {{Kind::RotatePreview, 1}, 3, 0, 0, start, 1},
        {{Kind::RotatePreview, 255}, 1, 0, 0, start, 1},
        {{Kind::ToggleAddon, 2}, 2, 2, 0, start, 1},
        {{Kind::SelectColourRegion, 9}, 2, 0, 3, start, 1},
        {{Kind::PickColour, 132}, 2, 0, 0, {132, 20, 30, 40}, 1},
        {{Kind::PickColour, 133}, 2, 0, 0, start, 1},  // past the palette: nothing
        {{Kind::SelectOutfit, 0, 2}, 2, 0, 0, start, 2},
        {{Kind::SelectOutfit, 0, 3}, 2, 0, 0, start, 1},  // past the list: nothing
    };
    for (const auto& c : cases) {
        auto d = OutfitDialogState::from_window(window(2), t0);
        EXPECT_TRUE(d.apply(c.msg));
        EXPECT_EQ(d.facing, c.facing) << int(c.msg.kind);
        EXPECT_EQ(d.addons, c.addons) << int(c.msg.kind);
        EXPECT_EQ(d.region, c.region) << int(c.msg.kind);
        EXPECT_EQ(d.colours, c.colours) << int(c.msg.kind);
        EXPECT_EQ(d.selected_outfit, c.selected) << int(c.msg.kind);
    }
    // North turned left once more is west; the body colour goes to the body.
    auto d = OutfitDialogState::from_window(window(2), t0);
    d.facing = 0;
    d.apply({Kind::RotatePreview, 255});
    EXPECT_EQ(d.facing, 3);
    d.apply({Kind::SelectColourRegion, 1});
    d.apply({Kind::PickColour, 7});
    EXPECT_EQ(d.colours[1], 7);
}

TEST(OutfitPresets, RecordLinesAreReadStrictlyAndWrittenOnOneLineEach) {
    const struct {
        std::string line;
        std::optional<OutfitPreset> preset;
    } cases[] = {
        {"130 0 79 95 114 3 Town look", OutfitPreset{"Town look", 130, 0, 79, 95, 114, 3}},
        {"100 0 0 0 0 0", std::nullopt},
        {"100 0 0 0 0 0 ", OutfitPreset{"", 100, 0, 0, 0, 0, 0}},
        {"100  0 0 0 0 0 x", std::nullopt},
        {"+100 0 0 0 0 0 x", OutfitPreset{"x", 100, 0, 0, 0, 0, 0}},
        {"100 0 0 0 0 256 x", std::nullopt},
        {"65536 0 0 0 0 0 x", std::nullopt},
        {"-1 0 0 0 0 0 x", std::nullopt},
        {"+ 0 0 0 0 0 x", std::nullopt},
        {"1 2 3 4 5 6 a  b ", OutfitPreset{"a  b ", 1, 2, 3, 4, 5, 6}},
        {"7 1 1 1 1 1 crlf\r", OutfitPreset{"crlf", 7, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto parsed = vandel::app::outfit::parse_outfit_presets(c.line);
        if (!c.preset) {
            EXPECT_TRUE(parsed.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(parsed.size(), 1u) << c.line;
        EXPECT_EQ(parsed[0], *c.preset) << c.line;
    }
    // Good lines keep their order around bad ones; a tab in a name is written as a space.
    const auto list = vandel::app::outfit::parse_outfit_presets("1 0 0 0 0 0 a\nbad\n2 0 0 0 0 0 b");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].name, "b");
    const std::vector<OutfitPreset> saved{{"Town look", 130, 0, 79, 95, 114, 3}, {"tab\there\xC2\x85", 1, 2, 3, 4, 5, 6}};
    const auto blob = vandel::app::outfit::outfit_presets_blob(saved);
    EXPECT_EQ(blob, "130 0 79 95 114 3 Town look\n1 2 3 4 5 6 tab here \n");
    EXPECT_EQ(vandel::app::outfit::parse_outfit_presets(blob)[0], saved[0]);
    EXPECT_EQ(vandel::app::outfit::outfit_presets_blob({}), "");
}

TEST(OutfitPainter, PreviewWalksThroughItsWalkingPhasesAndTheFloorMovesAQuarterTileEvery50Ms) {
    using vandel::app::outfit::floor_shift;
    using vandel::app::outfit::preview_phase;
    EXPECT_EQ(preview_phase(false, 3, 1000), 0u);
    EXPECT_EQ(preview_phase(true, 1, 1000), 0u);
    const std::pair<std::int64_t, std::uint32_t> phases[] = {{0, 1}, {149, 1}, {150, 2}, {299, 2}, {300, 1}};
    for (const auto& [t, phase] : phases) EXPECT_EQ(preview_phase(true, 3, t), phase) << t;
    // East: the floor moves left, 8 px a step of a 32 px tile, wrapping after four steps.
    const std::pair<std::int64_t, float> east[] = {{0, 0}, {49, 0}, {50, 24}, {100, 16}, {150, 8}, {200, 0}};
    for (const auto& [t, x] : east) EXPECT_EQ(floor_shift(true, 1, 32, t), (std::pair<float, float>{x, 0})) << t;
    EXPECT_EQ(floor_shift(true, 0, 32, 50), (std::pair<float, float>{0, 8}));
    EXPECT_EQ(floor_shift(false, 1, 32, 50), (std::pair<float, float>{0, 0}));
}

}  // namespace
