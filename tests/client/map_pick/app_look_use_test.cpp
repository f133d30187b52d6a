// Look and use-with on what lies under the pointer, over a real window and renderer: the Look's stack
// index, container slots, the use-with that walks first to a distant square, trade-with targets, and
// what happens offline.

#include <gtest/gtest.h>

#include "client/app/containers/containers_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/app/walk/walk.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "platform/window.hpp"
#include "support/world_scene.hpp"

namespace {

using kemu::game::world::Position;
using vandel::testing::ItemSpec;
namespace cmd = vandel::net::cmd;
namespace flag = kemu::dat::flag;

constexpr std::uint16_t grass = 100;
constexpr std::uint16_t wall = 101;
constexpr std::uint16_t border = 102;  // counted past by a Look
constexpr std::uint16_t rope = 103;    // used with things, no charges
constexpr std::uint16_t rune = 104;    // used with creatures first
constexpr std::uint16_t charged = 105;
// The player's square: meadow() puts the player here and point() measures its screen offsets from
// it, so the two must stay in step.
constexpr Position centre{100, 100, 7};

// The flags steer the cases below: rope and 3483 both carry none, so where 3483 is handled
// differently from rope, the id alone makes the difference.
kemu::dat::Things look_types() {
    return vandel::testing::scene_types({ItemSpec{grass, {flag::ground}, 100}, ItemSpec{wall, {flag::blocks_walking}},
                                         ItemSpec{border, {flag::border}}, ItemSpec{rope, {}},
                                         ItemSpec{rune, {flag::multi_use}},
                                         ItemSpec{charged, {flag::chargeable}}, ItemSpec{3483, {}}});
}

// Reports a fixed 1280x960 size to the app, while the GL window behind the renderer is only 64x64.
// The size has to match the one point() passes to hud(), or the computed clicks would land on
// other squares.
struct FixedWindow final : kemu::platform::Window {
    void set_title(std::string_view) override {}
    kemu::platform::WindowState state() const override { return {}; }
    void set_fullscreen(bool) override {}
    void set_min_inner_size(kemu::platform::PhysicalSize) override {}
    kemu::platform::PhysicalSize inner_size() const override { return {1280, 960}; }
    SDL_Window* native() const override { return nullptr; }
};

class LookUseApp : public vandel::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string why;
        // Skipping returns from SetUp before a GL window is made. TearDown still runs then, which
        // is why it checks app first.
        if (!kemu::graphics::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
        fonts = std::make_unique<kemu::graphics::testing::AssetsFixture>();
        gl = std::make_unique<kemu::graphics::testing::GlWindow>(64, 64);
        ASSERT_TRUE(*gl);
    }
    void TearDown() override {
        // The renderer was created on the context that gl owns, so it is released here, while that
        // context still exists. The members of this class are destroyed before those of the base
        // fixture.
        if (app) app->renderer.reset();
        AppFixture::TearDown();
    }
    // Builds a fresh app in the world from the snapshot. Tests may call it again with the same
    // builder, which leaves no goal, pending action or crosshair from the round before.
    void enter(const vandel::testing::SnapshotBuilder& b, bool with_net = true) {
        make_app(with_net);
        auto made = kemu::graphics::Renderer::create({gl->get(), nullptr});
        ASSERT_TRUE(made.has_value());
        app->renderer = std::move(*made);
        app->window = std::make_shared<FixedWindow>();
        app->in_world = true;
        app->things = std::make_shared<kemu::dat::Things>(look_types());
        app->game = std::make_shared<kemu::game::GameState>(b.build());
        // Full opacity throughout, as if no floor fade were running.
        app->scene.floor_fade.opacities.fill(1.0f);
    }
    // The middle of a square of the player's floor on screen.
    std::pair<float, float> point(Position p) const {
        // The player's square sits in the middle of the view, and other squares lie whole tiles
        // away from it: {102, 100, 7} gives the middle plus two tiles to the right. The floor of p
        // is ignored, so only squares on the player's floor make sense here.
        const auto g = vandel::frame::view_geometry(app->hud(1280, 960).map, 0);
        return {g.view.x + g.view.w / 2 + (p.x - centre.x) * g.tile, g.view.y + g.view.h / 2 + (p.y - centre.y) * g.tile};
    }
    // Returns what look_at_point reports: true when a Look went out, false offline or on an
    // unknown square.
    bool look(Position p) {
        const auto [x, y] = point(p);
        return app->look_at_point(x, y);
    }
    // Sets the crosshair as if the item had already been picked from slot 2 of container 0, then
    // resolves the click on the middle of the target square.
    void use_with(std::uint16_t item, Position p) {
        app->feature<vandel::app::map_pick::MapPickFeature>().crosshair = {
            {65535, 64, 2}, item, 0, vandel::app::map_pick::CrosshairKind::UseWith};
        const auto [x, y] = point(p);
        app->resolve_use_with(x, y);
    }
    // An empty string stands for no message on the status line.
    std::string status() const {
        const auto& m = app->screen_messages.at(vandel::chat_model::ScreenZone::StatusLine);
        return m ? m->text : "";
    }

