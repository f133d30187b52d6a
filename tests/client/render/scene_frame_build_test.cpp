// The frame build through ClientApp::build_frame on a small world drawn into a recorder: painter's order
// across floors, auras above their floor's ground, rings, the hover highlight, the crosshair after its anchor,
// coloured outfits, an invisible creature, the creature records for the overhead pass and for picking, the
// overlays after the world with the circles last, and the housekeeping that runs on every frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "client/app/containers/containers_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/render/world.hpp"
#include "client/frame/sprite_cells.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/overlay_recorder.hpp"
#include "game/game_state.hpp"
#include "platform/window.hpp"
#include "support/world_scene.hpp"

namespace vandel {
namespace {

using kemu::dat::ThingCategory;
using kemu::dat::ThingType;
using kemu::game::world::Creature;
using kemu::graphics::Color;
using kemu::graphics::Rect;
using testing::OpaqueBlock;
using testing::Position;

constexpr std::uint16_t ground = 100, plain = 101, outfit = 128;
constexpr std::uint32_t player = 0x10000001, monster = 0x40000005, ghost = 0x40000006;
// Sprite ids: 1 ground, 2 plain item, 3 outfit, 4 outfit colour mask, 5 the invisibility effect.
constexpr std::uint16_t ground_sprite = 1, plain_sprite = 2, outfit_sprite = 3, effect_sprite = 5;

// The renderer's map queue as a record of calls, in order, with an atlas of unlimited size.
struct Recorder final : frame::SpriteTarget {
    struct Call {
        std::string kind;  // "sprite", "outline", "aura"
        std::uint64_t key = 0;
        Rect rect;
        Color colour;
    };
    std::map<std::uint64_t, std::vector<std::uint8_t>> atlas;
    std::vector<Call> calls;

    bool has_sprite(std::uint64_t key) const override { return atlas.contains(key); }
    bool upload_sprite(std::uint64_t key, std::span<const std::uint8_t> pixels) override {
        atlas[key].assign(pixels.begin(), pixels.end());
        return true;
    }
    void show_sprite(std::uint64_t key, const Rect& r, float alpha) override {
        calls.push_back({"sprite", key, r, {1, 1, 1, alpha}});
    }
    void show_hud_sprite(std::uint64_t key, const Rect& r, float alpha) override {
        calls.push_back({"hud", key, r, {1, 1, 1, alpha}});
    }
    void show_sprite_silhouette(std::uint64_t key, const Rect& r, const Color& c) override {
        calls.push_back({"outline", key, r, c});
    }
    void show_aura(const Rect& r, const Color& c) override { calls.push_back({"aura", 0, r, c}); }
    void queue_text(std::string_view, const Color&, float, float, float) override {}
    void queue_world_outlined_text(std::string_view, const Color&, const Color&, kemu::graphics::FontStyle, float,
                                   float, float) override {}

    // Index of the first call matching, or calls.size().
    std::size_t first(const std::string& kind, std::uint64_t key) const {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].kind == kind && calls[i].key == key) return i;
        }
        return calls.size();
    }
    std::size_t count(const std::string& kind, std::uint64_t key) const {
        return static_cast<std::size_t>(std::ranges::count_if(
            calls, [&](const Call& c) { return c.kind == kind && c.key == key; }));
    }
};

ThingType drawable(ThingCategory category, std::uint16_t id, std::vector<std::uint16_t> sprites,
                   std::uint8_t layers = 1, std::uint8_t pattern_x = 1) {
    ThingType t;
    t.id = id;
    t.category = category;
    t.width = t.height = t.pattern_y = t.pattern_z = t.phases = 1;
    t.layers = layers;
    t.pattern_x = pattern_x;
    t.sprites = std::move(sprites);
    return t;
}

kemu::dat::Things scene_things() {
    auto things = testing::scene_types({{ground, {0}}, {plain, {}}}, 13);
    auto& items = things.lists[std::size_t(ThingCategory::Item)];
    items[ground] = drawable(ThingCategory::Item, ground, {ground_sprite});
    items[ground].flags = 1u << kemu::dat::flag::ground;
    items[plain] = drawable(ThingCategory::Item, plain, {plain_sprite});
    auto& outfits = things.lists[std::size_t(ThingCategory::Outfit)];
    for (std::uint16_t id = 0; id < outfit; ++id) {
        ThingType t;
        t.id = id;
        t.category = ThingCategory::Outfit;
        t.placeholder = true;
        outfits.push_back(t);
    }
    // Four facings, each a base cell and its colour mask.
    outfits.push_back(drawable(ThingCategory::Outfit, outfit, {3, 4, 3, 4, 3, 4, 3, 4}, 2, 4));
    things.lists[std::size_t(ThingCategory::Effect)][13] = drawable(ThingCategory::Effect, 13, {effect_sprite});
    return things;
}

