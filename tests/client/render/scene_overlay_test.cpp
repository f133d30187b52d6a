// The overlays over the map, recorded through a fake renderer: the painter's order of names, marks,
// animated texts, speech, bars on top, the light map and the health and mana circles; bar fills and clamps; names kept inside the view;
// blinking shields and shields without art; speech blocks and their headers; the fade of animated texts;
// the light level; clearing the map texts. One test queues a frame's overlays into a real renderer.

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/render/ambient.hpp"
#include "client/app/render/overhead.hpp"
#include "client/chrome/vital_circles.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/overlay_recorder.hpp"
#include "dat/spr.hpp"
#include "game/game_state.hpp"
#include "graphics/light_map.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "support/world_scene.hpp"

namespace {

using namespace std::chrono_literals;
using kemu::game::world::Position;
using kemu::graphics::Color;
using kemu::graphics::FontStyle;
using kemu::graphics::Rect;
using vandel::frame::CreatureOverhead;
using vandel::testing::OverlayRecorder;

// The player's square in these tests. The grid below puts it in column 8, row 6, so (101, 100, 7)
// is column 9 and (92, 94, 7) is column 0, row 0.
constexpr Position centre{100, 100, 7};
constexpr std::uint32_t player_id = 0x10000001;
constexpr std::uint32_t rat_id = 0x40000010;

// The expected colour is given in sRGB bytes and goes through the same conversion as the drawn
// one. The channels must match to float precision, while alpha gets a wider tolerance because
// fades compute it.
void expect_colour(const Color& got, std::uint8_t r, std::uint8_t g, std::uint8_t b, float a) {
    const Color want = Color::from_srgb8(r, g, b, a);
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
    EXPECT_NEAR(got.a, want.a, 1e-4);
}

// x and y are the top left corner of the creature's square in pixels, not its middle: with a 32
// pixel square, x 200 puts the anchor of the name and bars at 216. Skull, shield, mana and mark
// keep their defaults until a test sets them.
CreatureOverhead entry(std::string name, std::uint32_t id, std::uint8_t health, float x = 200, float y = 200) {
    CreatureOverhead e;
    e.name = std::move(name);
    e.id = id;
    e.health_percent = health;
    e.x = x;
    e.y = y;
    return e;
}

// Holds an app that is in the world, a frame context with fixed geometry and the recorder that
// takes the drawing. Tests fill ctx.overheads and the ambient lists by hand, run a pass and
// compare what was recorded. The recorder keeps adding to its list, so a test that runs several
// passes clears rec.drawn between them.
class OverlayApp : public vandel::testing::AppFixture {
protected:
    // The base set-up and make_app must come first, because the lines after them write into app.
    // Item types and sprites start out empty, so skulls and shields are drawn from plain fills and
    // letters instead of art.
    void SetUp() override {
        AppFixture::SetUp();
        make_app(false);
        app->in_world = true;
        app->things = std::make_shared<kemu::dat::Things>(vandel::testing::scene_types({}));
        app->sprites = std::make_shared<kemu::dat::spr::Sprites>();
        set_world(centre);
        // The view is 15 by 11 squares of 32 pixels. The grid starts one square further left and
        // up (100 - 32 = 68, 50 - 32 = 18), so its outermost squares lie outside the view. The
        // centre square starts at 68 + 8 * 32 = 324, and its middle, 340, is also the middle of
        // the view.
        ctx.view = {100, 50, 480, 352};
        ctx.tile = 32;
        ctx.grid_origin = {68, 18};
        ctx.centre = centre;
    }
    // Puts a new snapshot in place with the player at the given position and the rat one square to
    // the east. Calling it again replaces the whole game state, so edits a test made to the
    // earlier snapshot are gone.
    void set_world(Position at, kemu::game::WorldLight light = {20, 215}) {
        vandel::testing::SnapshotBuilder b(at, player_id);
        auto ann = vandel::testing::creature(player_id);
        ann.name = "Ann";
        ann.health = 100;
        b.creature(at, ann);
        auto rat = vandel::testing::creature(rat_id);
        rat.name = "Rat";
        // Adding 1 promotes the coordinate to int, and brace initialisation refuses to narrow it
        // back without the cast.
        b.creature({static_cast<std::uint16_t>(at.x + 1), at.y, at.z}, rat);
        b.state.world_light = light;
        // The stats have to be given a value before the lines below can write through the arrow.
        // Health 50 of 100 and mana 10 of 20 leave both circles half full.
        b.state.stats = kemu::game::PlayerStats{};
        b.state.stats->hp = 50;
        b.state.stats->max_hp = 100;
        b.state.stats->mana = 10;
        b.state.stats->max_mana = 20;
        app->game = std::make_shared<kemu::game::GameState>(b.build());
    }
    vandel::frame::FrameCtx ctx;
    OverlayRecorder rec;
};

// Covers the order of the complete pass twice, with the bars on top and with the bars beside the
// names. The summary folds a run of equal drawing kinds into one entry with a count, so a changed
// order or a changed number of pieces both show up.
TEST_F(OverlayApp, OverlaysArePaintedInTheirOrder) {
    app->settings.display_health_on_top = true;
    app->settings.health_mana_circles = true;
    auto ann = entry("Ann", player_id, 93);
    ann.has_mana = true;
    ann.mana_percent = 50;
    auto rat = entry("Rat", rat_id, 40, 232);
    rat.skull = 4;
    ctx.overheads = {ann, rat};
    app->scene.ambient.texts.push_back({"12", clock.now() - 100ms, 0, {101, 100, 7}, 180});
    app->scene.ambient.talk.push_back({"Ann", "hello", clock.now(), 3000, centre, 1});

    app->overlay_passes_on(rec, ctx, clock.now());
    // The six world fills are the rat's skull, drawn without art. The later six plain fills are
    // the bars on top: frame and filling for Ann's health, Ann's mana and the rat's health. The
    // light map has 4 samples per square each way: 18 * 4 = 72 and 14 * 4 = 56.
    EXPECT_EQ(rec.summary(), (std::vector<std::string>{"outlined_text:Ann", "outlined_text:Rat", "world_fill x6",
                                                       "outlined_text:12", "outlined_text:Ann says:",
                                                       "outlined_text:hello", "fill x6", "lightmap:72x56",
                                                       "world_image x6"}));
    // The light map covers the whole grid and keeps to the view.
    const auto lightmap = rec.of("lightmap").at(0);
    // The grid is 576 by 448 pixels and the view 480 by 352, so without the clip the light map
    // would darken pixels outside the view.
    EXPECT_EQ(lightmap.rect, (Rect{68, 18, 18 * 32, 14 * 32}));
    EXPECT_EQ(rec.lightmap_clip, ctx.view);

    // Without bars on top the bars come with the names, under the world fill.
    rec.drawn.clear();
    app->settings.display_health_on_top = false;
    app->scene.ambient.texts.clear();
    app->scene.ambient.talk.clear();
    app->overlay_passes_on(rec, ctx, clock.now());
    // Now each creature's bars come right before its own name: four fills for Ann's two bars, two
    // for the rat's one. The skull's six fills still follow after both names.
    EXPECT_EQ(rec.summary(), (std::vector<std::string>{"world_fill x4", "outlined_text:Ann", "world_fill x2",
                                                       "outlined_text:Rat", "world_fill x6", "lightmap:72x56",
                                                       "world_image x6"}));
}

// The last argument picks the pass: false draws the names, true draws the bars that belong on top.
// With the player's bars switched off the first pass is left with the name and the second has
// nothing to draw.
TEST_F(OverlayApp, ThePlayersBarsFollowTheirSetting) {
    ctx.overheads = {entry("Ann", player_id, 93)};
    app->settings.show_player_bars = false;
    app->overhead_pass_on(rec, ctx, clock.now(), false);
    EXPECT_EQ(rec.summary(), (std::vector<std::string>{"outlined_text:Ann"}));
    rec.drawn.clear();
    app->settings.display_health_on_top = true;
    app->overhead_pass_on(rec, ctx, clock.now(), true);
    EXPECT_TRUE(rec.drawn.empty());
}

// A full bar is 25 pixels wide inside a 27 pixel frame, so the filling is health / 100 * 25: 93
// gives 23.25 and 3 gives 0.75. A health of 150 is cut to the full 25 instead of running out of
// the frame.
TEST(Overhead, BarFillsAndClamps) {
    struct Case {
        std::uint8_t health;
        float width;
        std::array<std::uint8_t, 3> colour;
    };
    // The colour depends on the health in steps: 93, 100 and 150 share one green, and the lower
    // values each fall in a step of their own, down to separate dark reds for 4 and 3.
    for (const auto& c : {Case{93, 23.25f, {0, 188, 0}}, Case{100, 25, {0, 188, 0}}, Case{150, 25, {0, 188, 0}},
                          Case{61, 15.25f, {80, 161, 80}}, Case{31, 7.75f, {161, 161, 0}}, Case{9, 2.25f, {191, 10, 10}},
                          Case{4, 1, {145, 15, 15}}, Case{3, 0.75f, {133, 12, 12}}}) {
        SCOPED_TRACE(int(c.health));
        OverlayRecorder rec;
        auto e = entry("Bob", 0x10000002, c.health);
        e.has_mana = true;
        e.mana_percent = 50;
        e.mark_state = 1;
        e.mark_progress = 1.5f;
        vandel::app::render::OverheadOptions o;
        o.show_health_bar = o.show_mana_bar = true;
        vandel::app::render::draw_creature_overhead_with(rec, e, o, {}, {}, 32);
        const auto fills = rec.of("world_fill");
        // Three bars with two fills each, frame before filling: 0 and 1 are health, 2 and 3 mana,
        // 4 and 5 the mark's progress. The fillings lie 4 pixels apart, at 199, 203 and 207.
        ASSERT_EQ(fills.size(), 6u);
        // Anchor x 216: bars start at 202.5, 1/16 of a square above the square.
        EXPECT_EQ(fills[0].rect, (Rect{202.5f, 198, 27, 4}));
        EXPECT_EQ(fills[1].rect, (Rect{203.5f, 199, c.width, 2}));
        expect_colour(fills[1].colour, c.colour[0], c.colour[1], c.colour[2], 1);
        EXPECT_EQ(fills[3].rect, (Rect{203.5f, 203, 12.5f, 2}));
        expect_colour(fills[3].colour, 0, 0, 255, 1);
        EXPECT_EQ(fills[5].rect, (Rect{203.5f, 207, 25, 2}));  // progress clamped to 1, from the left
    }
    // A progress bar that fills from the right.
    OverlayRecorder rec;
    // Without mana the progress bar moves up into the second place, so its filling is fill 3 at y
    // 203. Progress 0.4 is 10 pixels wide, and in mark state 0 it ends at the right inner edge,
    // 228.5, which makes it start at 218.5.
    auto e = entry("Bob", 0x10000002, 50);
    e.mark_state = 0;
    e.mark_progress = 0.4f;
    vandel::app::render::OverheadOptions o;
    o.show_health_bar = true;
    vandel::app::render::draw_creature_overhead_with(rec, e, o, {}, {}, 32);
    EXPECT_EQ(rec.of("world_fill").at(3).rect, (Rect{202.5f + 26 - 10, 203, 10, 2}));
}

// Health 0 suppresses the name, the bars and the skull even though their options are on. The same
// id is both attack and follow target, yet a single square is stroked.
TEST(Overhead, TheDeadKeepOnlyTheirTargetSquare) {
    OverlayRecorder rec;
    vandel::app::render::OverheadOptions o;
    o.show_name = o.show_health_bar = o.show_marks = o.show_squares = true;
    o.attack_target = 7;
    o.follow_target = 7;
    auto e = entry("Bob", 7, 0);
    e.skull = 4;
    vandel::app::render::draw_creature_overhead_with(rec, e, o, {}, {}, 32);
    ASSERT_EQ(rec.drawn.size(), 1u);
    EXPECT_EQ(rec.drawn[0].kind, "stroke");
    EXPECT_EQ(rec.drawn[0].rect, (Rect{200, 200, 32, 32}));
    expect_colour(rec.drawn[0].colour, 255, 0, 0, 1);  // attack wins over follow
}

TEST(Overhead, NamesAndBarsStayInsideTheView) {
    struct Case {
        std::uint32_t id;
        float y;
        float bar_y;
        float name_y;
    };
    // View 100..400 high. Top: the name sits on the view's top and the bar G below it (24 for the player).
    // Bottom: the bar sits on the bottom and the name G above it.
    for (const auto& c : {Case{5, 105, 112, 100}, Case{0x10000001, 105, 124, 100}, Case{5, 420, 396, 384},
                          Case{0x10000001, 420, 396, 372}}) {
        // Traced for y 105: the bar would stand at 103 and the name at 91, above the view. The
        // name is moved to 100 and the bar to 100 + 12 = 112, or 100 + 24 = 124 for the player.
        // For y 420 the 4 pixel bar ends on 400, so it starts at 396, with the name at 384 or 372.
        OverlayRecorder rec;
        vandel::app::render::OverheadOptions o;
        o.view = Rect{100, 100, 400, 300};
        o.is_player = c.id == 0x10000001;
        o.show_name = o.show_health_bar = true;
        vandel::app::render::draw_creature_overhead_with(rec, entry("Bob", c.id, 50, 200, c.y), o, {}, {}, 32);
        EXPECT_EQ(rec.of("world_fill").at(0).rect.y, c.bar_y) << c.id << " " << c.y;
        EXPECT_EQ(rec.of("outlined_text").back().rect.y, c.name_y) << c.id << " " << c.y;
    }
}

TEST_F(OverlayApp, ShieldsWithoutArtAndTheBlinkingOnes) {
    auto yellow = entry("Ann", player_id, 100);
    yellow.shield = 8;  // blinks
    auto blue = entry("Rat", rat_id, 100, 232);
    blue.shield = 10;
    ctx.overheads = {yellow, blue};
    // Draws the names pass at the given time and lists the shields it finds. The list is cleared
    // first, so what stays in the recorder afterwards belongs to the last call.
    auto shields = [&](kemu::base::SteadyTime at) {
        rec.drawn.clear();
        app->overhead_pass_on(rec, ctx, at, false);
        std::vector<std::string> out;
        for (const auto& f : rec.of("world_fill")) {
            // Only the shield's own fill is 11 pixels wide here. Bar frames are 27 and full bars
            // 25, so the width tells them apart.
            if (f.rect.w != 11) continue;
            out.push_back(f.colour.b > f.colour.r ? "blue" : "yellow");
        }
        return out;
    };
    const auto start = clock.now();
    // Half a second after the start the blinking shield is gone, and after a full second it is
    // back, while the other one stays throughout.
    EXPECT_EQ(shields(start), (std::vector<std::string>{"yellow", "blue"}));
    EXPECT_EQ(shields(start + 500ms), (std::vector<std::string>{"blue"}));
    EXPECT_EQ(shields(start + 1000ms), (std::vector<std::string>{"yellow", "blue"}));
    // The letter on a shield without art: dark on yellow, light on blue.
    const auto letters = rec.of("world_text");
    // These letters come from the last call, at 1000 ms, when both shields were showing. At 500 ms
    // there would be a single P.
    std::vector<Color> p_colours;
    for (const auto& t : letters) {
        if (t.text == "P") p_colours.push_back(t.colour);
    }
    ASSERT_EQ(p_colours.size(), 2u);
    expect_colour(p_colours[0], 16, 16, 16, 1);
    expect_colour(p_colours[1], 240, 240, 240, 1);
}

TEST_F(OverlayApp, ACreatureUnderARoofHasAGreyName) {
    auto snapshot = std::make_shared<kemu::game::GameState>(*app->game);
    auto types = vandel::testing::scene_types({{100, {kemu::dat::flag::ground}}});
    app->things = std::make_shared<kemu::dat::Things>(types);
    // A square one floor up is drawn one square to the north-west, so the item at (102, 101, 6)
    // covers the rat at (101, 100, 7). Its type was given the ground flag above, and with 5 as the
    // first visible floor, floor 6 is among those shown.
    snapshot->world->edit_tile({102, 101, 6}, [](auto& t) { t.push_back(kemu::game::world::Item{100, 0}); });
    app->game = snapshot;
    app->scene.floor_fade.first_visible_floor = 5;
    auto rat = entry("Rat", rat_id, 100, 232);
    rat.skull = 4;
    ctx.overheads = {rat};
    app->overhead_pass_on(rec, ctx, clock.now(), false);
    // Grey replaces the colour that the health would give, here at full health.
    expect_colour(rec.of("outlined_text").at(0).colour, 96, 96, 96, 1);
}

TEST_F(OverlayApp, ANameFollowsItsCreatureFromSnapshotToSnapshot) {
    // Each snapshot's squares count: the rat steps out from under the roof and back, one snapshot per step.
    auto types = vandel::testing::scene_types({{100, {kemu::dat::flag::ground}}});
    app->things = std::make_shared<kemu::dat::Things>(types);
    app->scene.floor_fade.first_visible_floor = 5;
    struct Step {
        std::uint16_t rat_x;
        bool grey;
    };
    // The return to 101 matters: a roof result or position remembered from an earlier snapshot
    // would pass the first step and fail one of the later two.
    for (const Step& step : {Step{101, true}, Step{104, false}, Step{101, true}}) {
        vandel::testing::SnapshotBuilder b(centre, player_id);
        b.creature(centre, vandel::testing::creature(player_id));
        auto rat = vandel::testing::creature(rat_id);
        rat.name = "Rat";
        b.creature({step.rat_x, 100, 7}, rat);
        auto snapshot = std::make_shared<kemu::game::GameState>(b.build());
        // The roof one floor up covers the square south-west of it: (101, 100) on the rat's floor.
        snapshot->world->edit_tile({102, 101, 6}, [](auto& t) { t.push_back(kemu::game::world::Item{100, 0}); });
        app->game = snapshot;
        rec.drawn.clear();
        // The pixel position is the same in each step, so the change of colour can only come from
        // where the snapshot has the rat.
        ctx.overheads = {entry("Rat", rat_id, 100, 232)};
        app->overhead_pass_on(rec, ctx, clock.now(), false);
        const Color colour = rec.of("outlined_text").at(0).colour;
        EXPECT_EQ(colour == Color::from_srgb8(96, 96, 96, 1), step.grey) << step.rat_x;
    }
}

// Two creatures side by side whose names are wider than a square: the player's name keeps its place and the
// neighbour's rises just above it, so the two never read as one word; a creature further off is left alone.
TEST_F(OverlayApp, NamesSideBySideStepApartAndThePlayersStays) {
    const std::uint32_t far_id = rat_id + 1;
    // The recorder measures 6 px a character at size 12: 96 px and 102 px, centred 32 px apart.
    ctx.overheads = {entry("Marla Windwhisper", rat_id, 100, 232), entry("Aldric Stonehand", player_id, 100, 200),
                     entry("Bo", far_id, 100, 360)};
    app->overhead_pass_on(rec, ctx, clock.now(), false);
    std::map<std::string, Rect> names;
    // The recorder stores a text's position with no size, so the box is rebuilt from 6 pixels a
    // character and a height of 12.
    for (const auto& d : rec.of("outlined_text")) names[d.text] = {d.rect.x, d.rect.y, d.text.size() * 6.0f, 12};
    ASSERT_EQ(names.size(), 3u);
    // Usual place: 2 px above the square for the bar, the name 12 px above that.
    EXPECT_EQ(names["Aldric Stonehand"].y, 200 - 2 - 12);
    EXPECT_EQ(names["Marla Windwhisper"].y, 200 - 2 - 12 - 12);
    EXPECT_EQ(names["Bo"].y, 200 - 2 - 12);
    // The bars stay over their creatures.
    std::vector<float> bar_tops;
    for (const auto& d : rec.of("world_fill")) {
        // A width of 27 picks out the bar frames. They must all stay at 198, because the lift
        // applies to the name and not to the bar below it.
        if (d.rect.w == 27) bar_tops.push_back(d.rect.y);
    }
    EXPECT_EQ(bar_tops, (std::vector<float>{198, 198, 198}));
}

// A lift is counted upwards in pixels, and a negative one moves the name down. Boxes are placed in
// list order, each against those already placed with their lifts applied, so the first one stays
// where it is.
TEST(Overhead, NameLiftsClearEveryEarlierName) {
    using vandel::app::render::name_lifts;
    const Rect view{0, 0, 400, 300};
    struct Case {
        const char* what;
        std::vector<std::optional<Rect>> boxes;
        std::vector<float> lifts;
    };
    // The sideways gap is 4 pixels: a box ending at 150 leaves one at 154 alone but lifts one at
    // 153. Upwards no gap is needed, since rows 88 to 100 and 100 to 112 may touch. A lift goes
    // just as far as needed: from 105 to 88 is 17. At y 0 a lift of 12 would leave the view, so
    // the name drops by 12.
    const std::vector<Case> cases = {
        {"apart by the gap", {Rect{100, 100, 50, 12}, Rect{154, 100, 50, 12}}, {0, 0}},
        {"closer than the gap", {Rect{100, 100, 50, 12}, Rect{153, 100, 50, 12}}, {0, 12}},
        {"overlapping rows only in part", {Rect{100, 100, 50, 12}, Rect{120, 105, 50, 12}}, {0, 17}},
        {"one row above already clear", {Rect{100, 100, 50, 12}, Rect{120, 88, 50, 12}}, {0, 0}},
        {"three close together stack up", {Rect{100, 100, 50, 12}, Rect{130, 100, 50, 12}, Rect{140, 100, 50, 12}},
         {0, 12, 24}},
        {"a name not drawn keeps no place", {std::nullopt, Rect{100, 100, 50, 12}, Rect{120, 100, 50, 12}}, {0, 0, 12}},
        // At the view's top there is no room above: the later name goes below instead.
        {"at the top of the view", {Rect{100, 0, 50, 12}, Rect{120, 0, 50, 12}}, {0, -12}},
    };
    for (const Case& c : cases) EXPECT_EQ(name_lifts(c.boxes, view), c.lifts) << c.what;
}

// Talk is gathered into one block per square, in the order the squares first appear. Within a
// block a header is written when the speaker or the way of speaking changes, so Ann's two lines
// share one and Bob gets three. Type 16 has no header at all.
TEST(Speech, BlocksHeadersColoursAndWrapping) {
    OverlayRecorder rec;
    vandel::testing::SnapshotBuilder b(centre);
    auto npc = vandel::testing::creature(0x80000001);
    npc.name = "Ed";
    b.creature({103, 100, 7}, npc);
    auto talk = [&](std::string who, std::string text, std::uint8_t type, Position at = centre) {
        return vandel::frame::LiveTalk{std::move(who), std::move(text), {}, 3000, at, type};
    };
    const std::vector<vandel::frame::LiveTalk> live = {
        talk("Ann", "hi", 1),       talk("Ann", "there", 1),   talk("Bob", "yo", 1),
        talk("Bob", "hey", 2),      talk("Bob", "HEY", 3),     talk("Rat", "squeak", 16),
        talk("Ed", "welcome", 1, {101, 100, 7}),
        talk("Ann", std::string(60, 'a') + " " + std::string(10, 'b'), 1, {105, 100, 7}),
    };
    const auto blocks = vandel::app::render::ambient::speech_blocks(rec, live, b.world(), true, 12);
    ASSERT_EQ(blocks.size(), 3u);
    std::vector<std::string> lines;
    for (const auto& line : blocks[0].lines) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Ann says:", "hi", "there", "Bob says:", "yo", "Bob whispers:", "hey",
                                               "Bob yells:", "HEY", "squeak"}));
    EXPECT_EQ(blocks[0].lines[5].style, FontStyle::Oblique);
    EXPECT_EQ(blocks[0].lines[7].style, FontStyle::Bold);
    expect_colour(blocks[0].lines[0].colour, 255, 255, 0, 1);
    expect_colour(blocks[0].lines[9].colour, 254, 101, 0, 1);
    // The NPC is found off its square, by name.
    EXPECT_EQ(blocks[1].lines.at(0).text, "Ed says:");
    expect_colour(blocks[1].lines[0].colour, 95, 247, 247, 1);
    // 275 pixels hold 45 characters of the fake measure: the long word gets its own line.
    ASSERT_EQ(blocks[2].lines.size(), 3u);
    // The 60 characters are longer than the limit of 45 but stay in one piece at this stage.
    // Breaking inside a word is left to the queueing of the block, which knows the view.
    EXPECT_EQ(blocks[2].lines[1].text, std::string(60, 'a'));

    // With the flag off the same talk yields no blocks, not blocks without lines.
    EXPECT_TRUE(vandel::app::render::ambient::speech_blocks(rec, live, b.world(), false, 12).empty());
}

