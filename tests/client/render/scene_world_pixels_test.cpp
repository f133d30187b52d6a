// The game world on real pixels: the client logs in to the local test server through its network thread,
// enters the small world and draws frames at 984 x 648 under a private display through the real redraw. The
// meadow's grass shows around the player, the player's outfit shows on its square, and the frame is written
// as a PNG into the build directory for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "assetgen/ids.hpp"
#include "client/frame/sprite_cells.hpp"
#include "client/support/pixel_client.hpp"
#include "dat/spr.hpp"
#include "game/game_state.hpp"
#include "graphics/image.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/gl_window.hpp"
#include "graphics/support/log_capture.hpp"
#include "platform/waker.hpp"
#include "platform/window.hpp"
#include "testserver/small_world.hpp"
#include "testserver/test_server.hpp"

namespace vandel {
namespace {

namespace kg = kemu::graphics;
namespace ts = kemu::testserver;
using namespace std::chrono_literals;

using namespace testing::pixels;

using WorldPixels = PixelTest;

TEST_F(WorldPixels, TheSmallWorldIsDrawnAroundThePlayer) {
    ts::TestServer server(small_world_script());

    ::setenv("KEMU_ASSETS_DIR", VANDEL_BINARY_DIR "/assets", 1);
    settings::Settings settings;
    settings.floor_fading_ms = 0;
    ClientApp app(settings);
    app.start(std::make_shared<NoWaker>());
    ASSERT_TRUE(app.things && app.sprites);
    kg::testing::GlWindow gl(width, height);
    ASSERT_TRUE(show_on(app, gl));

    // Log in, pick the character and enter the world, all through the network thread.
    ASSERT_TRUE(enter_small_world(app, server));
    for (int i = 0; i < 3; ++i) app.redraw();
    const auto frame = app.renderer->read_frame_pixels();
    ASSERT_EQ(frame.size(), std::size_t{width} * height * 4);
    (void)kg::write_png(VANDEL_BINARY_DIR "/world_frame.png", kg::RgbaImage{width, height, frame});

    // Where the squares are: the view geometry of this window.
    const auto geometry = vandel::frame::view_geometry(app.hud(width, height).map, app.scene.map_zoom_level);
    const auto centre = app.game->world->centre;
    ASSERT_EQ(centre, (kemu::game::world::Position{96, 103, 7}));
    const auto square_middle = [&](int dx, int dy) {
        return std::pair{geometry.grid_origin.x + (8.5f + dx) * geometry.tile,
                         geometry.grid_origin.y + (6.5f + dy) * geometry.tile};
    };

    // Grass two squares east of the player: the middle of the square shows the grass sprite's colours.
    const auto* grass = app.things->get(kemu::dat::ThingCategory::Item, kemu::assetgen::ids::grass);
    ASSERT_TRUE(grass);
    const auto grass_pixels = app.sprites->sprite(grass->sprites.at(0));
    ASSERT_TRUE(grass_pixels && *grass_pixels);
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (std::size_t i = 0; i < (*grass_pixels)->size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min<int>(lo[c], (**grass_pixels)[i + c]);
            hi[c] = std::max<int>(hi[c], (**grass_pixels)[i + c]);
        }
    }
    const auto [gx, gy] = square_middle(2, 0);
    const PixelRgb g = frame_pixel(frame, gx, gy);
    EXPECT_TRUE(g.r >= lo[0] - 8 && g.r <= hi[0] + 8 && g.g >= lo[1] - 8 && g.g <= hi[1] + 8 && g.b >= lo[2] - 8 &&
                g.b <= hi[2] + 8)
        << g.r << "," << g.g << "," << g.b;

    // The player's square: a good part of it shows colours the grass does not have (the outfit).
    int other = 0, total = 0;
    const auto [px, py] = square_middle(0, 0);
    for (float y = py - geometry.tile / 2; y < py + geometry.tile / 2; y += 2) {
        for (float x = px - geometry.tile / 2; x < px + geometry.tile / 2; x += 2) {
            const PixelRgb p = frame_pixel(frame, x, y);
            ++total;
            const bool grassy = p.r >= lo[0] - 8 && p.r <= hi[0] + 8 && p.g >= lo[1] - 8 && p.g <= hi[1] + 8 &&
                                p.b >= lo[2] - 8 && p.b <= hi[2] + 8;
            other += !grassy;
        }
    }
    EXPECT_GT(other * 10, total) << other << " of " << total;

    // The picking list of the frame holds the player and the creatures of its floor in view.
    EXPECT_FALSE(app.scene.creature_hits.empty());

    // The redraw handed the renderer the map view (whole squares of at least 8 px, centred in the map area)
    // and the display options.
    ASSERT_TRUE(app.renderer->map_view);
    EXPECT_EQ(app.renderer->map_view->area, geometry.view);
    EXPECT_EQ(app.renderer->map_view->tile_size, geometry.tile);
    EXPECT_EQ(app.renderer->smooth_map, settings.smooth);

    // A full atlas is emptied before the next frame, whose sprites fill it again: the grass comes back, a
    // sprite that is not drawn does not.
    {
        kemu::graphics::testing::LogCapture log;
        const std::vector<std::uint8_t> blank(32 * 32 * 4, 0);
        std::uint64_t key = 0xAB000000;
        while (app.renderer->upload_sprite(key, blank)) ++key;
        ASSERT_TRUE(app.renderer->sprite_atlas_full());
        app.redraw();
        EXPECT_FALSE(app.renderer->sprite_atlas_full());
        EXPECT_FALSE(app.renderer->has_sprite(0xAB000000));
        EXPECT_TRUE(app.renderer->has_sprite(grass->sprites.at(0)));
        std::size_t refilled = 0;
        for (const auto& line : log.lines_at(spdlog::level::debug)) refilled += line.find("sprite atlas full") != std::string::npos;
        EXPECT_EQ(refilled, 1u);
    }
    app.renderer.reset();
}

}  // namespace
}  // namespace vandel