Creature being(std::uint32_t id, std::uint16_t look, std::uint8_t skull = 0) {
    Creature c = testing::creature(id);
    c.name = id == player ? "Hero" : "Other";
    c.health = 80;
    c.direction = 2;
    c.outfit.look_type = look;
    c.outfit.head = 10;
    c.outfit.body = 20;
    c.outfit.legs = 30;
    c.outfit.feet = 40;
    c.skull = skull;
    return c;
}

class FrameBuild : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        make_app(false);
        app->things = std::make_shared<kemu::dat::Things>(scene_things());
        // Every sprite an opaque block; the mask is pure yellow so colouring shows.
        app->sprites = std::make_shared<kemu::dat::spr::Sprites>(testing::sprite_store(
            {{OpaqueBlock{}}, {OpaqueBlock{}}, {OpaqueBlock{}}, {OpaqueBlock{0, 0, 32, 32, 255, 255, 0}}, {OpaqueBlock{}}}));
        app->world_target = &recorder;
        app->in_world = true;
        app->screen = Screen::InGame;
    }

    // The player's square, a monster with a red skull east of it, an invisible creature west of it, and a
    // plain item one floor up, far from the roof test.
    void enter_world() {
        testing::SnapshotBuilder b({100, 100, 7}, player);
        for (int dx = -1; dx <= 1; ++dx) b.item({std::uint16_t(100 + dx), 100, 7}, ground);
        b.creature({100, 100, 7}, being(player, outfit));
        b.creature({101, 100, 7}, being(monster, outfit, 4));
        b.creature({99, 100, 7}, being(ghost, 0));
        b.item({110, 105, 6}, plain);
        auto state = b.build();
        state.stats = kemu::game::PlayerStats{};
        state.stats->hp = 50;
        state.stats->max_hp = 200;
        state.stats->mana = 1;
        state.stats->max_mana = 3;
        state.social.edit().emblems[monster] = 3;
        app->on_world(std::make_unique<kemu::game::GameState>(std::move(state)));
    }

    // The middle of a square of the centre's floor on screen, as the frame build places it.
    std::pair<float, float> screen_point(Position p) const {
        const auto [w, h] = app->window_size();
        const auto g = vandel::frame::view_geometry(app->hud(w, h).map, 0);
        return {g.grid_origin.x + (static_cast<float>(p.x) - 100 + 8.5f) * g.tile,
                g.grid_origin.y + (static_cast<float>(p.y) - 100 + 6.5f) * g.tile};
    }
    float tile() const {
        const auto [w, h] = app->window_size();
        return vandel::frame::view_geometry(app->hud(w, h).map, 0).tile;
    }

    Recorder recorder;
};

