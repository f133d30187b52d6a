// The mouse on the game view through the application's input entry: clicks walk, look, open the context
// menu and pick its rows; right clicks use, open and start the crosshair; drags move items; and the menu's
// actions performed with and without a connection.

#include <gtest/gtest.h>

#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/menu_window.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/fixed_size_window.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "platform/window.hpp"
#include "support/world_scene.hpp"
#include "ui/layout.hpp"
#include "ui/tree/tree.hpp"

namespace {

using kemu::game::world::Position;
using vandel::testing::ItemSpec;
namespace cmd = vandel::net::cmd;
namespace cm = vandel::app::context_menu;
namespace flag = kemu::dat::flag;
namespace in = kemu::platform::input;
using Button = kemu::platform::MouseButton::Kind;
using kemu::platform::Modifiers;

constexpr std::uint16_t grass = 100;
constexpr std::uint16_t chest = 101;  // a container
constexpr std::uint16_t rune = 102;   // used with a target
constexpr std::uint16_t coins = 103;  // stackable
constexpr std::uint16_t stone = 104;  // plain, movable, rotatable
constexpr std::uint16_t door = 105;   // used, not movable
constexpr std::uint16_t moss = 106;   // lies at the bottom: a drag passes over it
constexpr Position centre{100, 100, 7};
constexpr std::uint32_t rat = 0x40000010;
constexpr std::uint32_t ghost = 0x80000001;
constexpr std::uint32_t other_player = 0x10000002;

kemu::dat::Things mouse_types() {
    return vandel::testing::scene_types({ItemSpec{grass, {flag::ground}, 100}, ItemSpec{chest, {flag::container, flag::not_moveable}},
                                         ItemSpec{rune, {flag::multi_use, flag::pickupable}},
                                         ItemSpec{coins, {flag::stackable, flag::pickupable}},
                                         ItemSpec{stone, {flag::rotatable, flag::pickupable}},
                                         ItemSpec{door, {flag::force_use, flag::not_moveable}},
                                         ItemSpec{moss, {flag::on_bottom, flag::not_moveable}}});
}

vandel::testing::SnapshotBuilder meadow() {
    vandel::testing::SnapshotBuilder b(centre);
    for (std::uint16_t x = 90; x <= 110; ++x) {
        for (std::uint16_t y = 90; y <= 110; ++y) b.item({x, y, 7}, grass);
    }
    auto player = vandel::testing::creature(b.state.player_id);
    player.name = "Aldric";
    b.creature(centre, player);
    b.item({101, 100, 7}, chest);
    b.item({99, 100, 7}, rune);
    b.item({100, 101, 7}, coins, 100);
    b.item({100, 99, 7}, stone);
    b.item({104, 100, 7}, door);
    b.item({97, 100, 7}, chest);  // a corpse under a rat
    auto r = vandel::testing::creature(rat);
    r.name = "Rat";
    b.creature({97, 100, 7}, r);
    b.creature({100, 97, 7}, vandel::testing::creature(ghost));
    auto p = vandel::testing::creature(other_player);
    p.name = "Bo";
    b.creature({102, 102, 7}, p);
    return b;
}

class MouseRoutes : public vandel::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string why;
        if (!kemu::graphics::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
        fonts = std::make_unique<kemu::graphics::testing::AssetsFixture>();
        gl = std::make_unique<kemu::graphics::testing::GlWindow>(64, 64);
        ASSERT_TRUE(*gl);
        link_system_fonts();
    }
    void TearDown() override {
        if (app) app->renderer.reset();
        AppFixture::TearDown();
    }
    void enter(bool with_net = true) {
        make_app(with_net);
        auto made = kemu::graphics::Renderer::create({gl->get(), nullptr});
        ASSERT_TRUE(made.has_value());
        app->renderer = std::move(*made);
        app->window = std::make_shared<vandel::testing::FixedSizeWindow>(nullptr, 1280, 960);
        app->in_world = true;
        app->screen = vandel::Screen::InGame;
        app->things = std::make_shared<kemu::dat::Things>(mouse_types());
        app->game = std::make_shared<kemu::game::GameState>(meadow().build());
        app->scene.floor_fade.opacities.fill(1.0f);
    }
    std::pair<float, float> point(Position p) const {
        const auto g = vandel::frame::view_geometry(app->hud(1280, 960).map, 0);
        return {g.view.x + g.view.w / 2 + (p.x - centre.x) * g.tile, g.view.y + g.view.h / 2 + (p.y - centre.y) * g.tile};
    }
    // The meadow with container 3 open: a bag of eight cells holding a rune and seven coins.
    void open_bag() {
        auto state = meadow().build();
        kemu::game::ContainerState bag;
        bag.id = 3;
        bag.capacity = 8;
        bag.items = {{rune, 1}, {coins, 7}};
        state.windows.edit().containers.push_back(bag);
        app->game = std::make_shared<kemu::game::GameState>(std::move(state));
    }
    void move(float x, float y) { app->input(in::MouseMoved{x, y}); }
    void button(Button kind, bool pressed, Modifiers m = {}) { app->input(in::MouseButton{{kind}, pressed, m}); }
    void click(std::pair<float, float> at, Modifiers m = {}, Button kind = Button::Left) {
        move(at.first, at.second);
        button(kind, true, m);
        button(kind, false, m);
    }
    void drag(Position from, Position to, Modifiers m = {}) {
        const auto [x0, y0] = point(from);
        const auto [x1, y1] = point(to);
        move(x0, y0);
        button(Button::Left, true, m);
        move((x0 + x1) / 2, (y0 + y1) / 2);
        move(x1, y1);
        button(Button::Left, false, m);
    }
    std::vector<std::string> menu_labels() const {
        std::vector<std::string> out;
        if (app->feature<vandel::app::context_menu::ContextMenuFeature>().menu) {
            for (const auto& r : app->feature<vandel::app::context_menu::ContextMenuFeature>().menu->rows)
                out.push_back(r.label);
        }
        return out;
    }
    // The middle of row i of the open menu window, as the tree laid it out.
    std::pair<float, float> menu_row(std::size_t i) {
        std::optional<kemu::graphics::Rect> r;
        app->with_ui([&](vandel::ClientApp&, kemu::ui::tree::Ui& tree) {
            if (auto l = tree.logical_rect("context_menu/" + std::to_string(i))) r = kemu::ui::layout::physical(*l, tree.scale);
        });
        EXPECT_TRUE(r) << "row " << i;
        return r ? std::pair{r->x + r->w / 2, r->y + r->h / 2} : std::pair{0.0f, 0.0f};
    }
    bool menu_root_open() {
        bool open = false;
        app->with_ui([&](vandel::ClientApp&, kemu::ui::tree::Ui& tree) { open = tree.is_open(cm::root_name); });
        return open;
    }
    std::string status() const {
        const auto& m = app->screen_messages.at(vandel::chat_model::ScreenZone::StatusLine);
        return m ? m->text : "";
    }
    template <class C>
    std::vector<C> sent() {
        std::vector<C> out;
        for (auto& c : fake_net.commands()) {
            if (auto* x = std::get_if<C>(&c)) out.push_back(*x);
        }
        return out;
    }

