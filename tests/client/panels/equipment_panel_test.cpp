// The equipment panel's geometry and faces: the slot under a point (edges in, gaps out), the store
// buttons' width, the combat buttons' lit states, letter faces and tooltips, and the vitals texts.

#include <gtest/gtest.h>

#include "client/app/panels/equipment_panel.hpp"
#include "client/app/panels/vitals_panel.hpp"
#include "game/game_state.hpp"

namespace {

using kemu::graphics::Rect;

TEST(EquipmentSlots, ThePointOnACellOrItsEdgeHitsItAndTheGapHitsNothing) {
    const Rect frame{100, 50, 176, 220};
    // The grid starts at (108, 72); cells are 34 px with 2 px gaps.
    struct Case {
        float x, y;
        std::optional<std::uint8_t> slot;
    };
    const Case cases[] = {
        {108, 72, 2},             // the necklace's corner
        {108 + 34, 72 + 34, 2},   // its far corner
        {108 + 35, 80, std::nullopt},  // the gap after it
        {108 + 36, 80, 1},        // the head
        {108 + 72, 72 + 36, 6},   // the left hand
        {108 + 36, 72 + 108, 8},  // the feet
        {108, 72 + 108, std::nullopt},  // beside the feet: the soul cell
        {108 + 72 + 34, 72 + 72 + 34, 10},  // the ammo's far corner
        {107.5f, 72, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(vandel::app::panels::slot_at(frame, c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST(EquipmentSlots, EveryCellAnswersItsOwnSlotNumber) {
    const Rect frame{0, 0, 176, 220};
    for (const auto& cell : vandel::app::panels::slot_grid) {
        EXPECT_EQ(vandel::app::panels::slot_at(frame, 8 + 36.0f * cell.column + 17, 22 + 36.0f * cell.row + 17), cell.slot) << cell.name;
    }
}

TEST(EquipmentSlots, ReferencesPackIdCountAndTorch) {
    EXPECT_EQ(vandel::app::panels::slot_reference(2921, 3, false), 0x030B69u);
    EXPECT_EQ(vandel::app::panels::slot_reference(2921, 1, true), 0x1'0001'0B69ull);
}

TEST(EquipmentButtons, StoreButtonsShareTheWidthWithAGap) {
    EXPECT_EQ(vandel::app::panels::store_button_width(176), 78);
    EXPECT_EQ(vandel::app::panels::store_button_width(177), 78);
    EXPECT_EQ(vandel::app::panels::store_button_width(180), 80);
}

TEST(CombatButtons, LitStateLettersAndTooltipsFollowTheModes) {
    struct Case {
        std::size_t index;
        std::uint8_t fight, chase, secure;
        bool lit;
        std::string_view letters, tooltip;
    };
    const Case cases[] = {
        {0, 1, 0, 1, true, "Ft", "Offensive fighting"},
        {0, 2, 0, 1, false, "Ft", "Offensive fighting"},
        {1, 2, 0, 1, true, "Bl", "Balanced fighting"},
        {2, 3, 0, 1, true, "Df", "Defensive fighting"},
        {3, 2, 1, 1, true, "Fl", "Chase opponent"},
        {3, 2, 0, 1, false, "Fl", "Chase opponent"},
        // The safe button is lit while secure mode is off.
        {4, 2, 0, 1, false, "Pv", "Safe fight: on"},
        {4, 2, 0, 0, true, "Pv", "Safe fight: off"},
    };
    for (const auto& c : cases) {
        const bool lit = vandel::app::panels::combat_active(c.index, c.fight, c.chase, c.secure);
        EXPECT_EQ(lit, c.lit) << c.index;
        const auto face = vandel::app::panels::letter_face(c.index, lit);
        EXPECT_EQ(face.letters, c.letters);
        EXPECT_EQ(face.fill_token, lit ? 54u : 88u);
        EXPECT_EQ(face.text_token, lit ? 74u : 72u);
        EXPECT_EQ(vandel::app::panels::combat_tooltip(c.index, lit).resolve().view(), c.tooltip);
    }
    EXPECT_FALSE(vandel::app::panels::combat_active(5, 1, 1, 0));
}

TEST(Vitals, TextsPairsAndBarTooltips) {
    EXPECT_EQ(vandel::app::panels::vitals_text(1500, 12345), "1,500 / 12,345");
    kemu::game::PlayerStats stats;
    stats.hp = 150;
    stats.max_hp = 100;
    stats.mana = 20;
    stats.max_mana = 0;
    // A current value above its maximum counts as the maximum.
    EXPECT_EQ(vandel::app::panels::vital_pair(&stats, false), std::pair(150u, 150u));
    EXPECT_EQ(vandel::app::panels::vital_fraction(vandel::app::panels::vital_pair(&stats, false)), 1.0f);
    EXPECT_EQ(vandel::app::panels::vital_pair(nullptr, true), std::pair(0u, 0u));
    EXPECT_EQ(vandel::app::panels::vital_fraction({0, 0}), 0.0f);

    const Rect frame{10, 20, 176, 60};
    EXPECT_EQ(vandel::app::panels::vitals_tooltip_at(frame, stats, 18, 42), "Your character health is 150 out of 150.");
    EXPECT_EQ(vandel::app::panels::vitals_tooltip_at(frame, stats, 178.5f, 56), std::nullopt);  // just right of the bars
    EXPECT_EQ(vandel::app::panels::vitals_tooltip_at(frame, stats, 178 - 2, 76), "Your character mana is 20 out of 20.");
    EXPECT_EQ(vandel::app::panels::vitals_tooltip_at(frame, stats, 50, 59), std::nullopt);  // between the bars
}

}  // namespace