TEST_F(FrameBuild, PaintersOrderAurasRingsHighlightCrosshairAndColouredOutfits) {
    enter_world();
    app->pointer = screen_point({101, 100, 7});
    app->build_frame(clock.now());
    const auto& calls = recorder.calls;
    ASSERT_FALSE(calls.empty());

    // Deepest floor first: everything of floor 7 before the item of floor 6, which is drawn last.
    EXPECT_EQ(calls.back().key, plain_sprite);
    EXPECT_EQ(recorder.count("sprite", plain_sprite), 1u);

    // The three grounds come first, then the crosshair on the monster's square (its anchor is the floor's
    // last ground), then the aura of floor 7, before any creature.
    EXPECT_EQ(recorder.count("sprite", ground_sprite), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(calls[i].key, ground_sprite) << i;
    EXPECT_EQ(calls[3].key, 0xF0040000u + app->settings.crosshair);
    const std::size_t aura = recorder.first("aura", 0);
    ASSERT_EQ(aura, 4u);
    EXPECT_EQ(recorder.count("aura", 0), 1u);  // only the monster has a skull
    // A monster's aura at the pulse's start: full strength 0.35 x 0.5 + 0.35, two squares wide.
    EXPECT_FLOAT_EQ(calls[aura].colour.a, 0.525f);
    EXPECT_FLOAT_EQ(calls[aura].colour.r, 194.0f / 255.0f);
    EXPECT_FLOAT_EQ(calls[aura].rect.w, 2 * tile());

    // Coloured outfits: the player and the monster wear the same outfit in their own colours, under keys of
    // their own; the player is drawn in the middle square.
    const std::uint64_t coloured = frame::outfit_key(outfit_sprite, 10, 20, 30, 40);
    EXPECT_EQ(recorder.count("sprite", coloured), 2u);
    EXPECT_EQ(recorder.count("sprite", outfit_sprite), 0u);
    const auto [cx, cy] = screen_point({100, 100, 7});
    const std::size_t me = recorder.first("sprite", coloured);
    EXPECT_FLOAT_EQ(calls[me].rect.x + tile() / 2, cx);
    EXPECT_FLOAT_EQ(calls[me].rect.y + tile() / 2, cy);

    // The invisible creature shows the invisibility effect.
    EXPECT_EQ(recorder.count("sprite", effect_sprite), 1u);

    // The monster: its red ring (eight offset outlines) comes before its cell, the yellow highlight after it.
    std::vector<std::size_t> monster_cells;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == "sprite" && calls[i].key == coloured) monster_cells.push_back(i);
    }
    ASSERT_EQ(monster_cells.size(), 2u);
    const std::size_t cell = monster_cells[0] == me ? monster_cells[1] : monster_cells[0];
    std::size_t rings = 0;
    for (std::size_t i = 0; i < cell; ++i) {
        if (calls[i].kind == "outline" && calls[i].colour.g < 0.5f && calls[i].colour.r > 0.7f) ++rings;
    }
    EXPECT_EQ(rings, 8u);
    ASSERT_LT(cell + 1, calls.size());
    EXPECT_EQ(calls[cell + 1].kind, "outline");
    EXPECT_EQ(calls[cell + 1].colour.b, 0.0f);
    EXPECT_EQ(calls[cell + 1].colour.g, 1.0f);

    // The creatures of the player's floor are left for picking, in drawing order.
    EXPECT_EQ(app->scene.creature_hits.size(), 3u);
}

TEST_F(FrameBuild, EachCreatureOnThePlayersFloorLeavesItsOverheadRecord) {
    enter_world();
    auto ctx = app->frame_setup(clock.now());
    ASSERT_TRUE(ctx);
    app->render_world(*ctx, clock.now(), recorder);
    ASSERT_EQ(ctx->overheads.size(), 3u);
    const auto find = [&](std::uint32_t id) {
        return *std::ranges::find(ctx->overheads, id, &frame::CreatureOverhead::id);
    };
    const auto me = find(player);
    EXPECT_EQ(me.name, "Hero");
    EXPECT_EQ(me.health_percent, 25);  // 50 of 200 from the stats, not the thing's 80
    EXPECT_TRUE(me.has_mana);
    EXPECT_EQ(me.mana_percent, 33);
    EXPECT_EQ(me.mark_state, 2);
    EXPECT_FLOAT_EQ(me.opacity, 1.0f);
    EXPECT_FLOAT_EQ(me.width, 1.0f);
    const auto [cx, cy] = screen_point({100, 100, 7});
    EXPECT_FLOAT_EQ(me.x + tile() / 2, cx);
    EXPECT_FLOAT_EQ(me.y + tile() / 2, cy);
    const auto other = find(monster);
    EXPECT_EQ(other.health_percent, 80);
    EXPECT_FALSE(other.has_mana);
    EXPECT_EQ(other.skull, 4);
    EXPECT_EQ(other.emblem, 3);
    // The picking list moved to the application; the frame's own is left empty.
    EXPECT_TRUE(ctx->creature_hits.empty());
    EXPECT_EQ(app->scene.creature_hits.size(), 3u);
}


