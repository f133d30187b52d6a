// The VIP rows' tooltip through the frames the client runs, on a real window with the panel laid out: the pointer
// rests on a row and the band shows the VIP's saved description, or else the VIP's status; off the rows the
// panel shows none.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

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

}  // namespace
}  // namespace vandel
