// The loot panel's pouches: protection marks, the title count, the hit rectangles with their gaps, what an
// unassigned pouch shows, and the tooltips.

#include <gtest/gtest.h>

#include "client/app/panels/loot_panel.hpp"
#include "game/game_state.hpp"

namespace {


std::optional<std::string_view> names(std::uint16_t id) {
    if (id == 2872) return "pouch";
    return std::nullopt;
}

TEST(LootPouches, MarksAndTitleCount) {
    kemu::game::GameState game;
    game.player_id = 5;
    EXPECT_EQ(vandel::app::panels::title_count(game), "");  // no general report
    struct Case {
        kemu::game::PouchProtection general;
        std::string_view title;
    };
    // The flag outranks the number: {7, true} reads "Protected" with no count. A count of 1 takes
    // the singular, and 0 without the flag shows nothing.
    const Case cases[] = {
        {{0, false}, ""},
        {{1, false}, "Protected: 1 death"},
        {{2, false}, "Protected: 2 deaths"},
        {{7, true}, "Protected"},
    };
    for (const auto& c : cases) {
        game.pouch_protection = c.general;
        EXPECT_EQ(vandel::app::panels::title_count(game), c.title);
    }
    EXPECT_EQ(vandel::app::panels::pouch_mark(game, 0), std::nullopt);
    // The general protection is still {7, true} from the last row, so the empty title checked
    // below comes from these slot marks alone.
    game.pouch_protection_slots[1] = {3, false};
    game.pouch_protection_slots[4] = {0, true};
    EXPECT_EQ(vandel::app::panels::pouch_mark(game, 1), "3");
    EXPECT_EQ(vandel::app::panels::pouch_mark(game, 4), "P");
    EXPECT_EQ(vandel::app::panels::pouch_mark(game, 5), std::nullopt);
    // Any marked pouch empties the title.
    EXPECT_EQ(vandel::app::panels::title_count(game), "");
    // With the marks gone and the general protection still set, only the missing player keeps the
    // title empty.
    game.player_id = 0;
    game.pouch_protection_slots = {};
    EXPECT_EQ(vandel::app::panels::title_count(game), "");
}

TEST(LootPouches, HitRectanglesIncludeTheirEdgesAndLeaveGaps) {
    const kemu::graphics::Rect frame{100, 10, 190, 80};
    struct Case {
        float x, y;
        std::uint8_t category;
    };
    // The first pouch starts 3 px in and 22 px down from the frame, at (103, 32), and its far
    // corner (137, 66) still counts. Pouches repeat every 36 px, so x 138 is a gap and 139 begins
    // the next; the fifth runs from 247 to 281.
    const Case cases[] = {
        {103, 32, 0}, {137, 66, 0}, {138, 40, vandel::app::panels::no_category}, {139, 40, 1},
        {103 + 144 + 34, 40, 4}, {103 + 144 + 35, 40, vandel::app::panels::no_category}, {110, 31.9f, vandel::app::panels::no_category},
        {110, 66.1f, vandel::app::panels::no_category},
    };
    for (const auto& c : cases) EXPECT_EQ(vandel::app::panels::pouch_at(frame, c.x, c.y), c.category) << c.x << "," << c.y;
}

TEST(LootPouches, WhatEachPouchShows) {
    kemu::game::GameState game;
    game.player_id = 5;
    // Unassigned (or unavailable): pictures for 0, 1 and 3; items for 2 and 4.
    const std::uint64_t unassigned[] = {0x200010000, 0x200010001, 0x10000 | 2870, 0x200010003, 0x10000 | 2854};
    // An item reference holds the id in the low 16 bits and a count of 1 above them; a picture has
    // 2 in the bits from 32 up and the category in the low ones.
    for (std::uint8_t i = 0; i < 5; ++i) EXPECT_EQ(vandel::app::panels::pouch_reference(&game, i), unassigned[i]) << int(i);
    EXPECT_EQ(vandel::app::panels::pouch_reference(nullptr, 2), 0x10000u | 2870);
    game.quick_loot = kemu::game::LootContainers{};
    // An assigned container replaces the picture that category 3 showed above.
    game.quick_loot->slots[3] = 2872;
    EXPECT_EQ(vandel::app::panels::pouch_reference(&game, 3), 0x10000u | 2872);
}

TEST(LootPouches, Tooltips) {
    kemu::game::GameState game;
    game.player_id = 5;
    EXPECT_EQ(vandel::app::panels::pouch_tooltip(game, 0, names), "Quick loot is unavailable on this server");
    game.quick_loot = kemu::game::LootContainers{};
    game.quick_loot->slots[3] = 2872;
    // An id the lookup does not know: the tooltip falls back to the category's own text, just as
    // for slot 2, which was never assigned.
    game.quick_loot->slots[1] = 9999;
    EXPECT_EQ(vandel::app::panels::pouch_tooltip(game, 3, names), "Gold loot\npouch\nRight-click to open");
    EXPECT_EQ(vandel::app::panels::pouch_tooltip(game, 1, names), "Potions Pouch\nRight-click to open");
    EXPECT_EQ(vandel::app::panels::pouch_tooltip(game, 2, names), "Creature Products Pouch\nRight-click to open");
}

}  // namespace