// Names and bars belong to the player's floor: a creature one floor up stays nameless whether its floor is drawn
// (the player stands in the open) or hidden (a roof over the player), and so does one seen through a hole below.
TEST_F(FrameBuild, CreaturesOfOtherFloorsHaveNoNameOrBar) {
    constexpr std::uint32_t above = 0x4000'0010, below = 0x4000'0011;
    app->settings.floor_fading_ms = 0;  // floors show and hide at once
    for (const bool roofed : {false, true}) {
        SCOPED_TRACE(roofed ? "under a roof" : "in the open");
        testing::SnapshotBuilder b({100, 100, 7}, player);
        b.item({100, 100, 7}, ground);
        b.creature({100, 100, 7}, being(player, outfit));
        b.item({103, 102, 6}, ground);
        b.creature({103, 102, 6}, being(above, outfit));
        b.item({102, 100, 8}, ground);
        b.creature({102, 100, 8}, being(below, outfit));
        if (roofed) b.item({101, 101, 6}, ground);
        app->on_world(std::make_unique<kemu::game::GameState>(b.build()));
        recorder.calls.clear();

        auto ctx = app->frame_setup(clock.now());
        ASSERT_TRUE(ctx);
        app->render_world(*ctx, clock.now(), recorder);
        ASSERT_EQ(ctx->overheads.size(), 1u);
        EXPECT_EQ(ctx->overheads[0].id, player);
        // The one below is drawn both times, the one above only while its floor is: the names follow the floor,
        // not the sight.
        const std::uint64_t coloured = frame::outfit_key(outfit_sprite, 10, 20, 30, 40);
        EXPECT_EQ(recorder.count("sprite", coloured), roofed ? 2u : 3u);
    }
}
// A step the server refused turns the player's drawn outfit toward it, until the creature itself faces
// elsewhere; the snapshots go through the merge as the network thread's do.
TEST_F(FrameBuild, ThePlayerIsDrawnFacingAStepTheServerRefused) {
    constexpr std::uint16_t sides = outfit + 1;  // one sprite per side: 6 north, 7 east, 8 south, 9 west
    auto things = scene_things();
    things.lists[std::size_t(ThingCategory::Outfit)].push_back(drawable(ThingCategory::Outfit, sides, {6, 7, 8, 9}, 1, 4));
    app->things = std::make_shared<kemu::dat::Things>(std::move(things));
    app->sprites = std::make_shared<kemu::dat::spr::Sprites>(testing::sprite_store(std::vector(9, std::vector{OpaqueBlock{}})));
    const auto frame_with = [&](std::uint8_t direction, std::optional<std::uint8_t> refused) {
        testing::SnapshotBuilder b({100, 100, 7}, player);
        b.item({100, 100, 7}, ground);
        auto me = being(player, sides);
        me.direction = direction;
        b.creature({100, 100, 7}, me);
        auto state = b.build();
        state.walk_cancelled = refused;
        app->on_world(std::make_unique<kemu::game::GameState>(std::move(state)));
        recorder.calls.clear();
        app->build_frame(clock.now());
    };
    const auto shown = [&](std::uint16_t sprite) { return recorder.count("sprite", sprite); };
    frame_with(1, std::nullopt);
    EXPECT_EQ(shown(7), 1u) << "facing east";
    frame_with(1, 0);
    EXPECT_EQ(shown(6), 1u) << "a step north was refused";
    EXPECT_EQ(shown(7), 0u);
    frame_with(1, std::nullopt);
    EXPECT_EQ(shown(6), 1u) << "the creature still faces east: the turn holds";
    frame_with(3, std::nullopt);
    EXPECT_EQ(shown(9), 1u) << "the creature turned west";
    EXPECT_EQ(shown(6), 0u);
}

TEST_F(FrameBuild, TheOverlaysComeAfterTheWorldWithTheCirclesLast) {
    testing::OverlayRecorder overlays;
    app->overlay_target = &overlays;
    app->settings.health_mana_circles = true;
    enter_world();
    kemu::game::GameState next = *app->game;
    next.world_light = kemu::game::WorldLight{20, 215};
    app->on_world(std::make_unique<kemu::game::GameState>(std::move(next)));
    app->scene.ambient.texts.push_back({"12", clock.now(), 0, {101, 100, 7}, 180});
    app->scene.ambient.talk.push_back({"Hero", "hello", clock.now(), 3000, {100, 100, 7}, 1});
    app->build_frame(clock.now());
    ASSERT_FALSE(recorder.calls.empty());

    // Names and bars, the animated text, the speech, the light map, then the six pieces of the circles.
    std::vector<std::string> stages;
    for (const auto& d : overlays.drawn) {
        // Outlined texts: the animated "12", the speech's header and line, else a creature's name.
        const bool outlined = d.kind == "outlined_text";
        const bool speech = outlined && (d.text == "hello" || d.text.ends_with(" says:"));
        const bool overhead = d.kind == "world_fill" || d.kind == "stroke" || d.kind == "world_sprite" ||
                              (outlined && !speech && d.text != "12");
        std::string stage = overhead ? "overheads" : outlined ? (speech ? "speech" : "text") : d.kind;
        if (stages.empty() || stages.back() != stage) stages.push_back(stage);
    }
    EXPECT_EQ(stages, (std::vector<std::string>{"overheads", "text", "speech", "lightmap", "world_image"}));
    EXPECT_EQ(overlays.of("world_image").size(), 6u);
    // Health 50 of 200: a quarter of the health arc is filled.
    EXPECT_NEAR(overlays.of("world_image").at(1).rect.h, 52 * tile() / 32, 1e-3);
}

