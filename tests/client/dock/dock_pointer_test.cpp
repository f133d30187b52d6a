// The dock under scripted pointer events through the client's input path: dragging a panel between two
// others, onto a Big Slot (accepted, and each refusal), resizing to its limits, the close and collapse
// buttons, a drag cancelled by the loss of focus, and what the dock's root paints meanwhile.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/app/dock/dock_feature.hpp"
#include "client/dock/dock_app_support.hpp"
#include "client/support/recording_canvas.hpp"
#include "support/world_scene.hpp"

namespace vandel {
namespace {

namespace in = kemu::platform::input;
using kemu::graphics::Rect;

class DockPointer : public vandel::testing::DockApp {
protected:
    void begin(std::uint32_t width = 1280, std::uint32_t height = 720) {
        start(width, height);
        dock().dock_frame_step();
    }
    void drag(float x0, float y0, float x1, float y1) {
        move(x0, y0);
        button(true);
        move((x0 + x1) / 2, (y0 + y1) / 2);
        move(x1, y1);
        button(false);
    }
    Rect frame(dock_model::DockKind kind) {
        const auto f = app->dock_item_frame(kind);
        EXPECT_TRUE(f);
        return f ? f->frame : Rect{};
    }
    Rect frame(std::uint64_t n) { return frame(dock_model::DockKind::panel(n)); }
    std::string status() {
        const auto& line = app->screen_messages.at(chat_model::ScreenZone::StatusLine);
        return line ? line->text : std::string();
    }
};

TEST_F(DockPointer, APanelDraggedBetweenTwoOthersLandsThereWithDenseOrders) {
    begin();
    const Rect battle = frame(dock_model::battle_panel), skills = frame(dock_model::skills_panel);
    // Pressed on its title, it floats at once and follows the pointer.
    move(battle.x + 20, battle.y + 8);
    button(true);
    EXPECT_EQ(dock().dock.drag, dock_model::DockKind::panel(dock_model::battle_panel));
    move(skills.x + 40, skills.y + 200);
    EXPECT_EQ(panel(dock_model::battle_panel).floating, (std::pair{skills.x + 20, skills.y + 192}));
    // Let go just below the middle of skills: between skills and the VIP list.
    move(skills.x + 40, skills.y + skills.h / 2 + 10);
    button(false);
    EXPECT_FALSE(dock().dock.drag);
    EXPECT_FALSE(panel(dock_model::battle_panel).floating);
    EXPECT_EQ(panel(dock_model::battle_panel).column, 0u);
    EXPECT_EQ(panel(dock_model::skills_panel).order, 0u);
    EXPECT_EQ(panel(dock_model::battle_panel).order, 1u);
    // It stays in the column it was dropped in, and the column still fits.
    const auto layout = dock().dock_layout();
    EXPECT_LE(layout.columns[0].used, layout.columns[0].available);
}

TEST_F(DockPointer, ABigSlotTakesTheMapViewOrThreeBackpacksAndSaysWhyItRefuses) {
    start(1400, 1000);
    app->settings.extra_big = 3;
    app->settings.extra_big_left_h = app->settings.extra_big_h = 200;
    app->settings.container_panel = 1;
    dock().dock_frame_step();
    const Rect left = *app->extra_big_side_rect(true);
    const Rect right = *app->extra_big_side_rect(false);

    // The battle list is refused and stays floating where it was let go.
    Rect battle = frame(dock_model::battle_panel);
    drag(battle.x + 20, battle.y + 8, left.x + 30, left.y + 30);
    EXPECT_EQ(status(), "Only the Map View or backpacks go in the Big Slot.");
    ASSERT_TRUE(panel(dock_model::battle_panel).floating);
    EXPECT_EQ(*panel(dock_model::battle_panel).floating, (std::pair{left.x + 10, left.y + 22}));

    // The map view goes into the empty right Big Slot and fills it.
    Rect map = frame(dock_model::map_view_panel);
    drag(map.x + 20, map.y + 8, right.x + 30, right.y + 30);
    EXPECT_EQ(panel(dock_model::map_view_panel).column, dock_model::right_big_slot);
    EXPECT_EQ(frame(dock_model::map_view_panel), right);

    // Three backpacks in the left Big Slot; a fourth is refused; the map view may not join them.
    update({[] {
        std::vector<kemu::game::ContainerState> open;
        for (std::uint8_t id = 1; id <= 4; ++id) {
            kemu::game::ContainerState c;
            c.id = id;
            c.capacity = 5;
            c.items.assign(1, {2853, 1});
            c.total = 1;
            open.push_back(c);
        }
        return open;
    }()});
    for (std::uint8_t id = 1; id <= 3; ++id) {
        const Rect box = frame(dock_model::DockKind::container(id));
        drag(box.x + 20, box.y + 8, left.x + 30, left.y + left.h - 4);
        EXPECT_EQ(item(dock_model::DockKind::container(id)).column, dock_model::left_big_slot) << int{id};
    }
    const Rect fourth = frame(dock_model::DockKind::container(4));
    drag(fourth.x + 20, fourth.y + 8, left.x + 30, left.y + 30);
    EXPECT_EQ(status(), "The Big Slot holds the Map View or up to 3 backpacks.");
    EXPECT_TRUE(item(dock_model::DockKind::container(4)).floating);
    map = frame(dock_model::map_view_panel);
    drag(map.x + 20, map.y + 8, left.x + 30, left.y + 30);
    EXPECT_EQ(status(), "The Big Slot must be empty for the Map View.");
    // The first backpack dropped stands on top: the others went below it in turn.
    EXPECT_LT(item(dock_model::DockKind::container(1)).order, item(dock_model::DockKind::container(3)).order);
}

TEST_F(DockPointer, TheBigSlotStripSetsItsHeightAndItsBackpacksLeaveRoomForTheOnesBelow) {
    start(1400, 1000);
    app->settings.extra_big = 3;
    app->settings.container_panel = 1;

    // Dragging a Big Slot's bottom strip sets its height from the pointer, between 120 and 1400 px.
    struct Case {
        float below_top;
        std::uint16_t height;
    };
    for (const Case c : {Case{50, 120}, Case{250.4f, 250}, Case{5000, 1400}}) {
        app->settings.extra_big_h = 300;
        dock().dock_frame_step();
        const Rect right = *app->extra_big_side_rect(false);
        drag(right.x + 30, right.y + right.h - 2, right.x + 30, right.y + c.below_top);
        EXPECT_EQ(app->settings.extra_big_h, c.height) << c.below_top;
        EXPECT_FALSE(dock().dock.resize);
    }

    // Three tall backpacks in the left Big Slot: the top one grows only until 68 px stay below it for each of
    // the two under it.
    app->settings.extra_big_left_h = 240;
    dock().dock_frame_step();
    const Rect left = *app->extra_big_side_rect(true);
    // They are opened one at a time, each moved into the Big Slot before the next would crowd the column.
    const auto backpacks = [](std::uint8_t count) {
        std::vector<kemu::game::ContainerState> open;
        for (std::uint8_t id = 1; id <= count; ++id) {
            kemu::game::ContainerState c;
            c.id = id;
            c.capacity = 15;  // three rows: taller than the room the reserve leaves
            c.items.assign(1, {2853, 1});
            c.total = 1;
            open.push_back(c);
        }
        return open;
    };
    for (std::uint8_t id = 1; id <= 3; ++id) {
        update(backpacks(id));
        const Rect box = frame(dock_model::DockKind::container(id));
        drag(box.x + 20, box.y + 8, left.x + 30, left.y + left.h - 4);
        ASSERT_EQ(item(dock_model::DockKind::container(id)).column, dock_model::left_big_slot) << int{id};
    }
    const Rect top = frame(dock_model::DockKind::container(1));
    drag(top.x + 50, top.y + top.h - 2, top.x + 50, left.y + left.h + 400);
    EXPECT_EQ(top.y + item(dock_model::DockKind::container(1)).height, left.y + left.h - 2 * 68);
}

TEST_F(DockPointer, ResizingStopsAtTheColumnsRoomAndAtSixtyPixels) {
    begin();
    const Rect skills = frame(dock_model::skills_panel);
    const auto [rects, tops] = app->canonical_cols();
    const auto layout = dock().dock_layout();
    const float free = layout.columns[0].available - layout.columns[0].used;
    struct Case {
        float to_y;
        float height;
    };
    const Case cases[] = {
        {skills.y + 10, 60},                                 // never below 60 px
        {skills.y + 200, 200},                               // follows the pointer
        {rects[0].y + rects[0].h + 500, 307 + free},         // never past the column's free height
    };
    for (const auto& c : cases) {
        panel(dock_model::skills_panel).height = 307;
        const float grip_y = skills.y + 307 - 2;
        drag(skills.x + 50, grip_y, skills.x + 50, c.to_y);
        EXPECT_EQ(panel(dock_model::skills_panel).height, c.height) << c.to_y;
        EXPECT_TRUE(panel(dock_model::skills_panel).sized_by_user);
    }
    EXPECT_FALSE(dock().dock.resize);
}

TEST_F(DockPointer, TheTitleButtonsCollapseAndClose) {
    begin();
    const Rect skills = frame(dock_model::skills_panel);
    move(skills.x + skills.w - 34 + 6, skills.y + 8);
    button(true);
    button(false);
    EXPECT_TRUE(panel(dock_model::skills_panel).collapsed);
    EXPECT_EQ(frame(dock_model::skills_panel).h, 18);
    move(skills.x + skills.w - 16 + 6, skills.y + 8);
    button(true);
    button(false);
    EXPECT_FALSE(app->live_panels.skills);
    EXPECT_FALSE(app->dock_item_frame(dock_model::skills_kind) && app->dock_kind_visible(dock_model::skills_kind));
}

TEST_F(DockPointer, TheWheelOverAPanelsBodyScrollsIt) {
    begin();
    // A battle list long enough to scroll: fourteen live rats on both sides of the player.
    vandel::testing::SnapshotBuilder world({100, 100, 7}, 77);
    world.creature({100, 100, 7}, vandel::testing::creature(77));
    const auto rat = [](std::uint32_t id) {
        auto c = vandel::testing::creature(id);
        c.health = 100;
        return c;
    };
    for (std::uint16_t i = 1; i <= 7; ++i) {
        world.creature({static_cast<std::uint16_t>(100 - i), 100, 7}, rat(0x40000000u + i));
        world.creature({static_cast<std::uint16_t>(100 + i), 100, 7}, rat(0x40000010u + i));
    }
    fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>(world.build())});
    app->woken();
    struct Case {
        std::uint64_t panel;
        float per_notch;
    };
    for (const auto& c : {Case{dock_model::skills_panel, 30}, Case{dock_model::battle_panel, 22}}) {
        const Rect f = frame(c.panel);
        panel(c.panel).scroll = 100;
        // The title strip is no part of the body; one notch down over the body's rows (under the battle list's
        // filter buttons) scrolls one step down.
        move(f.x + 20, f.y + 10);
        app->input(in::MouseWheel{0, -1, {}});
        EXPECT_EQ(panel(c.panel).scroll, 100) << c.panel;
        move(f.x + 20, f.y + f.h - 12);
        app->input(in::MouseWheel{0, -1, {}});
        EXPECT_EQ(panel(c.panel).scroll, 100 + c.per_notch) << c.panel;
        app->input(in::MouseWheel{0, 2, {}});
        EXPECT_EQ(panel(c.panel).scroll, 100 - c.per_notch) << c.panel;
    }
}