    std::unique_ptr<kemu::graphics::testing::AssetsFixture> fonts;
    std::unique_ptr<kemu::graphics::testing::GlWindow> gl;
};

// A 21 by 21 field of grass, x and y from 90 to 110, with the player in the middle. Squares beyond
// it are unknown to the map, and items added later stack above the grass at index 0.
vandel::testing::SnapshotBuilder meadow() {
    vandel::testing::SnapshotBuilder b(centre);
    for (std::uint16_t x = 90; x <= 110; ++x) {
        for (std::uint16_t y = 90; y <= 110; ++y) b.item({x, y, 7}, grass);
    }
    auto player = vandel::testing::creature(b.state.player_id);
    player.health = 100;
    b.creature(centre, player);
    return b;
}

TEST_F(LookUseApp, LookSendsTheStackIndexOfTheFirstThingWorthLookingAt) {
    auto b = meadow();
    for (int i = 0; i < 10; ++i) b.item({102, 100, 7}, border);  // 11 flagged items with the grass
    b.creature({102, 100, 7}, vandel::testing::creature(0x10000002));
    b.item({103, 100, 7}, border);  // only flagged items
    b.item({104, 100, 7}, rope);
    enter(b);

    struct Case {
        Position square;
        std::uint8_t stack;
    };
    // On the first square the grass and ten borders take indices 0 to 10, so the creature is found
    // at 11. With nothing but flagged items the index falls back to 0. The rope lies directly on
    // the grass, at 1.
    for (const auto& c : {Case{{102, 100, 7}, 11}, Case{{103, 100, 7}, 0}, Case{{104, 100, 7}, 1}}) {
        EXPECT_TRUE(look(c.square));
        // Taking the commands also empties the list, so each round counts only its own.
        const auto commands = fake_net.commands();
        ASSERT_EQ(commands.size(), 1u);
        const auto& sent = std::get<cmd::Look>(commands[0]);
        EXPECT_EQ(sent.pos, c.square);
        EXPECT_EQ(sent.stack, c.stack) << c.square.x;
    }
    // A square the map does not know sends nothing.
    EXPECT_FALSE(look({115, 100, 7}));
    EXPECT_TRUE(fake_net.commands().empty());
}

TEST_F(LookUseApp, LookAtAContainerSlotOrThroughAWindowToTheMap) {
    auto b = meadow();
    kemu::game::ContainerState bag;
    bag.id = 3;
    bag.items = {{rope, 1}, {rune, 1}};
    b.state.windows.edit().containers.push_back(bag);
    enter(b);
    const auto [x, y] = point({101, 100, 7});
    // An 80 pixel window centred on the square east of the player, with two 10 pixel cells along
    // its top edge. Its last value, 3, ties it to the bag's id.
    vandel::app::containers::ContainerWindowUi window{{x - 40, y - 40, 80, 80}, {{x - 40, y - 40, 10, 10}, {x - 20, y - 40, 10, 10}}, 3};
    app->feature<vandel::app::containers::ContainersFeature>().windows.push_back(window);

    EXPECT_TRUE(app->look_at_point(x - 15, y - 35));  // the second slot
    auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 1u);
    // In a container position x is 65535, y is 64 plus the container id (64 + 3 = 67) and z is the
    // slot counted from 0, so the second slot is 1.
    EXPECT_EQ(std::get<cmd::Look>(commands[0]).pos, (Position{65535, 67, 1}));

    EXPECT_TRUE(app->look_at_point(x, y));  // inside the window, outside its cells: the square beneath
    commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(std::get<cmd::Look>(commands[0]).pos, (Position{101, 100, 7}));
}

TEST_F(LookUseApp, OfflineALookOrAUseWithSaysNothingWasSent) {
    enter(meadow(), /*with_net=*/false);
    EXPECT_FALSE(look({101, 100, 7}));
    EXPECT_EQ(status(), vandel::app::not_sent_text);

    // Clears the text the Look left, so the next check can only pass on a message from the
    // use-with.
    app->screen_messages.clear_all();
    // The target is four squares away, which online would start a walk. Offline the crosshair is
    // still dropped, but neither a goal nor a predicted step may remain.
    use_with(rope, {104, 100, 7});
    EXPECT_EQ(status(), vandel::app::not_sent_text);
    EXPECT_EQ(app->feature<vandel::app::map_pick::MapPickFeature>().crosshair.kind,
              vandel::app::map_pick::CrosshairKind::None);
    EXPECT_FALSE(app->feature<vandel::app::walk::WalkFeature>().state.goal);
    EXPECT_FALSE(app->scene.predicted_step);
}