    std::unique_ptr<kemu::graphics::testing::AssetsFixture> fonts;
    std::unique_ptr<kemu::graphics::testing::GlWindow> gl;
};

TEST_F(MouseRoutes, LeftClickWalksShiftClickLooksAltClickOnNobodyDoesNothing) {
    enter();
    click(point({103, 102, 7}));
    const auto walks = sent<cmd::AutoWalk>();
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_EQ(app->feature<vandel::app::walk::WalkFeature>().state.goal, (Position{103, 102, 7}));

    click(point({100, 99, 7}), {.shift = true});
    const auto looks = sent<cmd::Look>();
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].pos, (Position{100, 99, 7}));
    EXPECT_EQ(looks[0].stack, 1);

    click(point({103, 103, 7}), {.alt = true});
    EXPECT_TRUE(fake_net.commands().empty());
    click(point({97, 100, 7}), {.alt = true});
    const auto attacks = sent<cmd::Attack>();
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(attacks[0].creature, rat);
    EXPECT_EQ(app->attack_target, rat);
}

TEST_F(MouseRoutes, CtrlClickOpensTheGameViewMenuAndAClickOnARowPerformsIt) {
    enter();
    struct Case {
        Position square;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {{97, 100, 7}, {"Look", "Attack", "Follow", "Open", "Cancel"}},  // a monster on its corpse
        {{100, 97, 7}, {"Look", "Follow", "Cancel"}},                    // a creature that cannot be attacked
        {centre, {"Look", "Use", "Set outfit", "Copy name", "Cancel"}},  // only the player on the grass
        {{102, 102, 7},
         {"Look", "Use", "Attack", "Follow", "Message to Bo", "Add to VIP list", "Ignore Bo", "Invite to party",
          "Report rule violation", "Copy name", "Cancel"}},
        {{100, 99, 7}, {"Look", "Use", "Rotate", "Trade with", "Cancel"}},
        {{99, 100, 7}, {"Look", "Use with", "Trade with", "Cancel"}},
    };
    for (const auto& c : cases) {
        click(point(c.square), {.ctrl = true});
        EXPECT_EQ(menu_labels(), c.rows) << c.square.x << "," << c.square.y;
        EXPECT_TRUE(menu_root_open());
        // A click outside the menu only closes it.
        click(point({92, 92, 7}));
        EXPECT_FALSE(app->feature<vandel::app::context_menu::ContextMenuFeature>().menu);
        EXPECT_FALSE(menu_root_open());
        EXPECT_TRUE(fake_net.commands().empty()) << "the click beside the menu walked";
    }
    // The monster's menu: "Attack" clicked in the window attacks it.
    click(point({97, 100, 7}), {.ctrl = true});
    click(menu_row(1));
    EXPECT_FALSE(app->feature<vandel::app::context_menu::ContextMenuFeature>().menu);
    const auto attacks = sent<cmd::Attack>();
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(attacks[0].creature, rat);
    // Reopened, the row reads "Stop attack" and "Look" sends the look at the rat's stack position.
    click(point({97, 100, 7}), {.ctrl = true});
    EXPECT_EQ(menu_labels()[1], "Stop attack");
    click(menu_row(0));
    const auto looks = sent<cmd::Look>();
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].pos, (Position{97, 100, 7}));
    EXPECT_EQ(looks[0].stack, 1);
    // Escape closes an open menu.
    click(point({97, 100, 7}), {.ctrl = true});
    app->input(in::Key{kemu::platform::Key::Escape, {}, true});
    EXPECT_FALSE(app->feature<vandel::app::context_menu::ContextMenuFeature>().menu);
    // So does leaving the world: nothing stays of a world that is gone.
    click(point({97, 100, 7}), {.ctrl = true});
    ASSERT_TRUE(menu_root_open());
    app->leave_game();
    EXPECT_FALSE(app->feature<vandel::app::context_menu::ContextMenuFeature>().menu);
    EXPECT_FALSE(menu_root_open());
}