// The player's name stands its own height above his health bar at every interface text size, as the frame loop
// draws it: 12 px at 100 %, where the name keeps its usual place, and clear of the bar at 125 and 150 %.
TEST_F(FrameBuild, ThePlayersNameStandsClearAboveHisBarAtEveryTextSize) {
    link_system_fonts();
    testing::OverlayRecorder overlays;
    app->overlay_target = &overlays;
    enter_world();
    const struct {
        std::uint8_t ui_scale;
        float name_size;
    } cases[] = {{0, 12}, {1, 15}, {2, 18}, {0, 12}};
    for (const auto& c : cases) {
        app->settings.ui_scale = c.ui_scale;
        // The text zoom follows the setting from the frame's interface pass on.
        app->redraw();
        overlays.drawn.clear();
        app->redraw();
        const auto names = overlays.of("outlined_text");
        const auto name = std::ranges::find(names, std::string("Hero"), &testing::Drawn::text);
        ASSERT_NE(name, names.end()) << int(c.ui_scale);
        EXPECT_EQ(name->size, c.name_size) << int(c.ui_scale);
        // The recorder measures 6 px a character at size 12: the bar is the 27 px row centred under the name.
        const float centre = name->rect.x + 4 * 6 * name->size / 12 / 2;
        const auto fills = overlays.of("world_fill");
        const auto bar = std::ranges::find_if(fills, [&](const testing::Drawn& d) {
            return d.rect.w == 27 && std::abs(d.rect.x + 13.5f - centre) < 0.01f;
        });
        ASSERT_NE(bar, fills.end()) << int(c.ui_scale);
        EXPECT_EQ(name->rect.y + name->size, bar->rect.y) << "the name runs over the bar at text size " << int(c.ui_scale);
    }
}

TEST_F(FrameBuild, ATimedMarkRunsFromItsFlagToRunOut) {
    enter_world();
    kemu::game::GameState next = *app->game;
    next.creature_timers.push_back({monster, 1000, true});
    app->on_world(std::make_unique<kemu::game::GameState>(std::move(next)));
    const struct {
        int after_ms;
        float progress;
        std::uint8_t state;
    } cases[] = {{0, 0.0f, 1}, {250, 0.25f, 1}, {1000, 1.0f, 2}, {1500, 1.0f, 2}};
    const auto start = clock.now();
    for (const auto& c : cases) {
        const auto now = start + std::chrono::milliseconds(c.after_ms);
        auto ctx = app->frame_setup(now);
        ASSERT_TRUE(ctx);
        app->render_world(*ctx, now, recorder);
        const auto mark = *std::ranges::find(ctx->overheads, monster, &frame::CreatureOverhead::id);
        EXPECT_FLOAT_EQ(mark.mark_progress, c.progress) << c.after_ms;
        EXPECT_EQ(mark.mark_state, c.state) << c.after_ms;
    }
}

TEST_F(FrameBuild, TheRedrawDrawsTheWorldInGameAndOnTheCharacterListOverALiveSession) {
    enter_world();
    const struct {
        Screen screen;
        bool in_world;
        bool drawn;
    } cases[] = {{Screen::InGame, true, true}, {Screen::CharSelect, true, true}, {Screen::CharSelect, false, false},
                 {Screen::Login, false, false}};
    for (const auto& c : cases) {
        recorder.calls.clear();
        app->screen = c.screen;
        app->in_world = c.in_world;
        app->redraw();
        EXPECT_EQ(!recorder.calls.empty(), c.drawn) << int(c.screen) << c.in_world;
        // The frame build runs the UI pass, so the interface's tree exists from the first frame in the world.
        EXPECT_NE(app->ui.state, ui_bridge::UiSlot::State::Absent);
    }
}

TEST_F(FrameBuild, WithoutAWorldNothingIsDrawnAndNoCreatureIsLeftToPick) {
    app->scene.creature_hits.push_back({7, {}});
    app->build_frame(clock.now());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(app->scene.creature_hits.empty());
}