TEST(Speech, ABlockStaysInsideTheView) {
    OverlayRecorder rec;
    const std::vector<vandel::app::render::ambient::SpeechLine> lines = {{"Ann says:", {}, FontStyle::Regular},
                                                                         {"hi", {}, FontStyle::Regular}};
    vandel::app::render::ambient::queue_speech_block(rec, lines, {100, 100, 400, 300}, 300, 110, 12);
    const auto texts = rec.of("outlined_text");
    ASSERT_EQ(texts.size(), 2u);
    // Pushed down to the view's top; the lines centred on the widest.
    EXPECT_EQ(texts[0].rect, (Rect{273, 100, 0, 0}));
    EXPECT_EQ(texts[1].rect, (Rect{294, 114, 0, 0}));

    // A word wider than the view is broken by characters over lines that each stand inside it; the header and
    // a word that fits keep their lines.
    rec.drawn.clear();
    const std::vector<vandel::app::render::ambient::SpeechLine> wide = {{"Ann says:", {}, FontStyle::Regular},
                                                                        {std::string(255, 'w'), {}, FontStyle::Regular},
                                                                        {"hi", {}, FontStyle::Regular}};
    vandel::app::render::ambient::queue_speech_block(rec, wide, {100, 100, 400, 300}, 300, 390, 12);
    const auto broken = rec.of("outlined_text");
    // The word measures 255 * 6 = 1530 pixels and at most 66 characters fit into 400, so it needs
    // at least four lines besides the header and the last word.
    ASSERT_GT(broken.size(), 4u);
    EXPECT_EQ(broken.front().text, "Ann says:");
    EXPECT_EQ(broken.back().text, "hi");
    std::string joined;
    for (std::size_t i = 1; i + 1 < broken.size(); ++i) {
        joined += broken[i].text;
        EXPECT_GE(broken[i].rect.x, 100) << i;
        EXPECT_LE(broken[i].rect.x + rec.measure_text_styled(FontStyle::Regular, broken[i].text, 12), 500) << i;
    }
    // Joining the pieces shows that no character was lost, repeated or replaced by a hyphen at a
    // break.
    EXPECT_EQ(joined, std::string(255, 'w'));
}

