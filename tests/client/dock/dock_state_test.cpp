// The dock in the world on a real window: its column geometry and Big Slots, the frame step keeping the
// columns within the window, fitting and hiding for height, the column buttons and saving.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/app/dock/dock_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/dock/dock_app_support.hpp"
#include "client/dock_model/saved_dock.hpp"
#include "graphics/hud_layout.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::graphics::Rect;
using vandel::testing::read_file;
namespace fs = std::filesystem;

kemu::game::ContainerState state_container(std::uint8_t id, std::size_t items, std::uint16_t slots = 20) {
    kemu::game::ContainerState c;
    c.id = id;
    c.capacity = slots;
    c.items.assign(items, {2853, 1});
    c.total = static_cast<std::uint32_t>(items);
    return c;
}

TEST(DockColumns, ColumnsToTryGoOutwardOnTheSideThenToTheOtherSide) {
    struct Case {
        std::uint64_t left, right, column;
        std::vector<std::size_t> expected;
    };
    for (const auto& c : {Case{2, 2, 1, {0, 2, 3}}, Case{2, 2, 2, {3, 0, 1}}, Case{1, 2, 0, {1, 2}},
                          Case{1, 1, 1, {0}}}) {
        EXPECT_EQ(dock_model::fit_move_order(c.left, c.right, c.column), c.expected) << c.left << c.right << c.column;
    }
}

TEST(DockColumns, ColumnsGoInnermostRightFirstAndTheirPanelsStayShownInTheInnermostLiveColumn) {
    dock_model::Dock d;
    d.left = 2;
    d.right = 2;
    // Columns 0-1 left, 2-3 right.
    const auto item = [](std::uint8_t kind, std::uint64_t column, std::optional<std::pair<float, float>> free = {}) {
        dock_model::DockItem i;
        i.kind = dock_model::DockKind::panel(kind);
        i.column = column;
        i.floating = free;
        return i;
    };
    d.items = {item(1, 0), item(2, 1), item(3, 2), item(4, 3), item(5, 3, std::pair{10.0f, 10.0f})};
    dock_model::displace_last_column(d, true);
    dock_model::displace_last_column(d, false);
    dock_model::displace_last_column(d, false);  // never the side's only column
    EXPECT_EQ(d.left, 1u);
    EXPECT_EQ(d.right, 1u);
    std::vector<std::uint64_t> columns;
    for (const auto& i : d.items) columns.push_back(i.column);
    EXPECT_EQ(columns, (std::vector<std::uint64_t>{0, 0, 1, 1, 1}));
    // Only the docked panels remember the column they wait for; nothing is hidden.
    EXPECT_TRUE(d.hidden.empty());
    EXPECT_EQ(d.displaced, (std::vector<dock_model::HiddenDock>{{dock_model::DockKind::panel(4), 1, false, false},
                                                         {dock_model::DockKind::panel(2), 1, true, false}}));
}

using DockState = vandel::testing::DockApp;

TEST_F(DockState, TheStartingDockFramesTheMapWithTheInitialPanels) {
    start();
    const auto [rects, tops] = app->canonical_cols();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].w, 184);
    EXPECT_EQ(tops[0], rects[0].y);
    // Skills above the VIP list on the left; vitals, map view, equipment, loot, battle on the right.
    dock().dock_frame_step();
    const auto frame = [&](std::uint64_t n) { return app->dock_item_frame(dock_model::DockKind::panel(n)); };
    ASSERT_TRUE(frame(dock_model::skills_panel) && frame(dock_model::vip_panel));
    EXPECT_EQ(frame(dock_model::skills_panel)->frame.x, rects[0].x);
    EXPECT_EQ(frame(dock_model::vip_panel)->frame.y, frame(dock_model::skills_panel)->frame.y + 307 + 8);
    ASSERT_TRUE(frame(dock_model::vitals_panel) && frame(dock_model::map_view_panel));
    EXPECT_EQ(frame(dock_model::vitals_panel)->frame, (Rect{rects[1].x, rects[1].y, 184, 62}));
    EXPECT_EQ(frame(dock_model::map_view_panel)->frame.y, rects[1].y + 70);
    // Panels that have nothing to show take no place.
    EXPECT_FALSE(app->dock_kind_visible(dock_model::DockKind::panel(dock_model::party_panel)));
    EXPECT_FALSE(app->dock_kind_visible(dock_model::DockKind::panel(dock_model::bestiary_tracker_panel)));
}

TEST_F(DockState, ABigSlotSpansItsSideAndKeepsItsHeightWithinItsLimits) {
    start();
    const auto c0 = app->canonical_cols().first[0];
    app->settings.extra_big = 1;
    const float most = std::max(c0.h - 160, 120.0f);
    for (const std::uint16_t setting : {50, 200, 2000}) {
        app->settings.extra_big_left_h = setting;
        const auto slot = app->extra_big_side_rect(true);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->h, std::max(120.0f, std::min(static_cast<float>(setting), most))) << setting;
        EXPECT_EQ(slot->x, c0.x);
        EXPECT_EQ(app->canonical_cols().second[0], slot->y + slot->h + 8);
    }
    EXPECT_FALSE(app->extra_big_side_rect(false));
}