TEST_F(MouseRoutes, RightClickUsesOpensWalksThereOrStartsTheCrosshair) {
    enter();
    // The chest beside the player opens into the first free container number.
    click(point({101, 100, 7}), {}, Button::Right);
    auto uses = sent<cmd::UseItem>();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].pos, (Position{101, 100, 7}));
    EXPECT_EQ(uses[0].item, chest);
    EXPECT_EQ(uses[0].stack, 1);
    EXPECT_EQ(uses[0].index, 0);

    // A rune starts the crosshair; a right click cancels it without a menu; the next one goes to the rat.
    click(point({99, 100, 7}), {}, Button::Right);
    EXPECT_EQ(app->feature<vandel::app::map_pick::MapPickFeature>().crosshair.kind,
              vandel::app::map_pick::CrosshairKind::UseWith);
    // The crosshair stands at the pointer: the cross centred on it, the hint below right.
    std::optional<kemu::graphics::Rect> cross, hint;
    app->with_ui([&](vandel::ClientApp&, kemu::ui::tree::Ui& tree) {
        cross = tree.logical_rect("crosshair/cross");
        hint = tree.logical_rect("crosshair/hint");
    });
    const auto [px, py] = point({99, 100, 7});
    ASSERT_TRUE(cross && hint);
    EXPECT_EQ(cross->x + cross->w / 2, px);
    EXPECT_EQ(cross->y + cross->h / 2, py);
    EXPECT_EQ(hint->x, px + 12);
    EXPECT_EQ(hint->y, py + 12);
    click(point({99, 100, 7}), {}, Button::Right);
    EXPECT_EQ(app->feature<vandel::app::map_pick::MapPickFeature>().crosshair.kind,
              vandel::app::map_pick::CrosshairKind::None);
    EXPECT_FALSE(app->feature<vandel::app::context_menu::ContextMenuFeature>().menu);
    click(point({99, 100, 7}), {}, Button::Right);
    click(point({97, 100, 7}));
    const auto on_rat = sent<cmd::UseOnCreature>();
    ASSERT_EQ(on_rat.size(), 1u);
    EXPECT_EQ(on_rat[0].creature, rat);
    EXPECT_EQ(on_rat[0].pos, (Position{99, 100, 7}));
    EXPECT_EQ(on_rat[0].item, rune);
    EXPECT_EQ(app->feature<vandel::app::map_pick::MapPickFeature>().crosshair.kind,
              vandel::app::map_pick::CrosshairKind::None);

    // A door four squares away: walk there first, use on arrival.
    click(point({104, 100, 7}), {}, Button::Right);
    EXPECT_EQ(sent<cmd::AutoWalk>().size(), 1u);
    EXPECT_EQ(app->feature<vandel::app::walk::WalkFeature>().state.pending.kind, vandel::app::walk::use_action);
    EXPECT_EQ(app->feature<vandel::app::walk::WalkFeature>().state.pending.target, (Position{104, 100, 7}));

    // Ctrl+right click opens the menu; the next right click only closes it.
    click(point({101, 100, 7}), {.ctrl = true}, Button::Right);
    EXPECT_EQ(menu_labels(), (std::vector<std::string>{"Look", "Open", "Cancel"}));
    click(point({101, 100, 7}), {}, Button::Right);
    EXPECT_FALSE(app->feature<vandel::app::context_menu::ContextMenuFeature>().menu);
    EXPECT_TRUE(fake_net.commands().empty());
}

