// Every window and HUD root the features declare (Feature::window_roots), each opened on a fresh client as
// the player or the server opens it, on the smallest window the client allows (984 x 648) and a large screen
// (1920 x 1080) at each interface text size (100 %, 125 %, 150 %), with the generated art: what each root paints
// stays inside its widgets' boxes and its window, is neither cut nor shortened, no two of its texts or parts are
// drawn over each other, and every picture it shows is painted. A root the features declare but that does not
// open, a root that opens without being declared, and a side panel of the dock that no feature declares are
// faults too, by name. Resting on a root of the game world, over grass with a line whispered on screen, the
// pointer shows no tooltip of the map or the HUD beneath a window, and no map text stands over a window (nor
// anywhere while the full map covers the map). Also the battle list's filter strip and the skills panel's rows,
// at each text size.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "client/app/dock/dock_feature.hpp"
#include "client/dock/dock_app_support.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/fixed_size_window.hpp"
#include "client/support/layout_audit.hpp"
#include "client/support/painted_audit.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/gl_window.hpp"
#include "ui/layout.hpp"
#include "ui/text.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {
namespace {

namespace in = kemu::platform::input;

struct ScreenSize {
    std::uint32_t width, height;
};

// The smallest window the client allows, and a large screen.
constexpr ScreenSize screens[] = {{984, 648}, {1920, 1080}};

class DeclaredWindows : public testing::AppFixture,
                        public ::testing::WithParamInterface<std::tuple<ScreenSize, std::uint8_t>> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string why;
        if (!kemu::graphics::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
        // The art the build generates: the title buttons' sheet, the icon sets, the pouches.
        const auto binary_dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path();
        ::setenv("KEMU_ASSETS_DIR", (binary_dir / "assets").c_str(), 1);
        // And the type table and sprites the build generates, which the client loads at its start: the windows that
        // show items paint only with both.
        auto dat = kemu::dat::load_dat(kemu::dat::default_dat_path());
        ASSERT_TRUE(dat);
        things = std::make_shared<const kemu::dat::Things>(std::move(*dat));
        auto spr = kemu::dat::spr::load_spr(kemu::dat::spr::default_spr_path());
        ASSERT_TRUE(spr);
        sprites = std::make_shared<const kemu::dat::spr::Sprites>(std::move(*spr));
        const auto [screen, scale] = GetParam();
        gl = std::make_unique<kemu::graphics::testing::GlWindow>(static_cast<int>(screen.width), static_cast<int>(screen.height));
        ASSERT_TRUE(*gl);
        window = std::make_shared<testing::FixedSizeWindow>(gl->get(), screen.width, screen.height);
        start_settings.ui_scale = scale;
    }
    void TearDown() override {
        if (app) app->renderer.reset();
        app.reset();
        gl.reset();
        AppFixture::TearDown();
    }