TEST_F(DockState, AColumnTheWindowLosesKeepsItsPanelsInTheInnermostLiveColumnUntilItReturns) {
    start(1900, 800);
    dock().dock_frame_step();
    app->adjust_cols(false, true);  // a second right column, wanted
    ASSERT_EQ(dock().dock.right, 2u);
    // The battle list goes to the new innermost right column (number 2).
    dock_model::renumber_for_insert(dock().dock.items, *app->dock_index_of(dock_model::DockKind::panel(dock_model::battle_panel)), 2, 0);
    app->persist_dock();

    // Too narrow for 1 + 2: the column goes, the battle list stays shown in the right side's live column.
    const float narrow =
        kemu::graphics::hud_min_width(1, 2, app->feature<app::hud_frame::HudFrameFeature>().hud_strips()) - 1;
    resize(static_cast<std::uint32_t>(narrow), 800);
    dock().dock_frame_step();
    EXPECT_EQ(dock().dock.right, 1u);
    EXPECT_EQ(panel(dock_model::battle_panel).column, 1u);
    EXPECT_TRUE(app->dock_kind_visible(dock_model::DockKind::panel(dock_model::battle_panel)));
    EXPECT_TRUE(app->dock_item_frame(dock_model::DockKind::panel(dock_model::battle_panel)));
    // The file keeps the player's arrangement.
    const auto text = read_file(dock_file());
    EXPECT_EQ(dock_model::decode_saved_cols(text), (std::pair<std::uint64_t, std::uint64_t>{1, 2}));
    const auto panels = dock_model::decode_saved_panels(text);
    const auto battle = std::ranges::find(panels, dock_model::battle_panel, &dock_model::SavedPanel::panel);
    ASSERT_NE(battle, panels.end());
    EXPECT_EQ(battle->column, 2u);

    // Wide again: the column and the battle list come back.
    resize(1900, 800);
    dock().dock_frame_step();
    EXPECT_EQ(dock().dock.right, 2u);
    EXPECT_EQ(panel(dock_model::battle_panel).column, 2u);
}

TEST_F(DockState, TheColumnButtonsAddOnlyWhatFitsAndRemovingMergesTheItems) {
    start(1900, 800);
    dock().dock_frame_step();
    app->adjust_cols(true, true);
    EXPECT_EQ(dock().dock.left, 2u);
    app->adjust_cols(true, true);  // never a third
    EXPECT_EQ(dock().dock.left, 2u);
    dock_model::renumber_for_insert(dock().dock.items, *app->dock_index_of(dock_model::DockKind::panel(dock_model::vip_panel)), 1, 0);
    app->adjust_cols(true, false);
    EXPECT_EQ(dock().dock.left, 1u);
    EXPECT_EQ(panel(dock_model::vip_panel).column, 0u);
    EXPECT_EQ(dock().dock.wanted_left, 1u);
    app->adjust_cols(true, false);  // never below one
    EXPECT_EQ(dock().dock.left, 1u);

    // A window too narrow for one more column refuses it.
    resize(static_cast<std::uint32_t>(
               kemu::graphics::hud_min_width(1, 2, app->feature<app::hud_frame::HudFrameFeature>().hud_strips()) - 1),
           800);
    app->adjust_cols(false, true);
    EXPECT_EQ(dock().dock.right, 1u);
}

TEST_F(DockState, ContainersThatFindNoRoomHideAndComeBackWhenThereIsRoom) {
    start(1280, 720);
    app->settings.container_panel = 1;  // the left column
    dock().dock_frame_step();
    // Big containers open one after another in the left column under skills and the VIP list, more than both
    // columns hold with every item at its least height.
    std::vector<kemu::game::ContainerState> open;
    std::vector<std::uint8_t> ids;
    for (std::uint8_t id = 1; id <= 12; ++id) {
        open.push_back(state_container(id, 20));
        ids.push_back(id);
    }
    update(open);
    dock().dock_frame_step();
    const auto [rects, tops] = app->canonical_cols();
    const auto layout = dock().dock_layout();
    ASSERT_FALSE(layout.columns.empty());
    EXPECT_LE(layout.columns[0].used, layout.columns[0].available);
    std::size_t hidden = 0;
    for (const std::uint8_t id : ids) {
        if (item(dock_model::DockKind::container(id)).column >= dock_model::unplaced_column) ++hidden;
    }
    ASSERT_GE(hidden, 1u);
    // Switching skills off frees its room: the hidden windows come back at the next frame.
    app->live_panels.skills = false;
    dock().dock_frame_step();
    std::size_t back = 0;
    for (const std::uint8_t id : ids) {
        if (item(dock_model::DockKind::container(id)).column < dock_model::unplaced_column) ++back;
    }
    EXPECT_GT(back, ids.size() - hidden);
    EXPECT_LE(dock().dock_layout().columns[0].used, dock().dock_layout().columns[0].available);
}