TEST_F(FrameBuild, TheHoverMarkIsRefreshedAtMostEvery100Ms) {
    enter_world();
    app->pointer = screen_point({101, 100, 7});
    const auto start = clock.now();
    app->build_frame(start);
    ASSERT_TRUE(app->scene.hover_mark);
    EXPECT_EQ(*app->scene.hover_mark, (frame::HoverMark{frame::CreatureMark{monster}}));

    // Moved over the invisible creature: the old mark stays until 100 ms have passed.
    app->pointer = screen_point({99, 100, 7});
    app->build_frame(start + std::chrono::milliseconds(99));
    EXPECT_EQ(*app->scene.hover_mark, (frame::HoverMark{frame::CreatureMark{monster}}));
    app->build_frame(start + std::chrono::milliseconds(100));
    EXPECT_EQ(*app->scene.hover_mark, (frame::HoverMark{frame::CreatureMark{ghost}}));

    // Over a container window there is no mark and no crosshair, whatever lies beneath.
    app->feature<app::containers::ContainersFeature>().windows.push_back(
        {{app->pointer.first - 5, app->pointer.second - 5, 10, 10}, {}, 0});
    app->build_frame(start + std::chrono::milliseconds(200));
    EXPECT_FALSE(app->scene.hover_mark);
    EXPECT_FALSE(app->scene.crosshair_square);

    // With the highlight setting off, the next refresh clears it.
    app->feature<app::containers::ContainersFeature>().windows.clear();
    app->settings.highlight_under_cursor = false;
    app->build_frame(start + std::chrono::milliseconds(300));
    EXPECT_FALSE(app->scene.hover_mark);
}

// The pointer leaving the client's window takes the mark and the crosshair off the square it crossed the edge
// from, at once (not at the next refresh); moving back in brings them back at the next frame.
TEST_F(FrameBuild, TheHoverMarkAndTheCrosshairGoWhenThePointerLeavesTheWindow) {
    enter_world();
    const auto at = screen_point({101, 100, 7});
    app->input(kemu::platform::input::MouseMoved{at.first, at.second});
    const auto start = clock.now();
    app->build_frame(start);
    ASSERT_TRUE(app->scene.hover_mark);
    ASSERT_EQ(*app->scene.hover_mark, (frame::HoverMark{frame::CreatureMark{monster}}));
    ASSERT_TRUE(app->scene.crosshair_square);

    app->input(kemu::platform::input::PointerLeft{});
    app->build_frame(start + std::chrono::milliseconds(10));
    EXPECT_FALSE(app->scene.hover_mark);
    EXPECT_FALSE(app->scene.crosshair_square);
    app->build_frame(start + std::chrono::milliseconds(500));
    EXPECT_FALSE(app->scene.hover_mark) << "a later refresh marked the square the pointer left from";

    app->input(kemu::platform::input::MouseMoved{at.first + 1, at.second});
    app->build_frame(start + std::chrono::milliseconds(510));
    ASSERT_TRUE(app->scene.hover_mark);
    EXPECT_EQ(*app->scene.hover_mark, (frame::HoverMark{frame::CreatureMark{monster}}));
    EXPECT_TRUE(app->scene.crosshair_square);
}

TEST_F(FrameBuild, FootClocksOfCreaturesThatLeftTheMapGo) {
    enter_world();
    app->build_frame(clock.now());
    EXPECT_TRUE(app->scene.foot_clocks.contains(monster));
    kemu::game::GameState next = *app->game;
    next.world->remove_creature(monster);
    app->on_world(std::make_unique<kemu::game::GameState>(std::move(next)));
    app->build_frame(clock.now());
    EXPECT_FALSE(app->scene.foot_clocks.contains(monster));
    EXPECT_TRUE(app->scene.foot_clocks.contains(player));
}

// What the world pass queued, as comparable rows.
std::vector<std::tuple<std::string, std::uint64_t, Rect, Color>> queued(const Recorder& recorder) {
    std::vector<std::tuple<std::string, std::uint64_t, Rect, Color>> out;
    for (const auto& c : recorder.calls) out.emplace_back(c.kind, c.key, c.rect, c.colour);
    return out;
}