TEST_F(OverlayApp, AnimatedTextsRiseFadeAndStayOnTheirFloorAndInTheView) {
    struct Case {
        const char* name;
        std::chrono::milliseconds age;
        Position at;
        std::optional<float> alpha;
    };
    // At 100 no light map is drawn, as the light level test below checks.
    app->settings.ambient_light_min = 100;
    // A text lives for 1000 ms and is opaque until its last sixth, about 167 ms. At 900 ms there
    // are 100 ms left, and 100 / 166.7 gives 0.6; at 1000 ms it is no longer drawn. The square
    // (92, 94) is the grid's corner, where the text would start at x 78, left of the view's 100,
    // so it is dropped whole.
    const std::vector<Case> cases = {
        {"young", 100ms, {101, 100, 7}, 1.0f},
        {"in its last sixth", 900ms, {101, 100, 7}, 0.6f},
        {"at its end", 1000ms, {101, 100, 7}, std::nullopt},
        {"another floor", 100ms, {101, 100, 6}, std::nullopt},
        {"sticking out of the view", 100ms, {92, 94, 7}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.drawn.clear();
        app->scene.ambient.texts = {{"12", clock.now() - c.age, 0, c.at, 180}};
        app->overlay_passes_on(rec, ctx, clock.now());
        const auto texts = rec.of("outlined_text");
        if (!c.alpha) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(texts[0].colour.a, *c.alpha, 1e-3);
        EXPECT_EQ(texts[0].outline, (Color{0, 0, 0, texts[0].colour.a})) << "black, fading with the text";
        // Centred on the square's middle, a quarter down, minus the rise.
        const float rise = static_cast<float>(c.age.count()) * 48 / 1000;
        // Column 9 starts at 356; adding 16 reaches the square's middle, and 6 is half the width
        // of the two digits. The rise is 48 pixels a second, so at 900 ms the text stands 43.2
        // pixels above its starting height.
        EXPECT_FLOAT_EQ(texts[0].rect.x, 9 * 32 + 68 + 16 - 6);
        EXPECT_FLOAT_EQ(texts[0].rect.y, 6 * 32 + 18 + 8 - rise);
    }
}

TEST_F(OverlayApp, TheLightLevelFollowsTheSettingAboveAndBelowGround) {
    struct Case {
        Position at;
        std::uint8_t min;
        std::optional<std::uint32_t> ambient;
    };
    // A minimum of 40 percent is level 102 of 255, which wins over the world's level of 20. Floor
    // 7 keeps the world's light colour, 100, while floor 8 uses 215. At 100 percent there is
    // nothing to darken and the light map is left out.
    const std::vector<Case> cases = {
        {centre, 40, kemu::graphics::global_light_srgb8(100, 102)},
        {{100, 100, 8}, 40, kemu::graphics::global_light_srgb8(215, 102)},
        {centre, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        rec.drawn.clear();
        set_world(c.at, {20, 100});
        // Without a fresh fade a level kept from the previous case could carry over into this one,
        // because the clock doesn't move between cases.
        app->scene.light_fade = {};
        app->settings.ambient_light_min = c.min;
        ctx.centre = c.at;
        app->overlay_passes_on(rec, ctx, clock.now());
        const auto maps = rec.of("lightmap");
        ASSERT_EQ(maps.size(), c.ambient ? 1u : 0u);
        if (!c.ambient) continue;
        // The expected grid has no light sources. Comparing the first sample is enough for that,
        // as it lies in the corner, away from the light around the player.
        const auto expected = kemu::graphics::light_view_grid(18, 14, *c.ambient, {}, {}, {});
        EXPECT_FLOAT_EQ(rec.lightmap_first.r, expected.front().r);
        EXPECT_FLOAT_EQ(rec.lightmap_first.b, expected.front().b);
    }
}

// Animated texts, speech, screen messages and the emerging messages all go, both the visible ones
// and those still queued. The effect stays, because it is not a text.
TEST_F(OverlayApp, ClearMapTextsKeepsTheEffects) {
    app->scene.ambient.texts.push_back({"12", clock.now(), 0, centre, 180});
    app->scene.ambient.talk.push_back({"Ann", "hello", clock.now(), 3000, centre, 1});
    app->scene.ambient.effects.push_back({clock.now(), 500, centre, 3});
    app->show_walk_failure("There is no way.");
    app->screen_messages.show(vandel::chat_model::ScreenZone::Zone1, {"Welcome", {}, clock.now(), 3000});
    app->screen_messages.show(vandel::chat_model::ScreenZone::Zone6, {"Look out", {}, clock.now(), 3000});
    const auto red = vandel::chat_model::routing::classify_message(18);
    for (const char* text : {"A", "B", "C", "D"})
        app->feature<vandel::app::chat::ChatFeature>().state.emerging.push(text, red, clock.now());
    app->clear_map_texts();
    EXPECT_TRUE(app->feature<vandel::app::chat::ChatFeature>().state.emerging.visible.empty());
    EXPECT_TRUE(app->feature<vandel::app::chat::ChatFeature>().state.emerging.queue.empty());
    EXPECT_TRUE(app->scene.ambient.texts.empty());
    EXPECT_TRUE(app->scene.ambient.talk.empty());
    EXPECT_EQ(app->scene.ambient.effects.size(), 1u);
    for (int zone : {0, 1, 2, 3, 5, 6}) {
        EXPECT_FALSE(app->screen_messages.at(static_cast<vandel::chat_model::ScreenZone>(zone))) << zone;
    }
}

// The frame's overlays reach a real renderer's queues: names, then the animated text, then the speech.
TEST_F(OverlayApp, OverlaysQueueIntoTheRenderer) {
    std::string why;
    // The test needs a window with a GL context, so on a machine without a display it is skipped
    // and not failed.
    if (!kemu::graphics::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    kemu::graphics::testing::AssetsFixture fonts;
    kemu::graphics::testing::GlWindow gl(64, 64);
    ASSERT_TRUE(gl);
    auto made = kemu::graphics::Renderer::create({gl.get(), nullptr});
    ASSERT_TRUE(made.has_value());
    app->renderer = std::move(*made);

    ctx.overheads = {entry("Ann", player_id, 93, 356, 210)};
    app->scene.ambient.texts.push_back({"12", clock.now(), 0, {101, 100, 7}, 180});
    app->scene.ambient.talk.push_back({"Ann", "hello", clock.now(), 3000, centre, 1});
    app->settings.health_mana_circles = true;
    app->overlay_passes(ctx, clock.now());

    std::vector<std::string> texts;
    for (const auto& t : app->renderer->queues().overhead.texts) {
        // An outlined text can reach the queue as several entries with the same string. Dropping
        // repeats that follow each other leaves the order of the texts.
        if (texts.empty() || texts.back() != t.text) texts.push_back(t.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Ann", "12", "Ann says:", "hello"}));
    // One health bar gives two fills, its frame and its filling.
    EXPECT_EQ(app->renderer->queues().overhead.fills.size(), 2u);
    // The circles' masks are kept in the renderer under their key, and their six pieces are queued from it.
    EXPECT_EQ(app->renderer->image_tag(vandel::chrome::circle_image_key), 8u);
    EXPECT_EQ(app->renderer->queues().overhead.images.size(), 6u);
    // The renderer was made on the window's context, and app outlives this function while gl does
    // not. It has to be released here, before gl is destroyed. The checks after the move don't end
    // the test early, so this line is reached even when one fails.
    app->renderer.reset();
}

}  // namespace