TEST_F(DockState, PanelsAContainerShrankGrowBackWhenItClosesAndTheFileKeepsTheirHeights) {
    start(1280, 640);
    // A big container fills the left column, so the next one has to stay in the right column, under vitals,
    // map view, equipment, loot and the battle list.
    app->settings.container_panel = 1;
    update({state_container(1, 255, 255)});
    dock().dock_frame_step();
    app->settings.container_panel = 8;
    const auto right_panels = [&](bool full) {
        std::vector<std::pair<std::uint64_t, float>> out;
        for (const auto& i : dock().dock.items) {
            if (i.kind.is_container() || i.column != 1 || !app->dock_kind_visible(i.kind)) continue;
            out.emplace_back(i.kind.number, full ? i.full_height.value_or(i.height) : i.height);
        }
        return out;
    };
    const auto before = right_panels(false), full = right_panels(true);
    ASSERT_FALSE(before.empty());

    // A bag of eight slots opens at the bottom of the right column: the column makes room by shrinking its panels.
    update({state_container(1, 255, 255), state_container(2, 8, 8)});
    dock().dock_frame_step();
    ASSERT_EQ(item(dock_model::DockKind::container(2)).column, 1u);
    ASSERT_NE(right_panels(false), before) << "the column had room without shrinking anything";
    // The file keeps the heights the panels have when there is room for them.
    const auto saved = dock_model::decode_saved_panels(read_file(dock_file()));
    for (const auto& [number, height] : full) {
        const auto record = std::ranges::find(saved, number, &dock_model::SavedPanel::panel);
        ASSERT_NE(record, saved.end()) << number;
        EXPECT_EQ(record->height, height) << number;
    }

    // It closes: the room goes back to the panels.
    update({state_container(1, 255, 255)});
    dock().dock_frame_step();
    EXPECT_EQ(right_panels(false), before);

    // Squeezed again, then a taller window: with the bag gone the panels have their full heights.
    update({state_container(1, 255, 255), state_container(2, 8, 8)});
    dock().dock_frame_step();
    resize(1280, 1000);
    dock().dock_frame_step();
    update({state_container(1, 255, 255)});
    dock().dock_frame_step();
    EXPECT_EQ(right_panels(false), full);
}

// The window made low for a moment, through the resize and the frame loop: the battle list, moved to the left
// column for lack of height, goes back to its own column and place when the height returns, and the dock file
// never holds the move. Dropped by the player where fitting had moved it, that column is its place from then on.
TEST_F(DockState, APanelMovedForLackOfHeightGoesBackWhenTheRoomReturns) {
    start(1280, 900);
    app->live_panels.vip = false;  // the left column has room for the battle list
    const auto window = [&](std::uint32_t height) {
        resize(1280, height);
        app->resized(1280, height);
        app->redraw();
    };
    const auto saved_battle = [&] {
        const auto panels = dock_model::decode_saved_panels(read_file(dock_file()));
        const auto found = std::ranges::find(panels, dock_model::battle_panel, &dock_model::SavedPanel::panel);
        return found == panels.end() ? std::optional<dock_model::SavedPanel>() : std::optional{*found};
    };
    const auto shown_in = [&](std::size_t column) {
        const auto frame = app->dock_item_frame(dock_model::DockKind::panel(dock_model::battle_panel));
        return frame && frame->frame.x == app->canonical_cols().first.at(column).x;
    };
    window(900);
    const auto own = panel(dock_model::battle_panel);
    ASSERT_EQ(own.column, 1u);
    ASSERT_TRUE(saved_battle());

    // 1. Low: it stands in the left column, and the file keeps it in its own.
    window(600);
    ASSERT_EQ(panel(dock_model::battle_panel).column, 0u) << "the battle list did not move";
    EXPECT_TRUE(shown_in(0));
    ASSERT_TRUE(saved_battle());
    EXPECT_EQ(saved_battle()->column, 1u);
    EXPECT_EQ(saved_battle()->order, own.order);
    //    High again: back in its own column, at its own place there.
    window(900);
    EXPECT_EQ(panel(dock_model::battle_panel).column, 1u);
    EXPECT_EQ(panel(dock_model::battle_panel).order, own.order);
    EXPECT_TRUE(shown_in(1));
    EXPECT_EQ(saved_battle()->column, 1u);

    // 2. Low again, and the player drags it by its title to the bottom of the left column, where it stands.
    window(600);
    ASSERT_EQ(panel(dock_model::battle_panel).column, 0u);
    const auto frame = app->dock_item_frame(dock_model::DockKind::panel(dock_model::battle_panel))->frame;
    const auto left = app->canonical_cols().first.at(0);
    namespace in = kemu::platform::input;
    in::MouseButton press;
    press.button.kind = kemu::platform::MouseButton::Kind::Left;
    press.pressed = true;
    app->input(in::MouseMoved{frame.x + 20, frame.y + 8});
    app->input(press);
    app->input(in::MouseMoved{left.x + 40, left.y + left.h - 40});
    app->input(in::MouseMoved{left.x + 40, left.y + left.h - 10});
    press.pressed = false;
    app->input(press);
    ASSERT_FALSE(dock().dock.drag);
    app->redraw();
    EXPECT_EQ(saved_battle()->column, 0u);
    //    High again: it stays where the player put it.
    window(900);
    EXPECT_EQ(panel(dock_model::battle_panel).column, 0u);
    EXPECT_TRUE(shown_in(0));
    EXPECT_EQ(saved_battle()->column, 0u);
}