TEST_F(FrameBuild, TheDrawListIsMadeAgainExactlyWhenWhatItIsMadeFromChanges) {
    enter_world();
    app->redraw();
    const auto& memo = app->scene.draw_list;
    const std::uint64_t first = memo.builds;
    ASSERT_GE(first, 1u);
    recorder.calls.clear();
    app->redraw();
    EXPECT_EQ(memo.builds, first) << "a steady frame makes no list";

    const struct {
        const char* change;
        std::function<void(ClientApp&)> apply;
    } cases[] = {
        {"a new snapshot with another item",
         [](ClientApp& a) {
             kemu::game::GameState next = *a.game;
             next.world->edit_tile({100, 101, 7}, [](kemu::game::world::Tile& t) {
                 t.push_back(kemu::game::world::Item{plain, 0});
             });
             a.on_world(std::make_unique<kemu::game::GameState>(std::move(next)));
         }},
        {"another type table raising the grounds",
         [](ClientApp& a) {
             auto types = std::make_shared<kemu::dat::Things>(*a.things);
             types->lists[std::size_t(ThingCategory::Item)][ground].elevation = 8;
             a.things = std::move(types);
         }},
        {"a magic effect",
         [](ClientApp& a) { a.scene.ambient.effects.push_back({a.clock.now(), 1000, {101, 100, 7}, 13}); }},
        {"a creature walking",
         [](ClientApp& a) {
             a.scene.walk.motions[monster] = frame::Motion{1, a.clock.now(), std::chrono::milliseconds(300), {}};
         }},
        {"the player's predicted step", [](ClientApp& a) { a.scene.predicted_step = std::pair{1, 0}; }},
    };
    for (const auto& c : cases) {
        const auto before = queued(recorder);
        const std::uint64_t builds = memo.builds;
        c.apply(*app);
        recorder.calls.clear();
        app->redraw();
        EXPECT_EQ(memo.builds, builds + 1) << c.change;
        const auto after = queued(recorder);
        EXPECT_NE(after, before) << c.change;
        // The frame is the one a list made from scratch gives.
        app->scene.draw_list = {};
        recorder.calls.clear();
        app->redraw();
        EXPECT_EQ(after, queued(recorder)) << c.change;
    }
}

TEST_F(FrameBuild, TheLightSourcesAreGatheredAgainExactlyWhenWhatTheyComeFromChanges) {
    testing::OverlayRecorder overlays;
    app->overlay_target = &overlays;
    enter_world();
    kemu::game::GameState night = *app->game;
    night.world_light = kemu::game::WorldLight{20, 215};
    app->on_world(std::make_unique<kemu::game::GameState>(std::move(night)));
    app->redraw();
    const auto& memo = app->scene.lights;
    const std::uint64_t first = memo.builds;
    ASSERT_GE(first, 1u);
    app->redraw();
    EXPECT_EQ(memo.builds, first) << "a steady frame gathers nothing";

    using Change = std::function<void(ClientApp&)>;
    const auto with_monster_light = [](std::uint8_t colour) -> Change {
        return [colour](ClientApp& a) {
            kemu::game::GameState next = *a.game;
            next.world->edit_creatures(monster, [&](Creature& c) { c.light = {6, colour}; });
            a.on_world(std::make_unique<kemu::game::GameState>(std::move(next)));
        };
    };
    const struct {
        const char* change;
        Change apply;
        bool gathers;  // a new gathering is due
    } cases[] = {
        {"a new snapshot with a lit monster", with_monster_light(215), true},
        {"another type table lighting the plain item",
         [](ClientApp& a) {
             auto types = std::make_shared<kemu::dat::Things>(*a.things);
             types->lists[std::size_t(ThingCategory::Item)][plain].light = kemu::dat::Light{7, 215};
             a.things = std::move(types);
         },
         true},
        {"the player's predicted step", [](ClientApp& a) { a.scene.predicted_step = std::pair{0, 1}; }, true},
        {"a monster with a turning light", with_monster_light(254), true},
        // The turning light turns on with time alone; where it stands is kept.
        {"time passing", [this](ClientApp&) { clock.advance(std::chrono::milliseconds(700)); }, false},
    };
    for (const auto& c : cases) {
        const auto before = overlays.lightmap_cells;
        const std::uint64_t builds = memo.builds;
        c.apply(*app);
        app->redraw();
        EXPECT_EQ(memo.builds, builds + (c.gathers ? 1 : 0)) << c.change;
        const auto after = overlays.lightmap_cells;
        ASSERT_EQ(after.size(), 72u * 56u) << c.change;
        EXPECT_NE(after, before) << c.change;
        // The light map is the one sources gathered from scratch give.
        app->scene.lights = {};
        app->redraw();
        EXPECT_EQ(after, overlays.lightmap_cells) << c.change;
    }
}

