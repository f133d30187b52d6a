// Where two things the client draws itself lie under one point, the order of the mouse routes decides, through
// the client's input path on a drawn HUD: a press on a container window's cell over the Map View's well pans
// the minimap; a container window over the console's rows keeps their selection from its cells, its drag and
// its click; a pending object pick takes the click before the crosshair, and every click ends the invite
// field's typing and the console's selections; a right click, both buttons and a carried item's release over a
// floating tracker or the merchant's window act on nothing beneath it.

#include <gtest/gtest.h>

#include <string>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "dock/dock_app_support.hpp"
#include "support/world_scene.hpp"

namespace vandel {
namespace {

using kemu::game::world::Position;
using kemu::graphics::Rect;
using testing::ItemSpec;
using Button = kemu::platform::MouseButton::Kind;
namespace flag = kemu::dat::flag;
namespace in = kemu::platform::input;
namespace cmd = net::cmd;

constexpr std::uint16_t grass = 100;
constexpr std::uint16_t stone = 104;  // plain and movable
constexpr Position centre{100, 100, 7};
constexpr std::uint8_t backpack = 1;

class RouteOverlaps : public testing::DockApp {
protected:
    // A drawn client on a meadow, a stone on each side of the player and one near the view's corner, and a
    // backpack holding one stone open.
    void begin() {
        start();
        app->things = std::make_shared<kemu::dat::Things>(
            testing::scene_types({ItemSpec{grass, {flag::ground}, 100}, ItemSpec{stone, {flag::pickupable}}}));
        testing::SnapshotBuilder b(centre);
        for (std::uint16_t x = 90; x <= 110; ++x) {
            for (std::uint16_t y = 90; y <= 110; ++y) b.item({x, y, 7}, grass);
        }
        b.creature(centre, testing::creature(b.state.player_id));
        b.item({101, 100, 7}, stone);
        b.item({99, 100, 7}, stone);
        b.item({94, 96, 7}, stone);
        kemu::game::ContainerState bag;
        bag.id = backpack;
        bag.capacity = 8;
        bag.items.assign(1, {stone, 1});
        bag.total = 1;
        b.state.windows.edit().containers = {bag};
        fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>(b.build())});
        app->woken();
        for (int i = 0; i < 20; ++i) chat().panel.local.push(chat_model::history::ChatEntry::plain("line " + std::to_string(i), {}));
        hud_frames(2);
        (void)fake_net.commands();
    }
    app::chat::ChatFeature& chat() const { return app->feature<app::chat::ChatFeature>(); }
    const std::vector<app::containers::ContainerWindowUi>& windows() const {
        return app->feature<app::containers::ContainersFeature>().windows;
    }
    // The backpack's window floats with its first cell's middle at (x, y).
    std::pair<float, float> float_backpack_cell_at(float x, float y) {
        auto& placed = item(dock_model::DockKind::container(backpack));
        placed.floating = std::pair{x, y};
        hud_frames(2);
        EXPECT_EQ(windows().size(), 1u);
        const Rect cell = windows().at(0).slots.at(0);
        placed.floating = std::pair{2 * x - (cell.x + cell.w / 2), 2 * y - (cell.y + cell.h / 2)};
        hud_frames(2);
        const Rect moved = windows().at(0).slots.at(0);
        return {moved.x + moved.w / 2, moved.y + moved.h / 2};
    }
    void press(Button kind, bool pressed) {
        in::MouseButton b;
        b.button.kind = kind;
        b.pressed = pressed;
        app->input(b);
    }
    void drag_to(float from_x, float from_y, float to_x, float to_y) {
        move(from_x, from_y);
        button(true);
        move((from_x + to_x) / 2, (from_y + to_y) / 2);
        move(to_x, to_y);
        button(false);
        hud_frames(1);
    }
    std::pair<float, float> square(Position p) const {
        const auto g = frame::view_geometry(app->hud(1280, 720).map, 0);
        return {g.view.x + g.view.w / 2 + (p.x - centre.x) * g.tile, g.view.y + g.view.h / 2 + (p.y - centre.y) * g.tile};
    }
    template <class C>
    std::size_t sent(const std::vector<net::NetCommand>& commands) const {
        return static_cast<std::size_t>(std::ranges::count_if(commands, [](const auto& c) { return std::holds_alternative<C>(c); }));
    }
};

TEST_F(RouteOverlaps, APressOnAContainerWindowsCellOverTheMapViewsWellPansTheMinimap) {
    begin();
    const auto panel = dock().header_panel_rect(dock_model::map_view_panel);
    ASSERT_TRUE(panel);
    const Rect well{panel->x + 8, panel->y + 22, panel->w - 16, panel->h - 46};
    const auto [x, y] = float_backpack_cell_at(well.x + well.w / 2, well.y + well.h / 2);
    ASSERT_TRUE(well.contains(x, y));
    const auto& view = app->feature<app::minimap::MinimapFeature>().view;
    const auto pan = std::pair{view.pan_x, view.pan_y};
    drag_to(x, y, x - 40, y);
    EXPECT_NE((std::pair{view.pan_x, view.pan_y}), pan) << "the well's drag pans the minimap";
    const auto commands = fake_net.commands();
    EXPECT_EQ(sent<cmd::MoveItem>(commands), 0u) << "the cell's stone stays";
}

