// Leaving the world ends every drag under way, through the pointer events and the network events the client
// gets: an item carried when the session ended is dropped nowhere in the next one, and a panel dragged then is
// saved and found again where it came from.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/app/containers/containers_feature.hpp"
#include "client/dock/dock_app_support.hpp"
#include "game/game_state.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::graphics::Rect;

class LeavingEndsDrags : public testing::DockApp {
protected:
    // The server ends the session; the character list follows.
    void session_ends() {
        fake_net.push(net::ev::SessionEnded{"The session ended."});
        app->woken();
        ASSERT_FALSE(app->in_world);
    }
    void enter_again() {
        enter();
        update({});
        clock.advance(3s);
        dock().dock_frame_step();
    }
    // A backpack of three items, drawn as its window.
    std::vector<Rect> open_backpack() {
        kemu::game::ContainerState bag;
        bag.id = 0;
        bag.item_id = 2854;
        bag.name = "backpack";
        bag.capacity = 20;
        bag.total = 3;
        bag.items = {{3031, 5}, {3031, 7}, {3031, 9}};
        update({bag});
        app->draw_container_windows(clock.now());
        const auto& windows = app->feature<app::containers::ContainersFeature>().windows;
        return windows.empty() ? std::vector<Rect>{} : windows.front().slots;
    }
};

TEST_F(LeavingEndsDrags, AnItemCarriedWhenTheSessionEndedIsDroppedNowhereInTheNext) {
    start();
    auto slots = open_backpack();
    ASSERT_GE(slots.size(), 3u);
    // Picked up from the first cell and carried towards the third.
    move(slots[0].x + slots[0].w / 2, slots[0].y + slots[0].h / 2);
    button(true);
    move(slots[1].x + slots[1].w / 2, slots[1].y + slots[1].h / 2);
    move(slots[2].x + slots[2].w / 2, slots[2].y + slots[2].h / 2);
    ASSERT_TRUE(app->item_drag);

    session_ends();
    EXPECT_FALSE(app->item_drag);
    EXPECT_FALSE(app->pointer_dragging);

    // In the next session the button comes up over the same backpack's third cell: nothing moves.
    enter_again();
    slots = open_backpack();
    ASSERT_GE(slots.size(), 3u);
    fake_net.commands();
    move(slots[2].x + slots[2].w / 2 + 1, slots[2].y + slots[2].h / 2);
    button(false);
    const auto sent = fake_net.commands();
    EXPECT_TRUE(std::ranges::none_of(sent, [](const auto& c) { return std::holds_alternative<net::cmd::MoveItem>(c); }));
}

TEST_F(LeavingEndsDrags, APanelDraggedWhenTheSessionEndedIsSavedWhereItCameFrom) {
    start();
    dock().dock_frame_step();
    const auto vip_kind = dock_model::DockKind::panel(dock_model::vip_panel);
    const Rect vip = app->dock_item_frame(vip_kind)->frame;
    move(vip.x + 20, vip.y + 8);
    button(true);
    move(vip.x + 400, vip.y + 100);
    ASSERT_TRUE(dock().dock.drag);
    ASSERT_TRUE(panel(dock_model::vip_panel).floating);

    session_ends();
    EXPECT_FALSE(dock().dock.drag);

    // The next entry reads the dock back: the panel stands in its column as before the press.
    enter_again();
    EXPECT_FALSE(panel(dock_model::vip_panel).floating);
    ASSERT_TRUE(app->dock_item_frame(vip_kind));
    EXPECT_EQ(app->dock_item_frame(vip_kind)->frame, vip);
    // The button that comes up afterwards moves nothing.
    button(false);
    dock().dock_frame_step();
    EXPECT_EQ(app->dock_item_frame(vip_kind)->frame, vip);
}

}  // namespace
}  // namespace vandel