// Entering with the battle list in the right column of a window too low for that column even with every
// panel at its least height: the first fit moves it to the left column, where there is room, rather than
// leaving it cut off, and the file keeps it in its own column.
TEST_F(DockState, ARestoredColumnThatHeightsAloneCannotFitIsFittedWithMoves) {
    vandel::testing::write_file(dock_file(), "cols 1 1\n");
    start(1280, 600, false);
    app->live_panels.vip = false;
    update({});
    clock.advance(3s);
    app->redraw();
    EXPECT_EQ(panel(dock_model::battle_panel).column, 0u);
    const auto layout = dock().dock_layout();
    ASSERT_EQ(layout.columns.size(), 2u);
    EXPECT_LE(layout.columns[1].used, layout.columns[1].available);
    const auto panels = dock_model::decode_saved_panels(read_file(dock_file()));
    const auto battle = std::ranges::find(panels, dock_model::battle_panel, &dock_model::SavedPanel::panel);
    ASSERT_NE(battle, panels.end());
    EXPECT_EQ(battle->column, 1u);
}

TEST_F(DockState, AFailedWriteIsWrittenAgainAndAnUnchangedDockOnce) {
    start();
    dock().dock_frame_step();
    // The folder cannot be made: a file stands where it should be.
    fs::remove_all(config / "dock" / "Aurel");
    vandel::testing::write_file(config / "dock" / "Aurel", "in the way");
    panel(dock_model::skills_panel).collapsed = true;
    app->persist_dock();
    fs::remove(config / "dock" / "Aurel");
    app->persist_dock();
    ASSERT_TRUE(fs::exists(dock_file()));
    EXPECT_NE(read_file(dock_file()).find("panel 0 0 0 307 0 1 - -"), std::string::npos);
    fs::remove(dock_file());
    app->persist_dock();
    EXPECT_FALSE(fs::exists(dock_file()));
}

TEST_F(DockState, AFloatingFrameStaysInWindowsNarrowerThanAColumn) {
    start(1280, 720);
    panel(dock_model::skills_panel).floating = std::pair{5000.0f, -40.0f};
    EXPECT_EQ(app->dock_item_frame(dock_model::skills_kind)->frame, (Rect{1280 - 184, 0, 184, 307}));
    resize(100, 720);
    EXPECT_EQ(app->dock_item_frame(dock_model::skills_kind)->frame.x, 0);
}

TEST_F(DockState, RestoringIntoANarrowerWindowKeepsTheFilesPanelsShown) {
    vandel::testing::write_file(config / "dock" / "Aurel" / "Bea.txt",
                                "cols 2 2\npanel 2 3 0 150 0 0 - -\npanel 1 3 1 100 0 0 200 300\n");
    start(900, 720, false);
    // 2 + 2 does not fit 900 px (2 + 1 does): the right side keeps one column.
    EXPECT_EQ(dock().dock.right, 1u);
    const auto inner_right = dock().dock.left + dock().dock.right - 1;
    EXPECT_EQ(panel(dock_model::battle_panel).column, inner_right);
    EXPECT_TRUE(app->dock_kind_visible(dock_model::DockKind::panel(dock_model::battle_panel)));
    EXPECT_EQ(panel(dock_model::vip_panel).column, inner_right);  // floating, in the last right column
    EXPECT_EQ(panel(dock_model::vip_panel).floating, (std::pair{200.0f, 300.0f}));
    // Vitals, map view, equipment and loot were not in the file: they take the top of their column.
    EXPECT_EQ(panel(dock_model::vitals_panel).order, 0u);
    EXPECT_EQ(panel(dock_model::battle_panel).order, 4u);
}

}  // namespace
}  // namespace vandel
