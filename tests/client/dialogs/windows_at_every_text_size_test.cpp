// Every window a player opens in the world, and the battle list's filter strip, laid out at each interface text
// size (100 %, 125 %, 150 %): no text, button or field is drawn over another, and none reaches past its window;
// in the trading windows and the Channels window no label is shortened with an ellipsis either.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/app/dock/dock_feature.hpp"
#include "client/dock/dock_app_support.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/game_windows.hpp"
#include "client/support/layout_audit.hpp"
#include "game/game_state.hpp"
#include "ui/layout.hpp"
#include "ui/text.hpp"
#include "ui/tree.hpp"

namespace vandel {
namespace {

namespace in = kemu::platform::input;

class WindowsAtEveryTextSize : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            app->input(in::MouseMoved{1, 1});
            app->frame_ui(clock.now());
        }
    }
    std::set<std::string> open_roots() {
        std::set<std::string> out;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            for (const auto& r : tree.roots()) out.insert(r.key);
        });
        return out;
    }
};

TEST_F(WindowsAtEveryTextSize, NothingOverlapsOrIsCut) {
    for (const auto& w : testing::game_windows()) {
        for (const std::uint8_t scale : {0, 1, 2}) {
            make_app();
            app->settings.ui_scale = scale;
            app->on_entered_world(1, false, false);
            settle();
            const auto before = open_roots();
            w.open(*app);
            settle();
            std::vector<std::string> faults;
            std::size_t opened = 0;
            app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
                for (const auto& r : tree.roots()) {
                    if (before.contains(r.key)) continue;
                    ++opened;
                    for (auto& f : testing::layout_faults(tree, r.key, w.whole_texts)) faults.push_back(std::move(f));
                }
            });
            EXPECT_GT(opened, 0u) << w.name << " did not open";
            EXPECT_TRUE(faults.empty()) << w.name << " at text size " << int(scale) << ":\n"
                                        << [&] {
                                               std::string s;
                                               for (const auto& f : faults) s += "  " + f + "\n";
                                               return s;
                                           }();
        }
    }
}

using SidePanelsAtEveryTextSize = testing::DockApp;

TEST_F(SidePanelsAtEveryTextSize, TheBattleListsFilterTogglesStandApart) {
    start();
    for (const std::uint8_t scale : {0, 1, 2}) {
        app->settings.ui_scale = scale;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { tree.close("hud/battle"); });
        app->feature<app::dock::DockFeature>().dock_frame_step();
        app->frame_ui(clock.now());
        app->frame_ui(clock.now());
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            ASSERT_TRUE(tree.is_open("hud/battle"));
            std::string faults;
            for (const auto& f : testing::layout_faults(tree, "hud/battle")) faults += "  " + f + "\n";
            EXPECT_TRUE(faults.empty()) << "at text size " << int(scale) << ":\n" << faults;
        });
    }
}

// The skills panel of a player with every value and skill: in each row the name and the value stand in boxes as
// tall as their text, and the bar starts under them (sharing at most the boxes' last pixel) and ends inside the
// row. At the usual text size the rows keep their 21 px (with a bar) and 15 px (without).
TEST_F(SidePanelsAtEveryTextSize, TheSkillsNamesValuesAndBarsStandApart) {
    start();
    auto game = std::make_unique<kemu::game::GameState>();
    game->player_id = 77;
    kemu::game::PlayerStats stats;
    stats.experience = 4'200'000;
    stats.level = 80;
    stats.level_percent = 30;
    stats.hp = 900;
    stats.max_hp = 1000;
    stats.mana = 300;
    stats.max_mana = 400;
    stats.soul = 100;
    stats.capacity = 1450;
    stats.magic_level = 30;
    stats.magic_level_percent = 40;
    game->stats = stats;
    std::array<kemu::game::SkillLevel, 7> skills{};
    for (std::uint8_t i = 0; i < 7; ++i) skills[i] = {static_cast<std::uint8_t>(60 + i), static_cast<std::uint8_t>(i * 10)};
    game->skills = skills;
    fake_net.push(net::ev::World{std::move(game)});
    app->woken();
    for (const std::uint8_t scale : {0, 1, 2}) {
        app->settings.ui_scale = scale;
        for (int i = 0; i < 3; ++i) {
            app->frame_housekeeping(clock.now());
            app->feature<app::dock::DockFeature>().dock_frame_step();
            app->frame_ui(clock.now());
        }
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            ASSERT_TRUE(tree.is_open("hud/skills"));
            const kemu::ui::layout::MeasureCx measure{&tree.metrics, nullptr};
            std::size_t rows = 0, bars = 0;
            std::vector<kemu::ui::tree::NodeId> stack{tree.root("hud/skills")->node};
            while (!stack.empty()) {
                const auto& n = tree.node(stack.back());
                stack.pop_back();
                for (const auto c : n.children) stack.push_back(c);
                if (n.widget->kind() != "row") continue;
                ++rows;
                const auto& row = n.rect;
                float text_bottom = row.y;
                std::optional<kemu::graphics::Rect> bar;
                for (const auto c : n.children) {
                    const auto& part = tree.node(c);
                    if (part.widget->kind() == "label") {
                        EXPECT_GE(part.rect.h + 1, part.widget->measure(measure).second)
                            << part.path.text() << " cuts its text at text size " << int(scale);
                        text_bottom = std::max(text_bottom, part.rect.y + part.rect.h);
                    } else {
                        bar = part.rect;
                    }
                }
                if (bar) {
                    ++bars;
                    EXPECT_GE(bar->y + 1, text_bottom) << n.path.text() << " at text size " << int(scale);
                    EXPECT_LE(bar->y + bar->h, row.y + row.h) << n.path.text() << " at text size " << int(scale);
                }
                EXPECT_LE(text_bottom, row.y + row.h) << n.path.text() << " at text size " << int(scale);
                if (scale == 0) {
                    EXPECT_EQ(row.h, bar ? 21 : 15) << n.path.text();
                }
            }
            EXPECT_GT(rows, 8u) << "at text size " << int(scale);
            EXPECT_GT(bars, 2u) << "at text size " << int(scale);
        });
    }
}

}  // namespace
}  // namespace vandel
