// The bestiary tracker panel on a drawn dock: under the pointer, through the client's input path, which left
// presses land on the panel (and that a crosshair takes the press first), which clicks it takes and what a
// click on a row or on the empty state's button opens, and which right clicks it keeps from the world; and its
// place after leaving the world and entering it again.

#include <gtest/gtest.h>

#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/settings/cyclopedia_records.hpp"
#include "dock/dock_app_support.hpp"
#include "game/cyclopedia/message.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

namespace in = kemu::platform::input;
using kemu::graphics::Rect;
using View = app::cyclopedia::bestiary::BestiaryView;

constexpr auto tracker = dock_model::DockKind::panel(dock_model::bestiary_tracker_panel);

class TrackerPanel : public testing::DockApp {
protected:
    app::options::OptionsFeature& options() const { return app->feature<app::options::OptionsFeature>(); }

    app::cyclopedia::CyclopediaFeature& cyclopedia() const {
        return app->feature<app::cyclopedia::CyclopediaFeature>();
    }

    // A drawn dock with the tracker shown, following the wolf (12 kills) when `tracking`.
    void begin(bool tracking = true) {
        start();
        if (tracking) {
            ASSERT_TRUE(app->char_blob_save("bestiary_tracked", "wolf"));
        }
        std::vector<kemu::game::cyclopedia::CyclopediaMsg> answers;
        for (const std::string text :
             {R"({"t":"bestiary","v":"B","thresholds":{"easy":[10,50,100,7]},"part":0,"of":1,)"
              R"("rows":[[5,"Wolf","beast","easy","common",10,[1,2,3,4]]]})",
              R"({"t":"progress","kills":[[5,12]],"charm_points":40})"}) {
            auto m = kemu::game::cyclopedia::parse(text);
            ASSERT_TRUE(m) << text;
            answers.push_back(std::move(*m));
        }
        auto snapshot = std::make_unique<kemu::game::GameState>();
        snapshot->cyclopedia_messages = std::move(answers);
        fake_net.push(net::ev::World{std::move(snapshot)});
        app->woken();
        app->live_panels.bestiary_tracker = true;
        app->fit_docked_in(tracker);
        app->feature<app::dock::DockFeature>().dock_frame_step();
        hud_frames(2);
        const auto f = app->dock_item_frame(tracker);
        ASSERT_TRUE(f);
        frame = f->frame;
        (void)fake_net.commands();
    }
    void move(float x, float y) { app->input(in::MouseMoved{x, y}); }
    void button(bool pressed, kemu::platform::MouseButton::Kind kind = kemu::platform::MouseButton::Kind::Left) {
        in::MouseButton b;
        b.button.kind = kind;
        b.pressed = pressed;
        app->input(b);
    }
    void click_at(float x, float y) {
        move(x, y);
        button(true);
        button(false);
        hud_frames(1);
    }
    bool pressed() const { return cyclopedia().ui.bestiary.tracker_pressed; }
    // The middle of the first row, under the 22 px title strip.
    std::pair<float, float> row0() const { return {frame.x + frame.w / 2, frame.y + 22 + 18}; }

    Rect frame;
};

TEST_F(TrackerPanel, APressLandsOnThePanelUnlessSomethingElseHasThePointer) {
    begin();
    struct Case {
        const char* name;
        float dx, dy;  // from the frame's top left; a negative dy counts from its bottom
        bool options_open, crosshair;
        bool on_panel, crosshair_press;
    };
    // (40, 40) lies on the first row, 22 px under the title strip.
    const Case cases[] = {
        {"a row", 40, 40, false, false, true, false},
        {"the bottom grip belongs to the dock's resizing", 40, -2, false, false, false, false},
        {"beside the panel", -20, 40, false, false, false, false},
        {"another window open", 40, 40, true, false, false, false},
        {"a crosshair up takes the press first", 40, 40, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options().window.open = c.options_open;
        app->feature<app::map_pick::MapPickFeature>().crosshair.kind =
            c.crosshair ? app::map_pick::CrosshairKind::UseWith : app::map_pick::CrosshairKind::None;
        // A press inside first, so that each case also shows the press clearing what the last one set.
        move(frame.x + 40, frame.y + 40);
        if (!c.options_open && !c.crosshair) {
            button(true);
            EXPECT_TRUE(pressed());
            button(false);
            cyclopedia().ui.open = false;  // that click opened the row's creature
        }
        const float y = c.dy < 0 ? frame.y + frame.h + c.dy : frame.y + c.dy;
        move(frame.x + c.dx, y);
        button(true);
        EXPECT_EQ(pressed(), c.on_panel);
        EXPECT_EQ(app->routing.crosshair_press, c.crosshair_press);
        button(false);
        cyclopedia().ui.open = false;
        app->routing.crosshair_press = false;
        options().window.open = false;
        app->feature<app::map_pick::MapPickFeature>().crosshair.kind = app::map_pick::CrosshairKind::None;
    }
}

TEST_F(TrackerPanel, TheDocksResizeGripsAreTheBottomBandsOfShownExpandedItems) {
    begin();
    struct Case {
        const char* name;
        float dx, dy;  // from the frame's top left; a negative dy counts from its bottom
        bool grip;
    };
    const Case cases[] = {
        {"the tracker's bottom band", 40, -2, true},
        {"its last pixel row", 40, -1, true},
        {"just above the band", 40, -6, false},
        {"a row", 40, 40, false},
    };
    for (const auto& c : cases) {
        const float y = c.dy < 0 ? frame.y + frame.h + c.dy : frame.y + c.dy;
        EXPECT_EQ(app->bestiary_tracker_resize_grip_at(frame.x + c.dx, y), c.grip) << c.name;
    }
    // Collapsed, the tracker has no grip.
    app->toggle_collapsed(tracker);
    app->feature<app::dock::DockFeature>().dock_frame_step();
    hud_frames(1);
    const auto collapsed = app->dock_item_frame(tracker);
    ASSERT_TRUE(collapsed);
    EXPECT_FALSE(app->bestiary_tracker_resize_grip_at(collapsed->frame.x + 40, collapsed->frame.y + collapsed->frame.h - 2));
}

TEST_F(TrackerPanel, AClickOnARowOpensItsCreatureAndOnlyThere) {
    begin();
    struct Case {
        const char* name;
        bool collapsed, options_open;
        bool opens;
    };
    const Case cases[] = {
        {"the panel collapsed", true, false, false},
        {"another window open", false, true, false},
        {"a row of the open panel", false, false, true},
    };
    auto& ui = cyclopedia().ui;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (panel(dock_model::bestiary_tracker_panel).collapsed != c.collapsed) {
            app->toggle_collapsed(tracker);
            hud_frames(1);
        }
        options().window.open = c.options_open;
        const auto [x, y] = row0();
        click_at(x, y);
        options().window.open = false;
        EXPECT_EQ(ui.open, c.opens);
        if (c.opens) {
            EXPECT_EQ(ui.tab, app::cyclopedia::CyclopediaTab::Bestiary);
            EXPECT_EQ(ui.bestiary.view, View{View::Creature{5}});
        }
        ui.open = false;
    }
}