TEST_F(DockPointer, LosingFocusPutsADraggedItemBackWhereItWas) {
    begin();
    // A docked panel returns to its column.
    const Rect vip = frame(dock_model::vip_panel);
    move(vip.x + 20, vip.y + 8);
    button(true);
    move(vip.x + 400, vip.y + 100);
    app->input(in::FocusLost{});
    EXPECT_FALSE(dock().dock.drag);
    EXPECT_FALSE(panel(dock_model::vip_panel).floating);
    EXPECT_EQ(frame(dock_model::vip_panel), vip);

    // A floating panel returns to where it floated.
    panel(dock_model::vip_panel).floating = std::pair{400.0f, 200.0f};
    move(410, 208);
    button(true);
    move(700, 300);
    app->input(in::FocusLost{});
    EXPECT_EQ(panel(dock_model::vip_panel).floating, (std::pair{400.0f, 200.0f}));
}

}  // namespace
}  // namespace vandel

namespace vandel {
namespace {

TEST_F(DockPointer, APanelDraggedByItsGripInTheDockRootMovesToTheOtherSide) {
    begin();
    app->frame_ui(clock.now());
    ASSERT_TRUE(dock().dock_root_key);
    const Rect skills = frame(dock_model::skills_panel), vitals = frame(dock_model::vitals_panel);
    move(skills.x + 40, skills.y + 8);
    button(true);
    EXPECT_EQ(dock().dock.drag, dock_model::skills_kind);
    move(skills.x + 100, skills.y + 60);
    app->frame_ui(clock.now());
    move(vitals.x + 40, vitals.y + 10);
    app->frame_ui(clock.now());
    button(false);
    EXPECT_EQ(panel(dock_model::skills_panel).column, 1u);
    EXPECT_EQ(panel(dock_model::skills_panel).order, 0u);
    EXPECT_FALSE(panel(dock_model::skills_panel).floating);
}

}  // namespace
}  // namespace vandel

