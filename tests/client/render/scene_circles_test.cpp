// The health and mana circles: their look from the settings, the pieces of both arcs (placement, fill,
// colours, clipping), the masks and their scale, and the overlay step that keeps the mask image in the
// renderer and queues the pieces from their mask columns, recorded through a fake renderer.

#include <gtest/gtest.h>

#include <cmath>

#include "client/chrome/vital_arc/vital_arc.hpp"
#include "client/chrome/vital_circles.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/support/app_fixture.hpp"
#include "client/support/overlay_recorder.hpp"
#include "game/game_state.hpp"
#include "support/world_scene.hpp"

namespace vandel {
namespace {

using kemu::graphics::Color;
using kemu::graphics::Rect;
using testing::OverlayRecorder;

kemu::game::PlayerStats stats(std::uint16_t hp, std::uint16_t max_hp, std::uint16_t mana, std::uint16_t max_mana) {
    kemu::game::PlayerStats s;
    s.hp = hp;
    s.max_hp = max_hp;
    s.mana = mana;
    s.max_mana = max_mana;
    return s;
}

void expect_colour(const Color& got, chrome::Rgb8 rgb, float alpha) {
    const Color want = Color::from_srgb8(rgb[0], rgb[1], rgb[2], alpha);
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
    EXPECT_NEAR(got.a, want.a, 1e-6);
}

TEST(CircleLook, FollowsTheSixSettingsWithinTheirRanges) {
    const float t1 = chrome::vital_arc::circle_touch_factor(1.0f);
    const float t2 = chrome::vital_arc::circle_touch_factor(2.0f);
    struct Case {
        const char* name;
        std::uint8_t opacity, reach, size, health_colour, mana_colour;
        float want_opacity, want_size, want_reach;
        std::optional<chrome::Rgb8> health;
        chrome::Rgb8 mana;
    };
    const Case cases[] = {
        {"defaults", 100, 60, 10, 0, 7, 1.0f, 1.0f, 1.5f * 0.6f + t1 * 0.4f, std::nullopt, {0, 0, 255}},
        {"opacity below ten", 0, 0, 10, 1, 8, 0.1f, 1.0f, t1, chrome::Rgb8{0, 188, 0}, {160, 32, 240}},
        {"opacity above a hundred", 150, 100, 10, 4, 0, 1.0f, 1.0f, 1.5f, chrome::Rgb8{255, 0, 0}, {0, 0, 255}},
        {"smallest size", 50, 0, 0, 9, 3, 0.5f, 0.1f, t1, std::nullopt, {255, 128, 0}},
        {"size step five", 50, 0, 5, 5, 6, 0.5f, 0.55f, t1, chrome::Rgb8{255, 255, 255}, {0, 255, 255}},
        // Arcs twice the size would touch at the design reach: they are pushed apart.
        {"largest size", 50, 0, 20, 2, 2, 0.5f, 2.0f, t2, chrome::Rgb8{255, 255, 0}, {255, 255, 0}},
        {"size above twenty", 50, 200, 25, 0, 9, 0.5f, 2.0f, std::max(1.5f, t2), std::nullopt, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::Settings s;
        s.health_mana_circle_opacity = c.opacity;
        s.health_mana_circle_reach = c.reach;
        s.health_mana_circle_size = c.size;
        s.health_circle_color = c.health_colour;
        s.mana_circle_color = c.mana_colour;
        const auto look = chrome::CircleLook::from_settings(s);
        EXPECT_FLOAT_EQ(look.opacity, c.want_opacity);
        EXPECT_NEAR(look.size, c.want_size, 1e-6);
        EXPECT_FLOAT_EQ(look.reach, c.want_reach);
        EXPECT_EQ(look.health_fixed, c.health.has_value());
        if (c.health) {
            EXPECT_EQ(look.health_rgb, *c.health);
        }
        EXPECT_EQ(look.mana_rgb, c.mana);
    }
    EXPECT_GT(t2, t1);
}

TEST(HealthManaCircles, PiecesFillFromTheBottomInTheirOrderAndColours) {
    // View 480 x 352 at (100, 50), tile 32: the arcs' middle is (340, 210), their top row 106; at reach 1
    // the health arc starts at floor(340 - 169 - 31.5) = 139 and the mana arc at ceil(340 + 130 - 31.5) = 439.
    const Rect view{100, 50, 480, 352};
    chrome::CircleLook look;
    look.reach = 1.0f;
    look.opacity = 0.5f;
    look.mana_rgb = {0, 255, 255};
    struct Case {
        const char* name;
        kemu::game::PlayerStats stats;
        std::vector<std::uint8_t> layers;  // arc * 10 + layer, in order
        float health_empty_rows;           // design rows left empty at the top of the health arc
        chrome::Rgb8 health_fill;
    };
    const Case cases[] = {
        {"half health, no mana", stats(50, 100, 0, 100), {0, 1, 2, 10, 12}, 104, {161, 161, 0}},
        {"no health, full mana", stats(0, 100, 100, 100), {0, 2, 10, 11, 12}, 0, {}},
        {"95 of 100", stats(95, 100, 1, 100), {0, 1, 2, 10, 11, 12}, 10, {0, 188, 0}},
        {"61 of 100", stats(61, 100, 1, 100), {0, 1, 2, 10, 11, 12}, 81, {80, 161, 80}},
        {"9 of 100", stats(9, 100, 1, 100), {0, 1, 2, 10, 11, 12}, 189, {191, 10, 10}},
        {"8 of 100", stats(8, 100, 1, 100), {0, 1, 2, 10, 11, 12}, 191, {145, 15, 15}},
        {"3 of 100", stats(3, 100, 1, 100), {0, 1, 2, 10, 11, 12}, 201, {133, 12, 12}},
        // A maximum below the current value counts as the current one: full, never more.
        {"150 of 100", stats(150, 100, 1, 100), {0, 1, 2, 10, 11, 12}, 0, {0, 188, 0}},
        {"nothing received", stats(0, 0, 0, 0), {0, 2, 10, 12}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto quads = chrome::health_mana_circles(view, c.stats, look, 32);
        std::vector<std::uint8_t> layers;
        for (const auto& q : quads) layers.push_back(static_cast<std::uint8_t>(q.arc * 10 + q.layer));
        ASSERT_EQ(layers, c.layers);
        // Background and frame cover the whole arc; the frame is opaque black at the look's opacity.
        EXPECT_EQ(quads[0].dest, (Rect{139, 106, 63, 208}));
        EXPECT_EQ(quads[0].source, (Rect{0, 0, 63, 208}));
        expect_colour(quads[0].colour, {0, 0, 0}, 0.2f);
        const auto& mana_frame = quads.back();
        EXPECT_EQ(mana_frame.dest, (Rect{439, 106, 63, 208}));
        expect_colour(mana_frame.colour, {0, 0, 0}, 0.5f);
        if (c.layers[1] == 1) {
            const float e = c.health_empty_rows;
            EXPECT_EQ(quads[1].dest, (Rect{139, 106 + e, 63, 208 - e}));
            EXPECT_EQ(quads[1].source, (Rect{0, e, 63, 208 - e}));
            expect_colour(quads[1].colour, c.health_fill, 0.25f);
        }
    }
    // Full mana fills the whole body in the mana colour.
    const auto full = chrome::health_mana_circles(view, stats(0, 100, 100, 100), look, 32);
    EXPECT_EQ(full[3].dest, (Rect{439, 106, 63, 208}));
    expect_colour(full[3].colour, {0, 255, 255}, 0.2f);
    // A fixed health colour replaces the colour by health.
    look.health_fixed = true;
    look.health_rgb = {160, 32, 240};
    expect_colour(chrome::health_mana_circles(view, stats(3, 100, 0, 0), look, 32)[1].colour, {160, 32, 240}, 0.25f);
}

TEST(HealthManaCircles, AnArcPartlyOutsideTheViewKeepsItsShape) {
    // View 200 high: the arcs' middle is at y 134, their top at 30, cut at the view's top (50). At reach 1.5
    // the health arc starts at floor(340 - 253.5 - 31.5) = 55, cut at the view's left edge (100).
    chrome::CircleLook look;
    look.reach = 1.5f;
    const auto quads = chrome::health_mana_circles({100, 50, 480, 200}, stats(50, 100, 0, 0), look, 32);
    ASSERT_GE(quads.size(), 3u);
    EXPECT_EQ(quads[0].dest, (Rect{100, 50, 18, 188}));
    EXPECT_EQ(quads[0].source, (Rect{45, 20, 18, 188}));
    // The fill's top (30 + 104) lies inside the view: only its left side is cut.
    EXPECT_EQ(quads[1].dest, (Rect{100, 134, 18, 104}));
    EXPECT_EQ(quads[1].source, (Rect{45, 104, 18, 104}));
    // An arc wholly outside the view is left out, pieces and all: at reach 2 the health arc ends at x 33,
    // the mana arc starts at 569 and shows its first 11 pixels.
    look.reach = 2.0f;
    const auto far = chrome::health_mana_circles({100, 50, 480, 200}, stats(50, 100, 0, 0), look, 32);
    ASSERT_EQ(far.size(), 2u);
    for (const auto& q : far) EXPECT_EQ(q.arc, chrome::ArcQuad::Mana);
    EXPECT_EQ(far[0].dest, (Rect{569, 50, 11, 188}));

    // At twice the tile size and size 1 every design unit is two pixels.
    look.reach = 1.0f;
    const auto big = chrome::health_mana_circles({0, 0, 1000, 1000}, stats(50, 100, 0, 0), look, 64);
    // cx 500, cy 468, top ceil(468 - 208) = 260; left floor(500 - 338 - 63) = 99.
    EXPECT_EQ(big[0].dest, (Rect{99, 260, 126, 416}));
    EXPECT_EQ(big[0].source, (Rect{0, 0, 63, 208}));
    EXPECT_EQ(big[1].dest, (Rect{99, 260 + 208, 126, 208}));
    EXPECT_EQ(big[1].source, (Rect{0, 104, 63, 104}));
}

TEST(VitalArc, MasksHoldBodyAndFrameOfBothArcsWithClearMargins) {
    const auto masks = chrome::vital_arc::arc_masks(1.0f);
    ASSERT_EQ(masks.width, 4u * 67);
    ASSERT_EQ(masks.height, 212u);
    ASSERT_EQ(masks.pixels.size(), std::size_t{masks.width} * masks.height * 4);
    const auto alpha = [&](std::uint32_t column, std::uint32_t x, std::uint32_t y) {
        return masks.pixels[(std::size_t{y} * masks.width + column * 67 + x) * 4 + 3];
    };
    // Row 105 is the arc's middle (design y 103.5): the outer edge at design x 0.5 (pixel 2) is frame only,
    // pixel 11 (design 9.5) is deep in the body.
    struct Case {
        std::uint32_t x, y;
        std::uint8_t body, frame;
    };
    for (const Case& c : {Case{0, 105, 0, 0}, Case{1, 105, 0, 0}, Case{2, 105, 0, 255}, Case{3, 105, 255, 255},
                          Case{11, 105, 255, 0}, Case{60, 0, 0, 0}, Case{60, 211, 0, 0}, Case{66, 3, 0, 0}}) {
        EXPECT_EQ(alpha(0, c.x, c.y), c.body) << c.x << "," << c.y;
        EXPECT_EQ(alpha(1, c.x, c.y), c.frame) << c.x << "," << c.y;
    }
    // The mana masks mirror the health masks; every pixel is white.
    for (std::uint32_t y = 0; y < masks.height; y += 7) {
        for (std::uint32_t x = 0; x < 67; ++x) {
            ASSERT_EQ(alpha(2, 66 - x, y), alpha(0, x, y)) << x << "," << y;
            ASSERT_EQ(alpha(3, 66 - x, y), alpha(1, x, y)) << x << "," << y;
        }
    }
    for (std::size_t i = 0; i < masks.pixels.size(); i += 4) {
        ASSERT_EQ(masks.pixels[i], 255);
        ASSERT_EQ(masks.pixels[i + 2], 255);
    }
    // At scale 1.5 a mask is ceil(94.5) + 4 wide and ceil(312) + 4 high.
    const auto larger = chrome::vital_arc::arc_masks(1.5f);
    EXPECT_EQ(larger.width, 4u * 99);
    EXPECT_EQ(larger.height, 316u);
}

TEST(VitalArc, MaskScaleFollowsTheDrawnSizeInEighthsWithinWhatTheRendererHolds) {
    struct Case {
        float tile, size;
        std::uint32_t side;
        float scale;
    };
    for (const Case& c : {Case{32, 1.0f, 4096, 1.0f}, Case{48, 1.0f, 4096, 1.5f}, Case{40, 1.0f, 4096, 1.25f},
                          Case{32, 0.1f, 4096, 0.125f}, Case{64, 2.0f, 4096, 4.0f}, Case{96, 2.0f, 8192, 4.0f},
                          // 512: floor(min(124 / 63, 508 / 208) x 8) = 15 eighths at most.
                          Case{32, 2.0f, 512, 1.875f}, Case{32, 1.0f, 16, 0.125f}, Case{32, 1.0f, 0, 0.125f}}) {
        EXPECT_FLOAT_EQ(chrome::circle_mask_scale(c.tile, c.size, c.side), c.scale)
            << c.tile << " " << c.size << " " << c.side;
    }
}

class CirclesApp : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        make_app(false);
        app->in_world = true;
        app->things = std::make_shared<kemu::dat::Things>(testing::scene_types({}));
        testing::SnapshotBuilder b({100, 100, 7}, 0x10000001);
        b.state.stats = stats(50, 100, 30, 60);
        app->game = std::make_shared<kemu::game::GameState>(b.build());
        app->settings.health_mana_circles = true;
        app->settings.ambient_light_min = 100;
        ctx.view = {100, 50, 480, 352};
        ctx.tile = 32;
        ctx.centre = {100, 100, 7};
    }
    using Drawn = testing::Drawn;
    std::vector<Drawn> images() const { return rec.of("world_image"); }
    vandel::frame::FrameCtx ctx;
    OverlayRecorder rec;
};

TEST_F(CirclesApp, PiecesComeFromTheirMaskColumnsAndTheMasksAreMadeOncePerScale) {
    app->overlay_passes_on(rec, ctx, clock.now());
    auto drawn = images();
    ASSERT_EQ(drawn.size(), 6u);
    const auto& image = rec.images.at(chrome::circle_image_key);
    EXPECT_EQ(image.tag, 8u);
    EXPECT_EQ(image.times_set, 1);
    EXPECT_EQ(image.width, 4u * 67);
    // Health body, fill and frame, then mana: columns 0, 0, 1, 2, 2, 3 of 67 pixels, 2 pixels in.
    const float columns[] = {2, 2, 69, 136, 136, 203};
    const float v[] = {2, 2 + 104, 2, 2, 2 + 104, 2};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(drawn[i].key, chrome::circle_image_key);
        EXPECT_FLOAT_EQ(drawn[i].source.x, columns[i]) << i;
        EXPECT_FLOAT_EQ(drawn[i].source.y, v[i]) << i;
    }

