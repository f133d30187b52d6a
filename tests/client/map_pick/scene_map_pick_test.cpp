// Map picking: the thing of a square each action acts on, the hover mark's entry in the draw list, the
// crosshair, and the square under a window point at every zoom, at the view's edges, while gliding and
// through the floors that are drawn; and ClientApp::tile_at_screen over a real window and renderer.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "base/clock.hpp"
#include "client/app/client_app.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/support/persist_env.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "platform/window.hpp"
#include "support/world_scene.hpp"

namespace {

using namespace vandel::app::map_pick;
using vandel::frame::crosshair_draw_after;
using vandel::frame::crosshair_rgba;
using vandel::frame::CrosshairPlace;
using vandel::frame::marked_draw_index;
using kemu::game::world::Creature;
using kemu::game::world::Item;
using kemu::game::world::Thing;
using vandel::testing::Position;

// Item types by role; ids below 100 and past the table have no type.
constexpr std::uint16_t ground = 100, ground_border = 101, bottom = 102, top = 103, plain = 104, splash = 105,
                        ground_force = 106, ground_force_multi = 107, force = 108, fixed = 109, no_look = 110,
                        multi = 111, fluid = 112, usable = 113, untyped = 50;

// Built once and kept for the whole run, so the views below can hold a plain pointer to it. Id 50
// (untyped) is left out on purpose: it stands for an item whose type the client doesn't know, and
// the pick functions must still give an answer for it.
const kemu::dat::Things& types() {
    static const kemu::dat::Things t = vandel::testing::scene_types({
        {ground, {0}}, {ground_border, {1}}, {bottom, {2}}, {top, {3}}, {plain, {}}, {splash, {11}},
        {ground_force, {0, 6}}, {ground_force_multi, {0, 6, 7}}, {force, {6}}, {fixed, {13}}, {no_look, {31}},
        {multi, {7}}, {fluid, {10}}, {usable, {}},
    });
    return t;
}

// The count defaults to 0 and is passed through as it is, which is why the move table expects a
// count of 0 for its lone fixed item.
Thing it(std::uint16_t id, std::uint8_t count = 0) { return Item{id, count}; }
Thing creature() { return vandel::testing::creature(0x40000001); }

// Tiles are written bottom first, so index 0 is the lowest thing, and a UsePick holds that index
// with the item's id. With ground and a splash, the splash is passed over and index 0 is picked. A
// creature is never the pick: over ground and border the answer is the border at 1, and alone it
// gives nothing.
TEST(MapPick, UsePickTable) {
    const struct {
        const char* what;
        kemu::game::world::Tile tile;
        std::optional<UsePick> pick;
    } cases[] = {
        {"empty", {}, std::nullopt},
        {"plain item over ground", {it(ground), it(plain)}, UsePick{1, plain}},
        {"splash only: the ground", {it(ground), it(splash)}, UsePick{0, ground}},
        {"border from the top down", {it(ground), it(ground_border), creature()}, UsePick{1, ground_border}},
        {"item without a type", {it(untyped)}, UsePick{0, untyped}},
        {"only a creature", {creature()}, std::nullopt},
        {"forced use on a ground needs multi-use", {it(ground_force), it(plain)}, UsePick{1, plain}},
        {"forced multi-use ground", {it(ground_force_multi), it(plain)}, UsePick{0, ground_force_multi}},
        {"forced use over splash", {it(ground), it(splash), it(force)}, UsePick{2, force}},
    };
    for (const auto& c : cases) EXPECT_EQ(top_use_thing(c.tile, types()), c.pick) << c.what;
}

// The result is a bare index, not an optional: an empty tile also gives 0, so a caller has to
// check that the tile holds something before using it. A border doesn't count against the ground
// under it (0), a creature above both does (2).
TEST(MapPick, LookIndexTable) {
    const struct {
        kemu::game::world::Tile tile;
        std::size_t index;
    } cases[] = {
        {{it(ground), it(ground_border)}, 0},
        {{it(ground), it(ground_border), creature()}, 2},
        {{it(ground), it(no_look), it(plain)}, 2},
        {{}, 0},
        {{it(untyped), it(ground)}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(top_look_index(c.tile, types()), c.index) << c.tile.size();
}

// A MovePick is index, id and count; a creature is reported as id 99 with count 1. A fixed item is
// passed over when something movable lies under it, so ground, creature, fixed gives the creature
// at 1. Over plain ground it gives nothing, yet as the lowest thing of the tile it is picked
// itself.
TEST(MapPick, MovePickTable) {
    const struct {
        const char* what;
        kemu::game::world::Tile tile;
        std::optional<MovePick> pick;
    } cases[] = {
        {"creature on ground", {it(ground), creature()}, MovePick{1, 99, 1}},
        {"item with its count", {it(ground), it(plain, 3)}, MovePick{1, plain, 3}},
        {"fixed item over an item", {it(ground), it(fixed)}, std::nullopt},
        {"fixed item over a creature", {it(ground), creature(), it(fixed)}, MovePick{1, 99, 1}},
        {"item without a type", {it(untyped, 2)}, MovePick{0, untyped, 2}},
        {"ground and border only", {it(ground), it(ground_border)}, std::nullopt},
        {"fixed item at the bottom", {it(fixed)}, MovePick{0, fixed, 0}},
        {"empty", {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(top_move_thing(c.tile, types()), c.pick) << c.what;
}

// The used item's id decides how the target is searched. The tile of ground, plain, force tells
// the two searches apart: a Use-like search stops at the plain item at 1, while a multi-use item
// reaches the forced one at 2.
TEST(MapPick, UseWithTargetTable) {
    const struct {
        const char* what;
        std::uint16_t used;
        kemu::game::world::Tile tile;
        std::optional<UsePick> pick;
    } cases[] = {
        {"3180 targets like a Use", 3180, {it(ground), it(plain), it(force)}, UsePick{1, plain}},
        {"3156 targets like a Use", 3156, {it(ground), it(plain), it(force)}, UsePick{1, plain}},
        {"multi-use finds the forced item", multi, {it(ground), it(plain), it(force)}, UsePick{2, force}},
        {"plain used item targets like a Use", usable, {it(ground), it(plain), it(force)}, UsePick{1, plain}},
        {"splash gives the item below", 9999, {it(ground), it(splash)}, UsePick{0, ground}},
        {"from the top down", fluid, {it(ground), it(ground_border)}, UsePick{1, ground_border}},
        {"only a creature", fluid, {creature()}, std::nullopt},
        {"bottom ground", fluid, {it(ground)}, UsePick{0, ground}},
        {"empty", fluid, {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(use_with_item_target(types(), c.used, c.tile), c.pick) << c.what;
}

TEST(MapPick, HoverMarkNamesTheDrawEntryOfItsRank) {
    const Position square{100, 100, 7};
    vandel::testing::SnapshotBuilder b(square);
    b.item(square, ground).item(square, plain).item(square, plain).item(square, plain);
    const auto list = kemu::game::view::visible_things_with_overlays(b.world(), types(), 1, std::nullopt, {}, square, 7,
                                                                     {}, {});
    // Positions in the draw list, not in the tile: the list also holds the ground's entry, so the
    // two numberings must not be mixed.
    std::vector<std::size_t> plain_entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* v = std::get_if<kemu::game::view::VisibleItem>(&list[i].what);
        if (v && v->id == plain) plain_entries.push_back(i);
    }
    // Must stop the test here, since entries 0 and 2 are read below.
    ASSERT_EQ(plain_entries.size(), 3u);
    // The three plain items share square and id, so only the stack index in the mark tells them
    // apart. Their draw entries run the other way round: stack index 3 is the first of them in the
    // list and index 1 the last.
    const std::optional<HoverMark> highest = ItemMark{square, plain, 3}, lowest = ItemMark{square, plain, 1};
    EXPECT_EQ(marked_draw_index(list, highest, b.world(), types()), plain_entries[0]);
    EXPECT_EQ(marked_draw_index(list, lowest, b.world(), types()), plain_entries[2]);
    // A stale mark (another id at that index, or past the tile) names nothing.
    EXPECT_FALSE(marked_draw_index(list, HoverMark{ItemMark{square, ground, 1}}, b.world(), types()));
    // The tile holds four things, so index 9 lies past its end and must be refused rather than
    // read.
    EXPECT_FALSE(marked_draw_index(list, HoverMark{ItemMark{square, plain, 9}}, b.world(), types()));
    EXPECT_FALSE(marked_draw_index(list, std::nullopt, b.world(), types()));

    // The hover mark of that tile is the use pick's item; of a ground-only tile there is none.
    const std::optional<HoverMark> first_plain = ItemMark{square, plain, 1};
    EXPECT_EQ(hover_mark_at(square, *b.world().tile(square), types()), first_plain);
    // The use pick of this tile would be the ground at 0, but a ground alone is never marked.
    EXPECT_FALSE(hover_mark_at(square, {it(ground)}, types()));
    // A ground under a splash: the use pick is the ground, so the look index's splash is marked.
    const std::optional<HoverMark> splash_mark = ItemMark{square, splash, 1};
    EXPECT_EQ(hover_mark_at(square, {it(ground), it(splash)}, types()), splash_mark);
    EXPECT_EQ(hover_mark_fallback(square, {it(ground), it(plain)}, types()), first_plain);
}

TEST(MapPick, CrosshairPlacementAndImages) {
    using kemu::game::view::VisibleThing;
    const Position s{100, 100, 7}, t{101, 100, 7};
    const std::vector<VisibleThing> list = {
        {kemu::game::view::VisibleItem{ground, 0}, 8, 6, s, 0, 7},
        {kemu::game::view::VisibleItem{plain, 0}, 8, 6, s, 0, 7},
        {kemu::game::view::VisibleItem{ground, 0}, 9, 6, t, 0, 7},
        {kemu::game::view::VisibleItem{top, 0}, 8, 6, s, 0, 7},
    };
    // The first number is the list entry after which the crosshair is drawn. The square's top item
    // at entry 3 must cover it, so the answer is 2, although that entry belongs to the
    // neighbouring square. The 8 and 6 come from the entries of the asked square.
    EXPECT_EQ(crosshair_draw_after(list, s, types()), (CrosshairPlace{2, 8, 6}));
    // Without a top item the crosshair follows the square's last entry, here 1.
    EXPECT_EQ(crosshair_draw_after(std::span(list).first(2), s, types()), (CrosshairPlace{1, 8, 6}));
    EXPECT_FALSE(crosshair_draw_after(list, Position{50, 50, 7}, types()));
    EXPECT_FALSE(crosshair_draw_after({}, s, types()));

    // Only styles 2 and 3 of those tried here have an image; the others must give nothing, not a
    // blank picture.
    for (const std::uint8_t style : {0, 1, 4}) EXPECT_FALSE(crosshair_rgba(style)) << int(style);
    // Turns one RGBA pixel of the 32 x 32 image (32 * 32 * 4 = 4096 bytes) into a letter: '.' for
    // fully transparent, 'O' for full red, 'B' for the rest. That is enough to compare shapes; the
    // exact colours are checked at the end.
    const auto pixel = [](const std::array<std::uint8_t, 4096>& img, int x, int y) {
        const auto* p = &img[std::size_t(y * 32 + x) * 4];
        return p[3] == 0 ? '.' : p[0] == 255 ? 'O' : 'B';
    };
    const auto row = [&](const std::array<std::uint8_t, 4096>& img, int y) {
        std::string s;
        for (int x = 0; x < 32; ++x) s += pixel(img, x, y);
        return s;
    };
    const auto two = crosshair_rgba(2);
    const auto three = crosshair_rgba(3);
    ASSERT_TRUE(two && three);
    EXPECT_EQ(row(*two, 0), "BBBBBBB..................BBBBBBB");
    EXPECT_EQ(row(*two, 4), "BB............................BB");
    EXPECT_EQ(row(*two, 9), std::string(32, '.'));
    EXPECT_EQ(row(*two, 12), ".............O....O.............");
    EXPECT_EQ(row(*two, 18), "............OO....OO............");
    // Six pixels on the left against seven in row 0: the image is not symmetric, so this row can't
    // be derived from the top one.
    EXPECT_EQ(row(*two, 31), "BBBBBB...................BBBBBBB");
    EXPECT_EQ(row(*three, 0), std::string(32, 'B'));
    EXPECT_EQ(row(*three, 13), "B...........OO....OO...........B");
    EXPECT_EQ(row(*three, 22), "B..............................B");
    EXPECT_EQ(row(*three, 31), std::string(32, 'B'));
    const std::uint8_t blue[4] = {0, 162, 232, 255}, orange[4] = {255, 127, 39, 255};
    EXPECT_TRUE(std::equal(blue, blue + 4, two->begin()));
    // Row 12, column 13 is the first 'O' of the row checked above: (12 * 32 + 13) * 4 = byte 1588.
    EXPECT_TRUE(std::equal(orange, orange + 4, two->begin() + (12 * 32 + 13) * 4));
}

// A 1200 x 880 map area at the window's corner: at zoom 0 a square is 80 pixels and the grid starts at -80.
ScreenPickView plain_view(std::uint32_t zoom = 0, Position centre = {100, 100, 7}) {
    ScreenPickView v;
    // Only the geometry is filled in. With no map, types or opacities there is no floor search,
    // and a pick stays on the floor of the centre.
    v.map_area = {0, 0, 1200, 880};
    v.zoom_level = zoom;
    v.centre = centre;
    return v;
}

TEST(MapPick, SquareUnderAPointAtEveryZoomAndEdge) {
    for (std::uint32_t zoom = 0; zoom <= 4; ++zoom) {
        const auto v = plain_view(zoom);
        const auto g = vandel::frame::view_geometry(v.map_area, zoom);
        // The halves are rounded differently on the two sides. At zoom 0 the area shows 1200 / 80
        // = 15 columns: the left edge is 15 / 2 = 7 squares west of the centre, while the right
        // edge, x = 1200, already falls in the next column, (15 + 1) / 2 = 8 squares east.
        const auto [cols, rows] = vandel::frame::map_zoom_cells(zoom);
        const auto at = [&](float x, float y) { return square_at_point(v, x, y); };
        const float mid_x = g.view.x + g.view.w / 2, mid_y = g.view.y + g.view.h / 2;
        const float right = g.view.x + g.view.w, bottom = g.view.y + g.view.h;
        EXPECT_EQ(at(mid_x, mid_y), (Position{100, 100, 7})) << zoom;
        EXPECT_EQ(at(g.view.x, g.view.y), (Position{std::uint16_t(100 - cols / 2), std::uint16_t(100 - rows / 2), 7}))
            << zoom;
        // The right and bottom edges still pick; one pixel further does not.
        EXPECT_EQ(at(right, bottom), (Position{std::uint16_t(100 + (cols + 1) / 2), std::uint16_t(100 + (rows + 1) / 2), 7}))
            << zoom;
        EXPECT_FALSE(at(right + 1, mid_y)) << zoom;
        EXPECT_FALSE(at(mid_x, bottom + 1)) << zoom;
        EXPECT_FALSE(at(g.view.x - 1, mid_y)) << zoom;
        EXPECT_FALSE(at(-500, -500)) << zoom;
        // Each comparison with NaN is false, so a bounds check that only looks for points outside
        // would let it through to the conversion into a square.
        EXPECT_FALSE(at(std::nanf(""), mid_y)) << zoom;
    }
}

TEST(MapPick, PointOutsideTheWorldGivesNothing) {
    // Coordinates are unsigned 16-bit, so a square left of 0 would wrap to a far one if it were
    // converted before the range check: -4 would become 65532.
    const auto west = plain_view(0, {3, 3, 7});
    EXPECT_FALSE(square_at_point(west, 0, 440));   // column 1: x = -4
    EXPECT_FALSE(square_at_point(west, 600, 0));   // row 1: y = -2
    EXPECT_EQ(square_at_point(west, 600, 440), (Position{3, 3, 7}));
    const auto east = plain_view(0, {65534, 65534, 7});
    // Column (1199 + 80) / 80 = 15 is seven past the centre's column 8, giving x = 65541, beyond
    // the last coordinate 65535.
    EXPECT_FALSE(square_at_point(east, 1199, 440));
    // One column and one row past the centre: the last square of the world is still valid.
    EXPECT_EQ(square_at_point(east, 680, 520), (Position{65535, 65535, 7}));
}

TEST(MapPick, GlidingPlayerPicksTheSquareDrawnUnderThePoint) {
    auto v = plain_view();
    v.player_walk = std::pair<std::uint8_t, float>{1, 0.25f};  // a quarter of a step east: the world is 60 px right
    // Undoing the shift gives 600 - 60 = 540, which is column (540 + 80) / 80 = 7, one west of the
    // centre's column 8. At 661 the same sum gives column 8 again.
    EXPECT_EQ(square_at_point(v, 600, 440), (Position{99, 100, 7}));
    EXPECT_EQ(square_at_point(v, 661, 440), (Position{100, 100, 7}));
    v.player_walk.reset();
    // A predicted step moves the picked square by a whole square and without a pixel shift, so the
    // same point now gives the square to the north.
    v.predicted_step = std::pair{0, -1};
    EXPECT_EQ(square_at_point(v, 600, 440), (Position{100, 99, 7}));
}

TEST(MapPick, FloorSearchTakesTheHighestDrawnFloorThatShowsAFloor) {
    const Position centre{100, 100, 7};
    vandel::testing::SnapshotBuilder b(centre);
    // Floors are drawn shifted by one square each, so one point meets (102, 102) on floor 5, (101,
    // 101) on floor 6 and (100, 100) on floor 7. All three hold something, and only the search
    // order decides which is returned.
    b.item({100, 100, 7}, ground).item({102, 102, 5}, bottom).item({101, 101, 6}, no_look).item({101, 101, 6}, ground);
    vandel::frame::FloorOpacities shown{};
    shown.fill(1.0f);
    auto v = plain_view();
    // The view borrows the map, the types and the opacities, so all three must outlive it.
    v.map = &b.world();
    v.types = &types();
    v.opacities = &shown;
    EXPECT_EQ(square_at_point(v, 600, 440), (Position{102, 102, 5}));
    // Floors 0 to 5 faded out: floor 6 is searched first, and its square is hidden by an item that ignores looks.
    vandel::frame::FloorOpacities from6{};
    // The array is indexed by floor number, 0 to 15, and starts at zero, which means not drawn.
    for (int z = 6; z < 16; ++z) from6[std::size_t(z)] = 1.0f;
    v.opacities = &from6;
    EXPECT_EQ(square_at_point(v, 600, 440), (Position{100, 100, 7}));

    // Underground, the search reaches two floors below the player.
    vandel::testing::SnapshotBuilder deep({100, 100, 12});
    // Below the player the shift runs the other way: two floors down is (98, 98, 14), three down
    // (97, 97, 15). The second lies one floor beyond the search's reach and is there to prove that
    // limit.
    deep.item({98, 98, 14}, ground).item({97, 97, 15}, ground);
    vandel::frame::FloorOpacities from12{};
    for (int z = 12; z < 16; ++z) from12[std::size_t(z)] = 1.0f;
    auto u = plain_view(0, {100, 100, 12});
    u.map = &deep.world();
    u.types = &types();
    u.opacities = &from12;
    EXPECT_EQ(square_at_point(u, 600, 440), (Position{98, 98, 14}));
    deep.state.world->insert_tile({98, 98, 14}, std::nullopt);
    // Floor 15 still has ground under the point but is too deep, and the search doesn't fall back
    // to the player's own floor when nothing is found.
    EXPECT_FALSE(square_at_point(u, 600, 440));
}

// The window the platform layer hands the application, at a fixed size.
struct SizedWindow final : kemu::platform::Window {
    kemu::platform::PhysicalSize size;
    explicit SizedWindow(kemu::platform::PhysicalSize s) : size(s) {}
    void set_title(std::string_view) override {}
    kemu::platform::WindowState state() const override { return {}; }
    void set_fullscreen(bool) override {}
    kemu::platform::PhysicalSize inner_size() const override { return size; }
    void set_min_inner_size(kemu::platform::PhysicalSize) override {}
    SDL_Window* native() const override { return nullptr; }
};

// Adds nothing of its own; it lets the test that builds a whole ClientApp run on the
// TempConfigHome fixture, which the pure function tests above don't need.
class MapPickApp : public vandel::testing::TempConfigHome {};

TEST_F(MapPickApp, TileAtScreenFollowsTheWindowTheZoomAndThePlayersStep) {
    std::string why;
    if (!kemu::graphics::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    kemu::graphics::testing::AssetsFixture assets;
    // Serves only to give the renderer a GL context. Its 64 x 64 size plays no part in the picks,
    // which follow the 1280 x 960 window set on the application.
    kemu::graphics::testing::GlWindow gl(64, 64);
    ASSERT_TRUE(gl);
    auto made = kemu::graphics::Renderer::create({gl.get(), nullptr});
    ASSERT_TRUE(made.has_value());

    // Time moves only through advance(), so the progress of a step is exact. The application keeps
    // using this clock, so it is declared first and outlives it.
    kemu::base::ManualClock clock;
    vandel::ClientApp app(vandel::settings::Settings{}, clock);
    // The hud(1280, 960) calls below repeat this size; change them together or the expected points
    // no longer match the application's layout.
    app.window = std::make_shared<SizedWindow>(kemu::platform::PhysicalSize{1280, 960});
    EXPECT_FALSE(app.tile_at_screen(640, 480));  // not in the game
    app.renderer = std::move(*made);

    const Position centre{100, 100, 7};
    vandel::testing::SnapshotBuilder b(centre);
    for (std::uint16_t x = 90; x <= 110; ++x) {
        for (std::uint16_t y = 90; y <= 110; ++y) b.item({x, y, 7}, ground);
    }
    // The player stands on the centre square under its own id, which the use-with check at the end
    // looks for.
    b.creature(centre, vandel::testing::creature(b.state.player_id));
    app.game = std::make_shared<kemu::game::GameState>(b.build());
    app.things = std::make_shared<kemu::dat::Things>(types());
    // Every floor counts as drawn. Floors 0 to 6 are empty here, so the search passes through them
    // and ends on floor 7.
    app.scene.floor_fade.opacities.fill(1.0f);

    for (std::uint32_t zoom = 0; zoom <= 3; ++zoom) {
        app.scene.map_zoom_level = zoom;
        // The geometry is taken from the application's own hud, so the points stay right when the
        // layout changes.
        const auto g = vandel::frame::view_geometry(app.hud(1280, 960).map, zoom);
        const float mid_x = g.view.x + g.view.w / 2, mid_y = g.view.y + g.view.h / 2;
        EXPECT_EQ(app.tile_at_screen(mid_x, mid_y), centre) << zoom;
        EXPECT_EQ(app.tile_at_screen(mid_x + g.tile, mid_y), (Position{101, 100, 7})) << zoom;
        EXPECT_FALSE(app.tile_at_screen(g.view.x + g.view.w + 1, mid_y)) << zoom;
    }

    // Half a step west: the point over the view's middle shows the square the player came from.
    app.scene.map_zoom_level = 0;
    const auto g = vandel::frame::view_geometry(app.hud(1280, 960).map, 0);
    app.scene.walk.motions[b.state.player_id] = {3, clock.now(), std::chrono::milliseconds(400), {}};
    // 100 of 400 ms is a quarter of the step, so the world is still drawn three quarters of a
    // square to the left. The middle of the view is half a square into its column: 0.5 + 0.75 =
    // 1.25, one column further east, x = 101.
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(app.tile_at_screen(g.view.x + g.view.w / 2, g.view.y + g.view.h / 2), (Position{101, 100, 7}));

    // Creatures: the one on the square for a use-with; none drawn last frame.
    app.scene.walk.motions.clear();
    // This relies on the motions being cleared: with the step still under way the point would fall
    // on (101, 100), where no creature stands.
    EXPECT_EQ(app.use_with_creature_at_screen(g.view.x + g.view.w / 2, g.view.y + g.view.h / 2), b.state.player_id);
    EXPECT_FALSE(app.creature_drawn_at_screen(g.view.x + g.view.w / 2, g.view.y + g.view.h / 2));
    // Releases the renderer while the GL window it draws with is still alive.
    app.renderer.reset();
}

}  // namespace