TEST_F(RouteOverlaps, AContainerWindowOverTheConsolesRowsKeepsTheirSelectionFromItsCells) {
    begin();
    const Rect rows = chat().lines.clip;
    const auto [x, y] = float_backpack_cell_at(rows.x + 60, rows.y + rows.h - 20);
    ASSERT_TRUE(rows.contains(x, y));
    // The cell's stone is carried to the map; no row selection starts under the window.
    const auto [to_x, to_y] = square({102, 101, 7});
    drag_to(x, y, to_x, to_y);
    const auto commands = fake_net.commands();
    EXPECT_EQ(sent<cmd::MoveItem>(commands), 1u);
    EXPECT_FALSE(chat().selection.chars);
    // A click on the cell selects no row either, and a right click opens no console menu: the cell is used.
    move(x, y);
    button(true);
    button(false);
    EXPECT_FALSE(chat().selection.rows);
    move(x, y);
    press(Button::Right, true);
    press(Button::Right, false);
    EXPECT_FALSE(chat().state.menu_target);
    EXPECT_EQ(sent<cmd::UseItem>(fake_net.commands()), 1u);
}

TEST_F(RouteOverlaps, APendingObjectPickTakesTheClickBeforeTheCrosshairAndEveryClickEndsTheConsolesTyping) {
    begin();
    auto& pick = app->feature<app::hotkeys::HotkeysFeature>().windows;
    pick.assign_open = true;
    pick.assign_line = 0;
    pick.select_pick = 0;
    auto& crosshair = app->feature<app::map_pick::MapPickFeature>().crosshair;
    crosshair = {{65535, 64, 0}, stone, 0, app::map_pick::CrosshairKind::UseWith};
    chat().panel.invite_focused = true;
    chat().selection.rows = std::pair{std::size_t{1}, std::size_t{2}};

    const auto [x, y] = square({101, 100, 7});
    move(x, y);
    button(true);
    button(false);
    EXPECT_FALSE(pick.select_pick) << "the pick took the click";
    EXPECT_EQ(crosshair.kind, app::map_pick::CrosshairKind::UseWith) << "and the crosshair waits for the next";
    EXPECT_FALSE(chat().panel.invite_focused);
    EXPECT_FALSE(chat().selection.rows) << "a click off the rows drops their selection";
    // The assign window, back with the pick, closes; the next click on the square is the crosshair's.
    pick.assign_open = false;
    hud_frames(1);
    button(true);
    button(false);
    EXPECT_EQ(crosshair.kind, app::map_pick::CrosshairKind::None);
    EXPECT_EQ(sent<cmd::UseWith>(fake_net.commands()), 1u);

    // After a drag, the release finishes the pick where it is let go and carries nothing.
    pick.assign_open = true;
    pick.select_pick = 0;
    hud_frames(1);
    drag_to(x, y, x + 30, y);
    EXPECT_FALSE(pick.select_pick);
    EXPECT_EQ(sent<cmd::MoveItem>(fake_net.commands()), 0u);
}

TEST_F(RouteOverlaps, OverAFloatingTrackerRightClicksBothButtonsAndDropsActOnNothingBeneath) {
    begin();
    // The quest tracker floats over the square east of the player, where the stone lies.
    auto& quests = app->feature<app::quests::QuestsFeature>();
    quests.tracker.tracked.insert({1, 1});
    quests.sync_quest_tracker_dock();
    const auto [x, y] = square({101, 100, 7});
    panel(dock_model::quest_tracker_panel).floating = std::pair{x - 30, y - 30};
    hud_frames(2);
    const auto frame = app->dock_item_frame(dock_model::DockKind::panel(dock_model::quest_tracker_panel));
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->frame.contains(x, y));

    move(x, y);
    press(Button::Right, true);
    press(Button::Right, false);
    // The left button held from the map, then the right one over the tracker: no Look at the stone.
    const auto [px, py] = square({99, 99, 7});
    move(px, py);
    button(true);
    move(x, y);
    press(Button::Right, true);
    press(Button::Right, false);
    button(false);
    // The stone west of the player, carried over the tracker and let go there, stays where it lay.
    const auto [wx, wy] = square({99, 100, 7});
    drag_to(wx, wy, x, y);
    const auto commands = fake_net.commands();
    EXPECT_EQ(sent<cmd::UseItem>(commands), 0u);
    EXPECT_EQ(sent<cmd::Look>(commands), 0u);
    EXPECT_EQ(sent<cmd::MoveItem>(commands), 0u);
    // Beside the tracker the same drop moves it.
    drag_to(wx, wy, x, y + frame->frame.h);
    EXPECT_EQ(sent<cmd::MoveItem>(fake_net.commands()), 1u);
}

// The merchant's window takes the pointer in the UI before any route sees it: a carried item let go over it
// stays where it lay, and a right click on it uses nothing beneath.
TEST_F(RouteOverlaps, OverTheMerchantsWindowADropAndARightClickActOnNothingBeneath) {
    begin();
    auto next = std::make_shared<kemu::game::GameState>(*app->game);
    next->trade.edit().shop.emplace();
    next->trade.edit().shop->items = {{2900, 0, "short sword", 3500, 35u, 12}};
    app->game = next;
    hud_frames(3);
    std::optional<Rect> shop;
    app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
        if (auto r = tree.logical_rect("shop")) shop = kemu::ui::layout::physical(*r, tree.scale);
    });
    ASSERT_TRUE(shop);
    const auto [wx, wy] = square({94, 96, 7});
    ASSERT_FALSE(shop->contains(wx, wy));
    drag_to(wx, wy, shop->x + shop->w / 2, shop->y + shop->h - 10);
    EXPECT_EQ(sent<cmd::MoveItem>(fake_net.commands()), 0u);
    // Beside the window the same drop moves it.
    drag_to(wx, wy, shop->x - 20, shop->y + shop->h - 10);
    EXPECT_EQ(sent<cmd::MoveItem>(fake_net.commands()), 1u);
    move(shop->x + 10, shop->y + shop->h - 10);
    press(Button::Right, true);
    press(Button::Right, false);
    EXPECT_EQ(fake_net.commands().size(), 0u);
}

}  // namespace
}  // namespace vandel
