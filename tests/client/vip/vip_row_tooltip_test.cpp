// The VIP rows' tooltip through the frames the client runs, on a real window with the panel laid out: the pointer
// rests on a row and the band shows the VIP's saved description, or else the VIP's status; off the rows the
// panel shows none. A panel floating over a docked one hides the docked panel's tooltips with the rest of it.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "client/app/vip/vip_feature.hpp"
#include "client/dock/dock_app_support.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;

class VipRowTooltip : public testing::DockApp {
protected:
    void SetUp() override {
        DockApp::SetUp();
        if (IsSkipped()) return;
        // Bea's marker on Irvela, as the edit dialog saved it.
        testing::write_file(config / "blobs" / "char" / "Aurel" / "Bea" / "vipinfo.txt", "7\t0\tmy guild\n");
        start();
        if (HasFatalFailure()) return;
        kemu::game::GameState snapshot;
        snapshot.player_id = 77;
        snapshot.stats = kemu::game::PlayerStats{.hp = 120, .max_hp = 200, .mana = 30, .max_mana = 50};
        snapshot.social.edit().vip = {{"Irvela", 7, 1}, {"Hollis", 8, 1}};
        fake_net.push(net::ev::World{std::make_unique<kemu::game::GameState>(std::move(snapshot))});
        app->woken();
        hud_frames(2);
        ASSERT_TRUE(app->ui.tree->is_open("hud/vip"));
    }
    // The pointer moved to the point and left there past the dwell, then a drawn frame: the tooltip it shows.
    std::optional<std::string> rest_on(float x, float y) {
        app->input(kemu::platform::input::MouseMoved{x, y});
        clock.advance(500ms);
        hud_frames(1);
        return app->ui.tree->host_tooltip;
    }
    // The health bar of the vitals panel, where it is drawn (physical px; the text size is 100 %).
    std::optional<kemu::graphics::Rect> health_bar() const {
        const auto& tree = *app->ui.tree;
        std::vector<kemu::ui::tree::NodeId> stack{tree.root("hud/vitals")->node};
        while (!stack.empty()) {
            const auto& n = tree.node(stack.back());
            stack.pop_back();
            if (n.widget->kind() == "bar" && n.path.text().ends_with("/health")) return n.rect;
            for (const auto c : n.children) stack.push_back(c);
        }
        return std::nullopt;
    }
    std::optional<kemu::graphics::Rect> row_of(std::uint32_t id) const {
        for (const auto& [rect, row] : dock().vip_row_hits) {
            if (row == id) return rect;
        }
        return std::nullopt;
    }
};

TEST_F(VipRowTooltip, ARowShowsItsDescriptionElseItsStatusAndTheBodyBesideShowsNone) {
    const auto irvela = row_of(7), hollis = row_of(8);
    ASSERT_TRUE(irvela && hollis);
    const auto body = app->ui.tree->rect("hud/vip/body");
    ASSERT_TRUE(body);
    struct Case {
        const char* where;
        float x, y;
        std::optional<std::string> tooltip;
    };
    const Case cases[] = {
        {"Irvela's row", irvela->x + 20, irvela->y + irvela->h / 2, "my guild"},
        {"Hollis's row", hollis->x + 20, hollis->y + hollis->h / 2, "Online"},
        {"the body below the rows", hollis->x + 20, hollis->y + hollis->h + 30, std::nullopt},
    };
    ASSERT_LT(hollis->y + hollis->h + 30, body->y + body->h) << "the panel ends below its rows";
    for (const auto& c : cases) EXPECT_EQ(rest_on(c.x, c.y), c.tooltip) << c.where;
}

// The pointer on a VIP row, then on the health bar: each tooltip goes while the battle list floats over the point,
// and comes back once it is docked again.
TEST_F(VipRowTooltip, ADockedPanelsTooltipGoesUnderAPanelFloatingOverIt) {
    const auto row = row_of(7);
    const auto health = health_bar();
    ASSERT_TRUE(row);
    ASSERT_TRUE(health) << "no health bar in the vitals panel";
    ASSERT_TRUE(app->ui.tree->is_open("hud/battle"));
    struct Case {
        const char* where;
        float x, y;
        const char* tooltip;
    };
    const Case cases[] = {
        {"a VIP row", row->x + 20, row->y + row->h / 2, "my guild"},
        {"the health bar", health->x + 20, health->y + health->h / 2, "Your character health is 120 out of 200."},
    };
    // Frames as the client draws them, so that the dock lays the battle list out again.
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(16ms);
            app->redraw();
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_EQ(rest_on(c.x, c.y), c.tooltip);
        // The battle list let go over the point, its body (under its title strip) standing there.
        panel(dock_model::battle_panel).floating = std::pair{c.x - 30, c.y - 40};
        frames(3);
        const auto battle = app->dock_item_frame(dock_model::DockKind::panel(dock_model::battle_panel));
        ASSERT_TRUE(battle && battle->frame.contains(c.x, c.y)) << "the battle list does not float over the point";
        EXPECT_EQ(rest_on(c.x + 1, c.y), std::nullopt) << "the tooltip stands over the floating battle list";
        panel(dock_model::battle_panel).floating.reset();
        frames(3);
        EXPECT_EQ(rest_on(c.x, c.y), c.tooltip) << "docked again, the battle list still hides the tooltip";
    }
}

}  // namespace
}  // namespace vandel