namespace vandel {
namespace {

// The dock's root as the HUD pass paints it: beside the map each column button shows its white 4 x 7 arrow; while
// a panel is dragged over a column, a one-pixel outline in theme entry 65 (122, 162, 224) stands where it would
// land, a column wide, and goes with the drop.
TEST_F(DockPointer, TheDockRootPaintsItsArrowsAndADraggedPanelsLandingOutline) {
    begin();
    app->frame_ui(clock.now());
    const auto outline = kemu::graphics::Color::from_srgb8(122, 162, 224, 1.0f);
    const auto white = kemu::graphics::Color::from_srgb8(255, 255, 255, 1.0f);
    const auto painted = [&] {
        vandel::testing::RecordingCanvas canvas;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { dock().paint_dock_root(tree, canvas); });
        return canvas.fills;
    };
    const auto inside = [](const Rect& r, const Rect& box) {
        return r.x >= box.x && r.y >= box.y && r.x + r.w <= box.x + box.w && r.y + r.h <= box.y + box.h;
    };
    // The arrows: 16 white pixels inside each button.
    const auto fills = painted();
    for (const char* button : {"hud/dock/left_column", "hud/dock/right_column"}) {
        std::optional<Rect> box;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { box = tree.rect(button); });
        ASSERT_TRUE(box) << button;
        float area = 0;
        for (const auto& f : fills) area += f.colour == white && inside(f.rect, *box) ? f.rect.w * f.rect.h : 0;
        EXPECT_EQ(area, 16.0f) << button;
    }
    EXPECT_TRUE(std::ranges::none_of(fills, [&](const auto& f) { return f.colour == outline; })) << "an outline, no drag";