TEST_F(MouseRoutes, RightClickGreetsAnNpcWithinReachAndAttacksAMonster) {
    enter();
    // The NPC three squares north: "hi" in the NPCs' channel, addressed to it; nobody is attacked.
    click(point({100, 97, 7}), {}, Button::Right);
    auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 1u);
    const auto& hi = std::get<cmd::SayChannelTo>(commands[0]);
    EXPECT_EQ(hi.channel, 9);
    EXPECT_EQ(hi.text, "hi");
    EXPECT_EQ(hi.creature, ghost);
    EXPECT_FALSE(app->attack_target);
    // The rat on its corpse is attacked.
    click(point({97, 100, 7}), {}, Button::Right);
    commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(std::get<cmd::Attack>(commands[0]).creature, rat);
}

TEST_F(MouseRoutes, DraggingAnItemMovesItOrAsksForTheAmount) {
    enter();
    drag({100, 99, 7}, {102, 99, 7});
    auto moves = sent<cmd::MoveItem>();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].from, (Position{100, 99, 7}));
    EXPECT_EQ(moves[0].from_stack, 1);
    EXPECT_EQ(moves[0].item, stone);
    EXPECT_EQ(moves[0].to, (Position{102, 99, 7}));
    EXPECT_EQ(moves[0].count, 1);
    EXPECT_FALSE(app->item_drag);
    EXPECT_FALSE(app->pointer_dragging);

    // A stack of 100: Shift moves one, Ctrl all, neither asks.
    drag({100, 101, 7}, {101, 101, 7}, {.shift = true});
    drag({100, 101, 7}, {101, 101, 7}, {.ctrl = true});
    moves = sent<cmd::MoveItem>();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].count, 1);
    EXPECT_EQ(moves[1].count, 100);
    drag({100, 101, 7}, {101, 101, 7});
    EXPECT_TRUE(fake_net.commands().empty());
    ASSERT_TRUE(app->feature<vandel::app::dialogs::move_dialog::MoveDialogFeature>().dialog.open());
    EXPECT_EQ(app->feature<vandel::app::dialogs::move_dialog::MoveDialogFeature>().dialog.request.count, 100);
    // While the dialog is open no new drag starts; Escape closes it.
    app->input(in::Key{kemu::platform::Key::Escape, {}, true});
    ASSERT_FALSE(app->feature<vandel::app::dialogs::move_dialog::MoveDialogFeature>().dialog.open());

    // A press and release on one square is a click: it walks, never moves.
    const auto [x, y] = point({100, 99, 7});
    move(x, y);
    button(Button::Left, true);
    move(x + 2, y + 2);
    button(Button::Left, false);
    EXPECT_TRUE(sent<cmd::MoveItem>().empty());

    // From a container window's cell to the map and back into the window's last cell.
    open_bag();
    const auto [wx, wy] = point({95, 95, 7});
    app->feature<vandel::app::containers::ContainersFeature>().windows = {
        {{wx - 40, wy - 40, 80, 80}, {{wx - 30, wy - 10, 12, 12}, {wx, wy - 10, 12, 12}}, 3}};
    move(wx - 24, wy - 4);
    button(Button::Left, true);
    const auto [tx, ty] = point({103, 103, 7});
    move(tx - 10, ty - 10);
    move(tx, ty);
    button(Button::Left, false);
    const auto [sx, sy] = point({100, 99, 7});
    move(sx, sy);
    button(Button::Left, true);
    move(wx, wy + 20);
    move(wx + 20, wy + 30);  // inside the window, on no cell
    button(Button::Left, false);
    moves = sent<cmd::MoveItem>();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].from, (Position{65535, 0x43, 0}));
    EXPECT_EQ(moves[0].from_stack, 0);
    EXPECT_EQ(moves[0].to, (Position{103, 103, 7}));
    EXPECT_EQ(moves[1].from, (Position{100, 99, 7}));
    EXPECT_EQ(moves[1].item, stone);
    EXPECT_EQ(moves[1].to, (Position{65535, 0x43, 1}));

    // A crowded square: the stone lies above the grass and ten layers of moss, and the stack position a drag
    // carries for it stops at 9.
    auto crowded = meadow();
    for (int i = 0; i < 10; ++i) crowded.item({102, 98, 7}, moss);
    crowded.item({102, 98, 7}, stone);
    app->game = std::make_shared<kemu::game::GameState>(crowded.build());
    app->feature<vandel::app::containers::ContainersFeature>().windows.clear();
    drag({102, 98, 7}, {103, 98, 7});
    moves = sent<cmd::MoveItem>();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].from, (Position{102, 98, 7}));
    EXPECT_EQ(moves[0].item, stone);
    EXPECT_EQ(moves[0].from_stack, 9);
}

