// The view geometry of the map zoom table and the fading of the floors above the player.

#include <gtest/gtest.h>

#include <chrono>

#include "client/frame/floor_fade.hpp"
#include "client/frame/frame_ctx.hpp"

namespace {

using namespace std::chrono_literals;
using vandel::frame::FloorFade;
using vandel::frame::FloorOpacities;
using vandel::frame::step_floor_fade;
using vandel::frame::view_geometry;

TEST(ViewGeometry, ZoomTableSetsTheSquareSizeAndCentresTheGrid) {
    const struct {
        kemu::graphics::Rect map;
        std::uint32_t zoom;
        float tile;
        kemu::graphics::Rect view;
    } cases[] = {
        {{0, 0, 1200, 880}, 0, 80, {0, 0, 1200, 880}},
        {{0, 0, 1200, 880}, 1, 92, {2, 26, 1196, 828}},
        {{0, 0, 1200, 880}, 2, 109, {0, 58, 1199, 763}},  // min(109.09, 125.7)
        {{0, 0, 1200, 880}, 3, 133, {1, 107, 1197, 665}},
        {{0, 0, 1200, 880}, 9, 133, {1, 107, 1197, 665}},  // above 3 shows as 3
        {{10, 20, 100, 60}, 0, 8, {0, 6, 120, 88}},        // the minimum tile overflows the area
    };
    for (const auto& c : cases) {
        const auto g = view_geometry(c.map, c.zoom);
        EXPECT_EQ(g.tile, c.tile) << c.zoom;
        EXPECT_EQ(g.view, c.view) << c.zoom << " " << c.map.w;
        // The middle of cell (8, 6), the player's square, is the middle of the view (to the pixel).
        EXPECT_NEAR(g.grid_origin.x + 8.5f * g.tile, g.view.x + g.view.w / 2, 1.0f);
        EXPECT_NEAR(g.grid_origin.y + 6.5f * g.tile, g.view.y + g.view.h / 2, 1.0f);
    }
    const auto g = view_geometry({0, 0, 1200, 880}, 0);
    EXPECT_EQ(g.grid_origin.x, -80.0f);
    EXPECT_EQ(g.grid_origin.y, -80.0f);
}

TEST(ViewGeometry, CameraFollowsTheWalkingPlayer) {
    const auto c = vandel::frame::camera_offset(1, 0.25f, 80);
    EXPECT_FLOAT_EQ(c.x, -60.0f);
    EXPECT_FLOAT_EQ(c.y, 0.0f);
}

FloorOpacities settled(std::uint8_t first_visible) {
    FloorOpacities o{};
    step_floor_fade(o, first_visible, 400, true, 0.0f);
    return o;
}

TEST(FloorFade, FourHundredMillisecondsAtSixtyFramesPerSecond) {
    auto o = settled(0);
    const float dt = 1.0f / 60.0f;
    auto [from, f] = step_floor_fade(o, 7, 400, false, dt);
    EXPECT_NEAR(o[0], 0.958f, 0.001f);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(f, 7);
    int frames = 1;
    while (o[0] > 0.0f && frames < 100) {
        step_floor_fade(o, 7, 400, false, dt);
        ++frames;
    }
    EXPECT_EQ(frames, 24);
    EXPECT_EQ(o[7], 1.0f);
}

TEST(FloorFade, StepsOutAndUnderARoof) {
    // Out of a building: floors 5 and 6 fade in together, drawn from the first frame.
    auto o = settled(7);
    const float dt = 1.0f / 60.0f;
    auto [from, f] = step_floor_fade(o, 5, 400, false, dt);
    EXPECT_EQ(from, 5);
    EXPECT_NEAR(o[5], 0.042f, 0.001f);
    EXPECT_NEAR(o[6], 0.042f, 0.001f);
    EXPECT_EQ(o[4], 0.0f);

    // Under a roof: floor 5 keeps being drawn until it has faded to 0.01.
    o = settled(5);
    int frames = 0;
    std::uint8_t draw_from = 5;
    while (draw_from == 5 && frames < 100) {
        draw_from = step_floor_fade(o, 7, 400, false, dt).first;
        ++frames;
        if (draw_from == 5) {
            EXPECT_GT(o[5], 0.01f);
        }
    }
    EXPECT_EQ(draw_from, 7);
    EXPECT_LE(o[5], 0.01f);

    // No fade time: the change shows in the very frame.
    o = settled(0);
    EXPECT_EQ(step_floor_fade(o, 7, 0, false, dt).first, 7);
    o = settled(0);
    EXPECT_EQ(step_floor_fade(o, 0, 400, false, dt).first, 0);
}

TEST(FloorFade, JumpsOfThreeSquaresSwitchAtOnce) {
    const kemu::base::SteadyTime t0{10s};
    const struct {
        kemu::game::world::Position to;
        bool jumps;
    } cases[] = {{{103, 100, 7}, true}, {{102, 102, 7}, false}, {{100, 100, 5}, false}, {{98, 100, 7}, false},
                 {{100, 97, 7}, true}};
    for (const auto& c : cases) {
        FloorFade fade;
        EXPECT_EQ(fade.advance({100, 100, 7}, 0, 400, t0), 0);  // first frame: at once
        EXPECT_EQ(fade.advance({100, 100, 7}, 7, 400, t0 + 16ms), 0);
        const std::uint8_t drawn = fade.advance(c.to, 7, 400, t0 + 32ms);
        EXPECT_EQ(drawn, c.jumps ? 7 : 0) << c.to.x << "," << c.to.y;
        EXPECT_EQ(fade.first_visible_floor, 7);
    }
}

}  // namespace