TEST_F(LookUseApp, UseWithWalksFirstToADistantSquare) {
    struct Case {
        const char* name;
        std::uint16_t item;
        Position target;
        bool walks;
        // Read only when walks is true.
        Position goal = {};
    };
    auto b = meadow();
    b.item({104, 100, 7}, wall);
    b.item({104, 95, 7}, wall);
    // Walls on all eight squares around {104, 95, 7} leave no free square to stand on beside it,
    // while the wall at {104, 100, 7} can still be reached from the west.
    for (std::uint16_t x = 103; x <= 105; ++x) {
        for (std::uint16_t y = 94; y <= 96; ++y) {
            if (x != 104 || y != 95) b.item({x, y, 7}, wall);
        }
    }
    // For a walkable target the goal is the target square itself; for a wall it is a free square
    // next to it. A diagonal neighbour such as {101, 101, 7} counts as adjacent.
    const std::vector<Case> cases = {
        {"two squares away", rope, {102, 100, 7}, true, {102, 100, 7}},
        {"adjacent", rope, {101, 101, 7}, false},
        {"the one item always used at once", 3483, {102, 100, 7}, false},
        {"a charged item", charged, {102, 100, 7}, false},
        {"a distant wall: beside it", rope, {104, 100, 7}, true, {103, 100, 7}},
        {"a walled-in wall: at once", rope, {104, 95, 7}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter(b);
        use_with(c.item, c.target);
        const auto commands = fake_net.commands();
        ASSERT_EQ(commands.size(), 1u);
        // Only the walk is sent now. The use waits in pending, which keeps the target, the goal,
        // and the source slot and item needed to send it later.
        if (c.walks) {
            EXPECT_TRUE(std::holds_alternative<cmd::AutoWalk>(commands[0]));
            EXPECT_EQ(app->feature<vandel::app::walk::WalkFeature>().state.goal, c.goal);
            EXPECT_EQ(app->feature<vandel::app::walk::WalkFeature>().state.pending,
                      (vandel::app::walk::PendingAction{vandel::app::walk::use_with_action, c.target, c.goal,
                                                        {65535, 64, 2}, c.item, 0}));
        } else {
            const auto& used = std::get<cmd::UseWith>(commands[0]);
            EXPECT_EQ(used.to, c.target);
            EXPECT_EQ(used.from_item, c.item);
            EXPECT_FALSE(app->feature<vandel::app::walk::WalkFeature>().state.goal);
        }
    }
}

TEST_F(LookUseApp, UseWithFindsCreaturesFirstAndNothingOnAnEmptySlot) {
    auto b = meadow();
    b.creature({102, 100, 7}, vandel::testing::creature(0x10000002));
    enter(b);
    // The creature is two squares away, yet the command goes out at once and no walk comes first.
    use_with(rune, {102, 100, 7});
    auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(std::get<cmd::UseOnCreature>(commands[0]).creature, 0x10000002u);

    // The game state has no container 3 here, so the cell has nothing behind it. The click is not
    // passed on to the map square beneath, and the crosshair is dropped all the same.
    const auto [x, y] = point({101, 100, 7});
    app->feature<vandel::app::containers::ContainersFeature>().windows.push_back(
        {{x - 40, y - 40, 80, 80}, {{x - 40, y - 40, 10, 10}}, 3});
    app->feature<vandel::app::map_pick::MapPickFeature>().crosshair = {
        {65535, 64, 2}, rope, 0, vandel::app::map_pick::CrosshairKind::UseWith};
    app->resolve_use_with(x - 35, y - 35);  // a slot of a container the game state does not hold
    EXPECT_TRUE(fake_net.commands().empty());
    EXPECT_EQ(app->feature<vandel::app::map_pick::MapPickFeature>().crosshair.kind,
              vandel::app::map_pick::CrosshairKind::None);
}

// Both creatures come from the same helper and differ in the id they are given: 0x10000002 is
// accepted as a trade partner, 0x40000001 is not. The player's own square is refused too.
TEST_F(LookUseApp, TradeWithOnlyOtherPlayers) {
    auto b = meadow();
    b.creature({101, 100, 7}, vandel::testing::creature(0x10000002));
    b.creature({102, 100, 7}, vandel::testing::creature(0x40000001));
    enter(b);
    struct Case {
        Position square;
        bool sent;
    };
    for (const auto& c : {Case{centre, false}, Case{{102, 100, 7}, false}, Case{{101, 100, 7}, true}}) {
        // Set anew for each square, so no round depends on what resolving the last click left
        // behind.
        app->feature<vandel::app::map_pick::MapPickFeature>().crosshair = {
            {65535, 64, 2}, rope, 1, vandel::app::map_pick::CrosshairKind::TradeWith};
        const auto [x, y] = point(c.square);
        app->resolve_use_with(x, y);
        const auto commands = fake_net.commands();
        ASSERT_EQ(commands.size(), c.sent ? 1u : 0u) << c.square.x;
        if (c.sent) {
            EXPECT_EQ(std::get<cmd::RequestTrade>(commands[0]).creature, 0x10000002u);
        }
    }
}

}  // namespace