// A left press carries what the top-most place under it holds: a container window's cell decides alone, and
// where the window has no cell nothing is carried, though the stone's square lies beneath; without the window
// the square's top movable thing is carried.
TEST_F(MouseRoutes, APressCarriesWhatTheTopmostPlaceUnderItHolds) {
    using vandel::app::drag::ItemDragOrigin;
    using vandel::app::drag::OriginKind;
    enter();
    open_bag();
    const auto [sx, sy] = point({100, 99, 7});
    const std::vector<vandel::app::containers::ContainerWindowUi> over_the_stone = {
        {{sx - 40, sy - 40, 80, 80}, {{sx - 30, sy - 10, 12, 12}, {sx + 20, sy + 20, 12, 12}}, 3}};
    struct Case {
        const char* name;
        bool window_open;
        std::pair<float, float> at;
        std::optional<ItemDragOrigin> carried;
    };
    const Case cases[] = {
        {"the window's first cell", true, {sx - 24, sy - 4},
         ItemDragOrigin{.kind = OriginKind::ContainerSlot, .item_id = rune, .count = 1, .container = 3, .slot = 0}},
        {"the window's second cell, a stack of 7", true, {sx + 26, sy + 26},
         ItemDragOrigin{.kind = OriginKind::ContainerSlot, .item_id = coins, .count = 7, .container = 3, .slot = 1}},
        {"the window where it has no cell, over the stone", true, {sx, sy}, std::nullopt},
        {"the stone's square with no window over it", false, {sx, sy},
         ItemDragOrigin{.kind = OriginKind::MapSquare, .item_id = stone, .count = 1, .square = {100, 99, 7}, .stack = 1}},
    };
    for (const auto& c : cases) {
        auto& windows = app->feature<vandel::app::containers::ContainersFeature>().windows;
        windows = c.window_open ? over_the_stone : std::vector<vandel::app::containers::ContainerWindowUi>{};
        move(c.at.first, c.at.second);
        button(Button::Left, true);
        EXPECT_EQ(app->item_drag, c.carried) << c.name;
        app->cancel_drags();
        button(Button::Left, false);
    }
}

TEST_F(MouseRoutes, BattleRowsOfTheLastFrameTakeClicks) {
    enter();
    app->panel_hits = {{{10, 10, 100, 20}, rat}};
    click({50, 20}, {.ctrl = true});
    click({50, 20});
    click({50, 20}, {.shift = true});
    const auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(std::get<cmd::Follow>(commands[0]).creature, rat);
    EXPECT_EQ(std::get<cmd::Attack>(commands[1]).creature, rat);
    EXPECT_EQ(std::get<cmd::LookInBattleList>(commands[2]).creature, rat);
    EXPECT_EQ(app->attack_target, rat);
    EXPECT_FALSE(app->follow_target);
    // Its right-click menu looks at the rat where it stands.
    click({50, 20}, {}, Button::Right);
    EXPECT_EQ(menu_labels(), (std::vector<std::string>{"Look", "Stop attack", "Follow", "Cancel"}));
    EXPECT_EQ(app->feature<vandel::app::context_menu::ContextMenuFeature>().menu->rows[0].action,
              cm::ContextAction::at(cm::ContextKind::Look, {97, 100, 7}, 2));
}