    // A client on the window, at the login form or with a character just in the world (its first update's
    // grace time over).
    void fresh_client(bool in_world) {
        if (app) app->renderer.reset();
        make_app();
        app->things = things;
        app->sprites = sprites;
        app->resumed(window);
        ASSERT_TRUE(app->renderer);
        settle();
        if (!in_world) return;
        app->pending_identity = persist::CharacterKey{"Velmora", "Aldric"};
        fake_net.push(net::ev::EnteredWorld{77, true, false});
        app->woken();
        auto state = std::make_unique<kemu::game::GameState>();
        state->player_id = 77;
        fake_net.push(net::ev::World{std::move(state)});
        app->woken();
        clock.advance(std::chrono::seconds(3));
        settle();
    }
    // Frames as the client draws and presents them, so that what a root holds counts as shown only once a
    // frame painted it: on the login side the whole frame; in the game world, whose world has no squares to
    // draw (its frame build stops before the interface), the frame's housekeeping and its hand-over to the
    // interface (the UI pass, the HUD pass and the band) as a drawn frame runs them, then presented.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            app->input(in::MouseMoved{1, 1});
            if (app->screen == Screen::InGame) {
                app->frame_housekeeping(clock.now());
                hud_frames(1);
                app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { tree.presented(clock.now()); });
            } else {
                clock.advance(std::chrono::milliseconds(16));
                app->redraw();
            }
        }
    }
    // The map beneath a root of the game world: grass on every square around the player and a line whispered on
    // screen, then the pointer resting in the root's middle for a frame. What stands over the root that does not
    // belong to it: a tooltip of the map or the HUD over a window (a HUD root's own tooltips belong to it), a map
    // text in a layer painted over the root's, and any map text while a window covers the whole map.
    std::vector<std::string> beneath_faults(const std::string& root) {
        const std::string whisper = "Psst, over here.";
        auto next = std::make_unique<kemu::game::GameState>(*app->game);
        const kemu::game::world::Position centre{100, 100, 7};
        next->world.emplace(centre);
        for (int dx = -10; dx <= 10; ++dx) {
            for (int dy = -8; dy <= 8; ++dy) {
                next->world->edit_tile({static_cast<std::uint16_t>(100 + dx), static_cast<std::uint16_t>(100 + dy), 7},
                                       [](kemu::game::world::Tile& t) { t.push_back(kemu::game::world::Item{100, 1}); });
            }
        }
        next->talk_lines = {{"Irvela", whisper, std::nullopt, 0, 4}};
        fake_net.push(net::ev::World{std::move(next)});
        app->woken();
        std::optional<kemu::graphics::Rect> rect;
        std::optional<kemu::graphics::Layer> layer;
        bool base = false;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            rect = tree.rect(root);
            for (const auto& [key, band] : tree.bands()) {
                if (key == root) layer = band;
            }
            if (const auto* r = tree.root(root)) base = r->kind.tag == kemu::ui::tree::RootKind::Tag::Base;
        });
        std::vector<std::string> faults;
        if (!rect || !layer) return faults;
        const float cx = rect->x + rect->w / 2, cy = rect->y + rect->h / 2;
        app->input(in::MouseMoved{cx, cy});
        clock.advance(std::chrono::seconds(1));
        app->frame_housekeeping(clock.now());
        hud_frames(1);
        // Only where the root itself stands at the pointer (the bars' root spans the screen but lets the map show
        // between its strips).
        bool stands = false;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            const float s = tree.scale > 0 ? tree.scale : 1;
            const auto top = tree.root_at(cx / s, cy / s, kemu::ui::input::BandRange::all());
            stands = top && tree.roots()[*top].key == root;
            if (stands && !base && tree.host_tooltip) {
                faults.push_back("tooltip \"" + *tree.host_tooltip + "\" over " + root);
            }
        });
        if (base) return faults;
        const auto& queues = app->renderer->queues();
        const bool map_covered = app->features.covers_map();
        for (std::size_t i = 0; i < kemu::graphics::layer_count; ++i) {
            for (const auto& t : queues.band(i).texts) {
                if (t.text != whisper) continue;
                const kemu::graphics::Rect box{t.x, t.y, app->renderer->measure_text(t.text, t.size), t.size};
                const bool over = box.x < rect->x + rect->w && rect->x < box.x + box.w && box.y < rect->y + rect->h &&
                                  rect->y < box.y + box.h;
                if (map_covered || (stands && over && i >= kemu::graphics::queue_index(*layer))) {
                    faults.push_back("map text \"" + t.text + "\" over " + root);
                    break;
                }
            }
        }
        return faults;
    }

    std::set<std::string> open_roots() {
        std::set<std::string> out;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            for (const auto& r : tree.roots()) out.insert(r.key);
        });
        return out;
    }

    std::unique_ptr<kemu::graphics::testing::GlWindow> gl;
    std::shared_ptr<testing::FixedSizeWindow> window;
    std::shared_ptr<const kemu::dat::Things> things;
    std::shared_ptr<const kemu::dat::spr::Sprites> sprites;
};

TEST_P(DeclaredWindows, NothingOverlapsOrIsCut) {
    const auto [screen, scale] = GetParam();
    fresh_client(false);
    const auto declared = app->features.window_roots();
    ASSERT_FALSE(declared.empty());
    std::set<std::string> names;
    for (const auto& opening : declared) names.insert(opening.root);
    // Every side panel of the dock is declared by the feature that fills it.
    for (const auto& [panel, band] : app->feature<app::dock::DockFeature>().paint_panel_roots()) {
        EXPECT_TRUE(names.contains(std::string(panel))) << "no feature declares the dock's side panel " << panel;
    }

    std::map<std::string, std::string> undeclared;  // root -> the opening it came with
    for (std::size_t i = 0; i < declared.size(); ++i) {
        const auto& [root, view, login_side, open] = declared[i];
        const std::string what = root + (view.empty() ? "" : " (" + view + ")");
        ASSERT_NO_FATAL_FAILURE(fresh_client(!login_side));
        const auto before = open_roots();
        app->features.window_roots()[i].open();
        settle();
        const auto after = open_roots();
        for (const auto& key : after) {
            if (!names.contains(key)) undeclared.emplace(key, what);
        }
        if (!after.contains(root)) {
            ADD_FAILURE() << "the declared root " << what << " did not open at " << screen.width << "x" << screen.height
                          << ", text size " << int(scale);
            continue;
        }
        std::vector<std::string> faults;
        app->with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            faults = testing::painted_faults(tree, root);
        });
        if (!login_side) {
            for (auto& fault : beneath_faults(root)) faults.push_back(std::move(fault));
        }
        EXPECT_TRUE(faults.empty()) << what << " at " << screen.width << "x" << screen.height << ", text size "
                                    << int(scale) << ":\n"
                                    << [&] {
                                           std::string s;
                                           for (const auto& f : faults) s += "  " + f + "\n";
                                           return s;
                                       }();
    }
    for (const auto& [root, opening] : undeclared) {
        ADD_FAILURE() << "the root " << root << " opened with " << opening << ", but no feature declares it";
    }
}

// "984x648_125": the screen and the text size in per cent.
std::string screen_and_size(const ::testing::TestParamInfo<std::tuple<ScreenSize, std::uint8_t>>& info) {
    const auto& screen = std::get<0>(info.param);
    return std::to_string(screen.width) + "x" + std::to_string(screen.height) + "_" +
           std::to_string(100 + 25 * std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EachScreenAndTextSize, DeclaredWindows,
                         ::testing::Combine(::testing::ValuesIn(screens), ::testing::Values(std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2})),
                         screen_and_size);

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