TEST(WorldRules, FacingPhasesAndPulses) {
    ThingType four = drawable(ThingCategory::Outfit, 1, {}, 1, 4);
    ThingType one = drawable(ThingCategory::Outfit, 1, {}, 1, 1);
    const struct {
        std::uint8_t direction;
        std::uint32_t four, one;
    } facings[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 1, 0}, {5, 1, 0}, {6, 3, 0}, {7, 3, 0}, {9, 0, 0}};
    for (const auto& f : facings) {
        EXPECT_EQ(app::render::world::facing_pattern(four, f.direction), f.four) << int(f.direction);
        EXPECT_EQ(app::render::world::facing_pattern(one, f.direction), f.one) << int(f.direction);
    }

    // An outfit of 3 phases with flag 27 standing still: 0, 1, 2 every 333 ms.
    const auto origin = kemu::base::SteadyTime{};
    frame::WalkAnimator walk(origin);
    app::render::world::FootClocks clocks;
    ThingType always = drawable(ThingCategory::Outfit, 1, {}, 1, 1);
    always.phases = 3;
    always.flags = std::uint64_t{1} << kemu::dat::flag::animate_always;
    const struct {
        int ms;
        std::uint32_t phase;
    } phases[] = {{0, 0}, {332, 0}, {333, 1}, {666, 2}, {999, 0}};
    for (const auto& p : phases) {
        EXPECT_EQ(app::render::world::creature_draw_phase(clocks, walk, 5, always, origin + std::chrono::milliseconds(p.ms)),
                  p.phase)
            << p.ms;
    }

    // The highlight runs from 0.6 down to 0.1 and back each second; dark skull colours brighten to 0.5.
    EXPECT_FLOAT_EQ(app::render::world::highlight_pulse(0), 0.6f);
    EXPECT_FLOAT_EQ(app::render::world::highlight_pulse(500), 0.1f);
    EXPECT_FLOAT_EQ(app::render::world::highlight_pulse(1750), 0.35f);
    const Color dark = app::render::world::aura_colour({0.125f, 0.125f, 0.125f, 1}, 0.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(dark.r, 0.5f);
    EXPECT_FLOAT_EQ(dark.a, 0.525f * 0.6f);
}

// A window that remembers the minimum size it was given.
struct SizeWindow final : kemu::platform::Window {
    void set_title(std::string_view) override {}
    kemu::platform::WindowState state() const override { return {}; }
    void set_fullscreen(bool) override {}
    kemu::platform::PhysicalSize inner_size() const override { return {1280, 720}; }
    void set_min_inner_size(kemu::platform::PhysicalSize size) override { sizes.push_back(size); }
    SDL_Window* native() const override { return nullptr; }
    std::vector<kemu::platform::PhysicalSize> sizes;
};

TEST_F(FrameBuild, TheWindowsMinimumSizeFollowsTheHudOnlyWhenItChanges) {
    auto window = std::make_shared<SizeWindow>();
    app->window = window;
    app->build_frame(clock.now());
    ASSERT_EQ(window->sizes.size(), 1u);
    // Two columns and no side bars need 640 px, raised to 800.
    EXPECT_EQ(window->sizes[0], (kemu::platform::PhysicalSize{800, 640}));
    app->build_frame(clock.now());
    EXPECT_EQ(window->sizes.size(), 1u);  // unchanged: not set again

    // Three action bars on each side (four configured count as three) add 6 x 40 px.
    app->settings.action_bars_left = 4;
    app->settings.action_bars_right = 3;
    app->build_frame(clock.now());
    ASSERT_EQ(window->sizes.size(), 2u);
    EXPECT_EQ(window->sizes[1], (kemu::platform::PhysicalSize{880, 640}));
    app->settings.action_bars_left = 3;
    app->build_frame(clock.now());
    EXPECT_EQ(window->sizes.size(), 2u);
    // With the top menu's "Action bars" off, the bars count as none.
    app->feature<app::hud_frame::HudFrameFeature>().top_menu_action_bars = false;
    app->build_frame(clock.now());
    ASSERT_EQ(window->sizes.size(), 3u);
    EXPECT_EQ(window->sizes[2].width, 800u);
}

}  // namespace
}  // namespace vandel