TEST_F(MouseRoutes, BackAndForwardMoveThroughContainerWindows) {
    enter();
    auto state = meadow().build();
    kemu::game::ContainerState top, inner;
    top.id = 1;
    top.items = {{coins, 5}};
    inner.id = 2;
    inner.has_parent = true;
    inner.items = {{rune, 1}, {chest, 1}, {chest, 1}};
    state.windows.edit().containers = {top, inner};
    app->game = std::make_shared<kemu::game::GameState>(std::move(state));
    app->feature<vandel::app::containers::ContainersFeature>().windows = {{{10, 10, 100, 100}, {}, 1},
                                                                          {{200, 10, 100, 100}, {}, 2}};
    click({50, 50}, {}, Button::Back);     // a top-level container has no parent
    click({250, 50}, {}, Button::Back);    // the inner one opens its parent
    click({250, 50}, {}, Button::Forward);  // and forward opens its first container item
    const auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(std::get<cmd::OpenParentContainer>(commands[0]).container, 2);
    const auto& use = std::get<cmd::UseItem>(commands[1]);
    EXPECT_EQ(use.pos, (Position{65535, 0x42, 1}));
    EXPECT_EQ(use.item, chest);
}

TEST_F(MouseRoutes, PerformingActionsConnectedAndOffline) {
    using K = cm::ContextKind;
    using cm::ContextAction;
    struct Case {
        ContextAction action;
        std::size_t sent;  // commands when connected; offline none is sent
    };
    auto move_up = ContextAction::slot_of(K::MoveUp, 3, 5);
    move_up.item = coins;
    move_up.count = 17;
    const Case cases[] = {
        {ContextAction::at(K::Look, {1, 2, 7}, 3), 1},
        {ContextAction::at(K::Use, {1, 2, 7}, 3, chest), 1},
        {ContextAction::at(K::Rotate, {1, 2, 7}, 3, stone), 1},
        {ContextAction::creature(K::Attack, rat), 1},
        {ContextAction::creature(K::Attack, ghost), 0},
        {ContextAction::creature(K::Follow, rat), 1},
        {ContextAction::indexed(K::TorchColour, 6), 1},
        {ContextAction::indexed(K::TorchColour, 9), 0},
        {move_up, 1},
        {ContextAction::creature(K::MessageTo, other_player), 1},
        {ContextAction::creature(K::MessageTo, 0x10000099), 0},  // on no known square
        {ContextAction::plain(K::LeaveParty), 1},
        {ContextAction::plain(K::Cancel), 0},
    };
    for (const bool online : {true, false}) {
        enter(online);
        // The player chases: attacking and following leave that mode as it is.
        app->combat_modes.chase = 1;
        for (const auto& c : cases) {
            app->perform_context_action(c.action);
            EXPECT_EQ(fake_net.commands().size(), online ? c.sent : 0) << int(c.action.kind) << " online " << online;
        }
        EXPECT_EQ(app->attack_target.has_value(), false) << "attack is followed by follow";
        EXPECT_EQ(app->follow_target, online ? std::optional<std::uint32_t>(rat) : std::nullopt);
        EXPECT_EQ(app->combat_modes.chase, 1);
        if (!online) {
            EXPECT_EQ(status(), vandel::app::not_sent_text);
        }
        // "Use with" starts the crosshair either way.
        app->perform_context_action(ContextAction::at(K::UseWith, {1, 2, 7}, 3, rune));
        EXPECT_EQ(app->feature<vandel::app::map_pick::MapPickFeature>().crosshair.kind,
                  vandel::app::map_pick::CrosshairKind::UseWith);
        EXPECT_EQ(app->feature<vandel::app::map_pick::MapPickFeature>().crosshair.source, (Position{1, 2, 7}));
    }
    // The exact payloads of the torch and the move up.
    enter(true);
    app->perform_context_action(ContextAction::indexed(K::TorchColour, 6));
    app->perform_context_action(move_up);
    const auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(std::get<cmd::SetTorchColor>(commands[0]).color, "random");
    const auto& up = std::get<cmd::MoveItem>(commands[1]);
    EXPECT_EQ(up.from, (Position{65535, 0x43, 5}));
    EXPECT_EQ(up.to, (Position{65535, 0x43, 254}));
    EXPECT_EQ(up.count, 17);
}

}  // namespace