    // The same size again: the masks stay. A larger zoom or size step makes them once more. (A view large
    // enough that no arc is cut.)
    ctx.view = {0, 0, 1600, 1200};
    struct Step {
        float tile;
        std::uint8_t size;
        std::uint64_t tag;
        int times_set;
    };
    for (const Step& s : {Step{32, 10, 8, 1}, Step{64, 10, 16, 2}, Step{64, 10, 16, 2}, Step{64, 15, 24, 3},
                          Step{64, 15, 24, 3}}) {
        rec.drawn.clear();
        ctx.tile = s.tile;
        app->settings.health_mana_circle_size = s.size;
        app->overlay_passes_on(rec, ctx, clock.now());
        EXPECT_EQ(rec.images.at(chrome::circle_image_key).tag, s.tag);
        EXPECT_EQ(rec.images.at(chrome::circle_image_key).times_set, s.times_set);
        drawn = images();
        ASSERT_EQ(drawn.size(), 6u);
        // The source follows the mask scale: the health frame from column 1.
        const float scale = static_cast<float>(s.tag) / 8;
        EXPECT_FLOAT_EQ(drawn[2].source.x, std::ceil(63 * scale) + 4 + 2);
        EXPECT_FLOAT_EQ(drawn[2].source.h, 208 * scale);
    }
}

TEST_F(CirclesApp, NoCirclesWithoutTheSettingOrTheStats) {
    const struct {
        const char* name;
        bool setting;
        bool stats;
        bool player;
    } cases[] = {{"setting off", false, true, true}, {"no stats", true, false, true}, {"no player", true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.drawn.clear();
        rec.images.clear();
        app->settings.health_mana_circles = c.setting;
        auto game = std::make_shared<kemu::game::GameState>(*app->game);
        if (!c.stats) game->stats.reset();
        if (!c.player) game->player_id = 0;
        const auto kept = app->game;
        app->game = game;
        app->overlay_passes_on(rec, ctx, clock.now());
        app->game = kept;
        EXPECT_TRUE(images().empty());
        EXPECT_TRUE(rec.images.empty());
    }
}

}  // namespace
}  // namespace vandel