TEST_F(TrackerPanel, WithNothingTrackedItsButtonOpensTheBestiary) {
    begin(false);
    const auto button_rect = app->ui.tree->rect("hud/bestiary_tracker/rows/empty/open_bestiary");
    ASSERT_TRUE(button_rect);
    click_at(button_rect->x + button_rect->w / 2, button_rect->y + button_rect->h / 2);
    EXPECT_TRUE(cyclopedia().ui.open);
    EXPECT_EQ(cyclopedia().ui.tab, app::cyclopedia::CyclopediaTab::Bestiary);
    EXPECT_EQ(cyclopedia().ui.bestiary.view, View{View::Classes{}});
}

TEST_F(TrackerPanel, TheClickAndTheRightClickTakenByThePanel) {
    begin();
    const auto [x, y] = row0();
    struct Case {
        const char* name;
        float x, y;
        bool shown, options_open, pressed_before;
        bool click_taken, right_taken;
    };
    const Case cases[] = {
        {"on the panel", x, y, true, false, false, true, true},
        {"beside it", frame.x - 20, y, true, false, false, false, false},
        {"beside it, after a press on it", frame.x - 20, y, true, false, true, true, false},
        {"another window open", x, y, true, true, false, false, false},
        {"the panel hidden", x, y, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->live_panels.bestiary_tracker = c.shown;
        options().window.open = c.options_open;
        cyclopedia().ui.open = false;
        cyclopedia().ui.bestiary.tracker_pressed = c.pressed_before;
        EXPECT_EQ(app->right_click_bestiary_tracker(c.x, c.y), c.right_taken);
        EXPECT_EQ(cyclopedia().bestiary_tracker_click(c.x, c.y), c.click_taken);
        EXPECT_FALSE(pressed()) << "a click reads and clears the press";
        options().window.open = false;
        app->live_panels.bestiary_tracker = true;
    }
}

TEST_F(TrackerPanel, ItStandsWhereItWasAfterLeavingTheWorldAndEnteringAgain) {
    // A backpack fills the left column while the tracker is shown: the right column makes room for it there.
    start();
    app->settings.container_panel = 1;
    kemu::game::ContainerState backpack;
    backpack.id = 1;
    backpack.capacity = 20;
    update({backpack});
    hud_frames(1);
    app->live_panels.bestiary_tracker = true;
    app->fit_docked_in(tracker);
    app->feature<app::dock::DockFeature>().dock_frame_step();
    hud_frames(2);
    const auto before = app->dock_item_frame(tracker);
    ASSERT_TRUE(before);
    const auto right_column = app->dock_item_frame(dock_model::DockKind::panel(dock_model::battle_panel));
    ASSERT_TRUE(right_column);
    ASSERT_EQ(before->frame.x, right_column->frame.x) << "the tracker stands in the right column";

    // Leaving the world closes the backpack; the next entry restores the dock from its file.
    app->leave_game();
    enter();
    update({});
    clock.advance(std::chrono::seconds(3));
    app->feature<app::dock::DockFeature>().dock_frame_step();
    hud_frames(2);
    const auto again = app->dock_item_frame(tracker);
    ASSERT_TRUE(again) << "the tracker has no place after entering again";
    EXPECT_EQ(again->frame.x, before->frame.x) << "it stays in its column";
    EXPECT_EQ(again->frame.y, before->frame.y);
}

}  // namespace
}  // namespace vandel