    // Skills taken by its title and held over the top of the right column.
    const Rect skills = frame(dock_model::skills_panel), vitals = frame(dock_model::vitals_panel);
    const Rect right = dock().canonical_cols().first.back();
    move(skills.x + 40, skills.y + 8);
    button(true);
    move(skills.x + 100, skills.y + 60);
    move(vitals.x + 40, vitals.y + 4);
    app->frame_ui(clock.now());
    std::vector<Rect> edges;
    for (const auto& f : painted()) {
        if (f.colour == outline) edges.push_back(f.rect);
    }
    ASSERT_EQ(edges.size(), 4u) << "the four edges of the outline";
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Rect& e : edges) {
        EXPECT_TRUE(e.w == 1 || e.h == 1) << "an edge " << e.w << " x " << e.h;
        x0 = std::min(x0, e.x), y0 = std::min(y0, e.y), x1 = std::max(x1, e.x + e.w), y1 = std::max(y1, e.y + e.h);
    }
    EXPECT_EQ(x0, right.x);
    EXPECT_EQ(x1 - x0, right.w);
    EXPECT_EQ(y0, right.y) << "the outline stands at the top of the column, where skills would go";
    EXPECT_GT(y1 - y0, 18.0f);

    button(false);
    app->frame_ui(clock.now());
    const auto after = painted();
    EXPECT_TRUE(std::ranges::none_of(after, [&](const auto& f) { return f.colour == outline; })) << "after the drop";
}

}  // namespace
}  // namespace vandel
