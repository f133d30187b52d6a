// The vitals panel as the client lays it out in its dock, at each interface text size (100, 125 and 150 %):
// each bar's number, drawn with its outline, stands inside the bar's track, both bars stay inside the panel's
// fixed body and apart, and the tooltips answer over the bars where they are drawn. At 100 % the bars keep their
// own places, 14 px high at (6, 0) and (6, 20) of the body.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/app/panels/panels_feature.hpp"
#include "client/app/panels/vitals_panel.hpp"
#include "client/dock/dock_app_support.hpp"
#include "client/support/recording_canvas.hpp"
#include "game/game_state.hpp"
#include "ui/paint.hpp"
#include "ui/text.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/bar.hpp"

namespace vandel {
namespace {

using kemu::graphics::Rect;
using VitalsAtEveryTextSize = testing::DockApp;

TEST_F(VitalsAtEveryTextSize, EachNumberStandsInsideItsBar) {
    start();
    auto game = std::make_unique<kemu::game::GameState>();
    game->player_id = 77;
    // Grouped amounts: the comma reaches below the digits, the separator above and below them.
    game->stats = kemu::game::PlayerStats{.hp = 12'345, .max_hp = 65'000, .mana = 9'871, .max_mana = 10'240};
    fake_net.push(net::ev::World{std::move(game)});
    app->woken();
    const std::vector<std::string> numbers{"12,345 / 65,000", "9,871 / 10,240"};
    for (const std::uint8_t scale : {0, 1, 2}) {
        SCOPED_TRACE("text size " + std::to_string(scale));
        app->settings.ui_scale = scale;
        for (int i = 0; i < 3; ++i) {
            app->frame_housekeeping(clock.now());
            app->feature<app::dock::DockFeature>().dock_frame_step();
            app->frame_ui(clock.now());
        }
        std::vector<Rect> bars;
        Rect frame;
        testing::RecordingCanvas canvas;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            ASSERT_TRUE(tree.is_open("hud/vitals"));
            frame = tree.node(tree.root("hud/vitals")->node).rect;
            std::vector<kemu::ui::tree::NodeId> stack{tree.root("hud/vitals")->node};
            std::vector<std::pair<std::string, Rect>> found;
            while (!stack.empty()) {
                const auto& n = tree.node(stack.back());
                stack.pop_back();
                for (const auto c : n.children) stack.push_back(c);
                if (n.widget->kind() == "bar") found.emplace_back(n.path.text(), n.rect);
            }
            std::ranges::sort(found, {}, [](const auto& f) { return f.second.y; });
            ASSERT_EQ(found.size(), 2u);
            EXPECT_TRUE(found[0].first.ends_with("/health")) << found[0].first;
            EXPECT_TRUE(found[1].first.ends_with("/mana")) << found[1].first;
            for (const auto& f : found) bars.push_back(f.second);
            kemu::ui::paint::NoSprites sprites;
            tree.paint_root("hud/vitals", canvas, sprites);
            // 1. Each number is drawn once, centred on its bar, its glyphs inside the track (the bar art's
            //    edge in from the bar's top and bottom), so that its outline never crosses the bar's rectangle.
            const float edge = static_cast<float>(kemu::ui::widgets::bar::ART_BORDER);
            for (std::size_t i = 0; i < 2; ++i) {
                SCOPED_TRACE(numbers[i]);
                const auto drawn = std::ranges::find(canvas.outlined, numbers[i], &testing::RecordedText::text);
                ASSERT_NE(drawn, canvas.outlined.end());
                const Rect& bar = bars[i];
                const auto ink = tree.metrics.ink_rows(drawn->text, drawn->size);
                ASSERT_TRUE(ink);
                const float top = drawn->y + ink->top, bottom = top + ink->height;
                EXPECT_GE(top, bar.y + edge) << "the number stands above its bar's track";
                EXPECT_LE(bottom, bar.y + bar.h - edge) << "the number reaches below its bar's track";
                EXPECT_GE(drawn->x, bar.x + edge);
                EXPECT_LE(drawn->x + tree.metrics.measure(drawn->text, drawn->size), bar.x + bar.w - edge);
            }
        });
        if (HasFatalFailure()) return;
        // 2. Both bars inside the body (under the 22 px title, above the 2 px edge), apart from each other.
        EXPECT_GE(bars[0].y, frame.y + 22);
        EXPECT_GE(bars[1].y, bars[0].y + bars[0].h + 2);
        EXPECT_LE(bars[1].y + bars[1].h, frame.y + frame.h - 2);
        if (scale == 0) {
            EXPECT_EQ(bars[0], (Rect{frame.x + 8, frame.y + 22, frame.w - 16, 14}));
            EXPECT_EQ(bars[1], (Rect{frame.x + 8, frame.y + 42, frame.w - 16, 14}));
        }
        // 3. The tooltips answer over each bar where it is drawn, near its top and its bottom, and not between.
        const auto& panels = app->feature<app::panels::PanelsFeature>();
        for (const float dy : {1.0f, bars[0].h - 1}) {
            EXPECT_EQ(panels.panel_tooltip_at(bars[0].x + 20, bars[0].y + dy), "Your character health is 12345 out of 65000.");
            EXPECT_EQ(panels.panel_tooltip_at(bars[1].x + 20, bars[1].y + dy), "Your character mana is 9871 out of 10240.");
        }
        const float between = (bars[0].y + bars[0].h + bars[1].y) / 2;
        EXPECT_EQ(panels.panel_tooltip_at(bars[0].x + 20, between), std::nullopt);
    }
}

}  // namespace
}  // namespace vandel
