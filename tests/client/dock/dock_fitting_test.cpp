// The dock fitted through the application's frame loop on a real window: as container windows open and a
// tracker is switched on into full columns, at the client's own window size and a taller one, at the default and
// the largest text size, with and without a Big Slot, no docked item is left cut short at its column's bottom;
// the Map View dropped into the Big Slot gives its room to the column it left, and back in the column it takes it
// again, while the dock file keeps the player's arrangement.

#include <gtest/gtest.h>

#include <algorithm>
#include <fmt/format.h>

#include "client/app/hud_frame/topmenu_msg.hpp"
#include "client/dock/dock_app_support.hpp"
#include "client/dock_model/saved_dock.hpp"

namespace vandel {
namespace {

using kemu::graphics::Rect;
using vandel::testing::read_file;

kemu::game::ContainerState open_container(std::uint8_t id, std::size_t items, std::uint16_t slots) {
    kemu::game::ContainerState c;
    c.id = id;
    c.capacity = slots;
    c.items.assign(items, {2853, 1});
    c.total = static_cast<std::uint32_t>(items);
    return c;
}

class DockFitting : public vandel::testing::DockApp {
protected:
    // Every docked item that is shown stands whole in its column or Big Slot: what its column shows of it is all
    // of it. The failure names the step and the items as laid out.
    void expect_whole(std::string_view step) {
        const auto& layout = dock().dock_layout();
        std::string items;
        for (const auto& p : layout.placed) items += fmt::format(" {}:{},{}", p.item, p.rect.y, p.rect.h);
        EXPECT_TRUE(layout.cut_off.empty()) << step << items;
        for (const auto& placed : layout.placed) {
            if (placed.rect.h <= 0) continue;  // an item not shown takes no room
            const auto visible = std::ranges::find(layout.visible, placed.item, &dock_model::Placed::item);
            ASSERT_NE(visible, layout.visible.end()) << step << items;
            EXPECT_EQ(visible->rect, placed.rect) << step << ": item " << placed.item << " cut short;" << items;
        }
    }
    // A shown item with a frame as tall as it is (or its title strip, collapsed).
    void expect_shown(dock_model::DockKind kind, std::string_view step) {
        const auto frame = app->dock_item_frame(kind);
        ASSERT_TRUE(frame) << step;
        EXPECT_EQ(frame->clip, frame->frame) << step;
        EXPECT_GE(frame->frame.h, dock().dock_min_height(item(kind))) << step;
    }
    std::uint64_t saved_column(std::uint64_t panel) {
        const auto panels = dock_model::decode_saved_panels(read_file(dock_file()));
        const auto found = std::ranges::find(panels, panel, &dock_model::SavedPanel::panel);
        return found == panels.end() ? 999 : found->column;
    }
    // A left drag with the real pointer events from one point to another.
    void drag(float from_x, float from_y, float to_x, float to_y) {
        move(from_x, from_y);
        button(true);
        move((from_x + to_x) / 2, (from_y + to_y) / 2);
        move(to_x, to_y);
        button(false);
    }
};

struct Sizes {
    std::uint32_t width, height;
    std::uint8_t text_size;  // 1: 125 %, 2: 150 %
    bool big_slot;
};

class DockFittingSizes : public DockFitting, public ::testing::WithParamInterface<Sizes> {};

TEST_P(DockFittingSizes, NothingIsLeftCutShortAsWindowsAndATrackerComeIntoFullColumns) {
    const auto& c = GetParam();
    start(c.width, c.height);
    app->settings.ui_scale = c.text_size;
    app->settings.extra_big = c.big_slot ? 2 : 0;
    app->settings.extra_big_h = 120;
    app->redraw();
    expect_whole("entered");

    // The backpack opens at the bottom of the right column, then its bag, then a chest's backpack of a full
    // page: each is shown whole, somewhere.
    const auto backpack = open_container(0, 3, 8), bag = open_container(1, 1, 8), chest = open_container(2, 20, 20);
    update({backpack});
    app->redraw();
    expect_whole("backpack");
    expect_shown(dock_model::DockKind::container(0), "backpack");
    update({backpack, bag});
    app->redraw();
    expect_whole("bag");
    expect_shown(dock_model::DockKind::container(1), "bag");
    update({backpack, bag, chest});
    app->redraw();
    expect_whole("chest");
    expect_shown(dock_model::DockKind::container(2), "chest");

    // The bestiary tracker, switched on from the top menu.
    app->apply_ui_message(ui_bridge::UiMsg{app::hud_frame::TopMenuToggle{app::ToggleId::BestiaryTracker}});
    app->redraw();
    expect_whole("bestiary tracker");
    expect_shown(dock_model::DockKind::panel(dock_model::bestiary_tracker_panel), "bestiary tracker");

    // The window made as low as it goes, then as it was: still nothing cut short.
    for (const std::uint32_t height : {640u, c.height}) {
        resize(c.width, height);
        app->resized(c.width, height);
        app->redraw();
        expect_whole(fmt::format("window {}x{}", c.width, height));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DockFittingSizes,
                         ::testing::Values(Sizes{984, 648, 1, false}, Sizes{984, 648, 2, false}, Sizes{984, 648, 1, true},
                                           Sizes{984, 648, 2, true}, Sizes{1280, 900, 1, false},
                                           Sizes{1280, 900, 2, true}),
                         [](const ::testing::TestParamInfo<Sizes>& info) {
                             const auto& s = info.param;
                             return fmt::format("W{}x{}Text{}{}", s.width, s.height, s.text_size == 1 ? 125 : 150,
                                                s.big_slot ? "BigSlot" : "");
                         });

// The right Big Slot (120 px high) over the right column of the client's own window leaves the column too little
// room for the Map View and the panels under it: the battle list and the loot panel stand in the left column. The
// Map View dropped into the slot gives its room back, and they come back to their own column; the slot made
// taller and lower again by its strip takes and gives back room the same way; the Map View dropped into the column
// again takes its room again. The dock file keeps them in the right column throughout.
TEST_F(DockFitting, TheMapViewInTheBigSlotGivesItsRoomToTheColumnItLeft) {
    start(984, 648);
    app->settings.extra_big = 2;
    app->settings.extra_big_h = 120;
    app->redraw();
    const auto map = dock_model::minimap_kind, battle = dock_model::DockKind::panel(dock_model::battle_panel),
               loot = dock_model::DockKind::panel(dock_model::loot_panel);
    const auto [rects, tops] = app->canonical_cols();
    ASSERT_EQ(rects.size(), 2u);
    const float left_x = rects[0].x, right_x = rects[1].x;
    ASSERT_EQ(app->dock_item_frame(battle)->frame.x, left_x);
    ASSERT_EQ(app->dock_item_frame(loot)->frame.x, left_x);
    expect_whole("entered");
    EXPECT_EQ(saved_column(dock_model::battle_panel), 1u);
    EXPECT_EQ(saved_column(dock_model::loot_panel), 1u);

    // 1. Into the Big Slot, by its title strip: the slot takes it at no less than its own buttons need, and the
    //    battle list and the loot panel are back in the right column, whole.
    auto frame = app->dock_item_frame(map)->frame;
    auto slot = *app->extra_big_side_rect(false);
    drag(frame.x + 20, frame.y + 8, slot.x + 92, slot.y + 60);
    app->redraw();
    ASSERT_TRUE(dock_model::in_big_slot(item(map).column));
    slot = *app->extra_big_side_rect(false);
    EXPECT_EQ(app->dock_item_frame(map)->frame, slot);
    EXPECT_GE(slot.h, dock().dock_min_height(item(map)));
    EXPECT_EQ(app->dock_item_frame(battle)->frame.x, right_x);
    EXPECT_EQ(app->dock_item_frame(loot)->frame.x, right_x);
    expect_whole("in the Big Slot");

    // 1b. The slot's strip dragged down, taller: once it is let go, the column under it gives way again.
    drag(slot.x + 92, slot.y + slot.h - 2, slot.x + 92, slot.y + 300);
    app->redraw();
    EXPECT_EQ(app->extra_big_side_rect(false)->h, 300);
    expect_whole("under a taller Big Slot");
    drag(slot.x + 92, slot.y + 300 - 2, slot.x + 92, slot.y + slot.h);
    app->redraw();
    expect_whole("under the Big Slot as it was");
    EXPECT_EQ(app->dock_item_frame(battle)->frame.x, right_x);

    // 2. Back into the column under the vitals: it stands there, and the others give way again.
    frame = app->dock_item_frame(map)->frame;
    const auto vitals = app->dock_item_frame(dock_model::DockKind::panel(dock_model::vitals_panel))->frame;
    drag(frame.x + 20, frame.y + 8, vitals.x + 92, vitals.y + vitals.h + 6);
    app->redraw();
    EXPECT_EQ(item(map).column, 1u);
    // Out of the slot, the slot is as low as its setting again: the column starts higher.
    const auto vitals_now = app->dock_item_frame(dock_model::DockKind::panel(dock_model::vitals_panel))->frame;
    EXPECT_EQ(app->dock_item_frame(map)->frame.y, vitals_now.y + vitals_now.h + 8);
    expect_whole("back in the column");
    EXPECT_EQ(app->dock_item_frame(battle)->frame.x, left_x);
    EXPECT_EQ(saved_column(dock_model::battle_panel), 1u);
    EXPECT_EQ(saved_column(dock_model::loot_panel), 1u);
}

// A panel dropped into a column under a Big Slot, too full to take it even with every item at its least height,
// stays there, whole: the column's other items give way around it, to the other column or out of sight.
TEST_F(DockFitting, APanelDroppedIntoAFullColumnStaysThereWhole) {
    start(984, 648);
    app->settings.extra_big = 2;
    app->settings.extra_big_h = 120;
    app->redraw();
    const auto skills = dock_model::skills_kind;
    const auto frame = app->dock_item_frame(skills)->frame;
    const auto right = app->canonical_cols().first.at(1);
    drag(frame.x + 20, frame.y + 8, right.x + 92, right.y + right.h - 20);
    app->redraw();
    EXPECT_EQ(item(skills).column, 1u);
    expect_shown(skills, "dropped");
    expect_whole("dropped");
}

// With the chest and the backpack open in the right column of the client's own window, the battle list dropped at
// the top of that column stays there, and the windows below it that no longer fit go to the left column, which has
// room for them, rather than out of sight.
TEST_F(DockFitting, APanelDroppedOnTopOfAColumnMovesTheWindowsBelowItToAColumnWithRoomBeforeHidingAny) {
    start(984, 648);
    app->redraw();
    const auto battle = dock_model::DockKind::panel(dock_model::battle_panel);
    const auto chest = dock_model::DockKind::container(0), backpack = dock_model::DockKind::container(1);
    update({open_container(0, 8, 20), open_container(1, 3, 8)});
    app->redraw();
    const auto [rects, tops] = app->canonical_cols();
    ASSERT_EQ(rects.size(), 2u);
    expect_whole("opened");

    const auto from = app->dock_item_frame(battle)->frame;
    drag(from.x + 20, from.y + 8, rects[1].x + 92, tops[1] + 4);
    app->redraw();
    EXPECT_EQ(item(battle).column, 1u);
    EXPECT_EQ(app->dock_item_frame(battle)->frame.y, tops[1]);
    for (const auto window : {chest, backpack}) {
        SCOPED_TRACE(window.number);
        EXPECT_LT(item(window).column, dock_model::unplaced_column) << "hidden while the left column had room";
        expect_shown(window, "dropped");
    }
    expect_whole("dropped");
}

}  // namespace
}  // namespace vandel
