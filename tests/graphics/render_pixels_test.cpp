// What a rendered frame holds, read back pixel by pixel: sprites, layer order, clipping, text, the light map
// and the background.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dat/spr.hpp"
#include "graphics/image.hpp"
#include "graphics/light_map.hpp"
#include "graphics/support/render_fixture.hpp"

namespace kemu::graphics {
namespace {

using testing::Pixel;

// A sprite file of one sprite, written run by run: a diagonal band of transparency through coloured pixels
// whose colour encodes their position, so a misplaced or flipped pixel shows.
std::vector<std::uint8_t> small_sprite_file() {
    std::vector<std::uint8_t> runs;
    const auto u16 = [&](std::vector<std::uint8_t>& out, std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    for (int row = 0; row < 32; ++row) {
        const int gap = (row % 8) + 1;  // transparent pixels at the start of each row
        u16(runs, static_cast<std::uint16_t>(gap));
        u16(runs, static_cast<std::uint16_t>(32 - gap));
        for (int col = gap; col < 32; ++col) {
            runs.push_back(static_cast<std::uint8_t>(col * 8));
            runs.push_back(static_cast<std::uint8_t>(row * 8));
            runs.push_back(static_cast<std::uint8_t>(200 - row));
        }
    }
    std::vector<std::uint8_t> file = {0x11, 0x22, 0x33, 0x44, 1, 0, 10, 0, 0, 0};
    file.insert(file.end(), {0xFF, 0x00, 0xFF});
    u16(file, static_cast<std::uint16_t>(runs.size()));
    file.insert(file.end(), runs.begin(), runs.end());
    return file;
}

// The first non-empty sprite of the generated sprite file when the build made one, else the small file's.
dat::spr::SpritePixels sprite_under_test() {
    if (const char* binary = std::getenv("VANDEL_BINARY_DIR")) {
        const auto path = std::filesystem::path(binary) / "assets/things/800/Velka.spr";
        if (auto generated = dat::spr::load_spr(path)) {
            for (std::uint16_t id = 1; id < 200; ++id) {
                auto sprite = generated->sprite(id);
                if (sprite && *sprite) return **sprite;
            }
        }
    }
    auto parsed = dat::spr::parse_spr(small_sprite_file());
    EXPECT_TRUE(parsed.has_value());
    return **parsed->sprite(1);
}

using RenderPixels = testing::RenderTest;

TEST_F(RenderPixels, SpriteLandsAtItsExactPixelsOnTheDirectAndTheComposedPath) {
    on_each_backend([&] {
        const dat::spr::SpritePixels sprite = sprite_under_test();
        ASSERT_TRUE(renderer->upload_sprite(7, sprite).has_value());
        struct Case {
            const char* name;
            std::optional<MapView> view;
            bool smooth;
        };
        const std::vector<Case> cases = {
            {"direct, no map view", std::nullopt, false},
            {"direct, map view at 32 px per tile", MapView{{8, 4, 64, 64}, 32}, false},
            {"composed at 32 px per tile", MapView{{8, 4, 64, 64}, 32}, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            renderer->clear_sprites();
            renderer->map_view = c.view;
            renderer->smooth_map = c.smooth;
            renderer->show_sprite(7, {17, 9, 32, 32}, 1.0f);
            render_frame();
            for (std::uint32_t y = 0; y < 32; ++y) {
                for (std::uint32_t x = 0; x < 32; ++x) {
                    const std::size_t at = (y * 32 + x) * 4;
                    const Pixel want =
                        sprite[at + 3] == 0 ? clear : Pixel{sprite[at], sprite[at + 1], sprite[at + 2], 255};
                    ASSERT_EQ(pixel(17 + x, 9 + y), want) << "sprite pixel " << x << "," << y;
                }
            }
            EXPECT_EQ(pixel(16, 20), clear);
            EXPECT_EQ(pixel(49, 20), clear);
            EXPECT_EQ(pixel(30, 8), clear);
            EXPECT_EQ(pixel(30, 41), clear);
        }
    });
}

TEST_F(RenderPixels, SpritesDrawExactlyFromBeforeAndAfterTheAtlasGrows) {
    on_each_backend([&] {
        // The atlas texture starts with room for one shelf: the next shelf's first sprite makes it grow.
        const dat::spr::SpritePixels sprite = sprite_under_test();
        const std::uint32_t per_shelf = renderer->sprite_atlas_side() / 34;
        for (std::uint64_t key = 1; key <= per_shelf + 1; ++key) {
            dat::spr::SpritePixels pixels = sprite;
            for (std::size_t at = 0; at < pixels.size(); at += 4) {
                if (pixels[at + 3] != 0) pixels[at + 2] = static_cast<std::uint8_t>(key);  // each one told apart
            }
            ASSERT_TRUE(renderer->upload_sprite(key, pixels).has_value()) << key;
        }
        ASSERT_EQ(renderer->upload_sprite(per_shelf + 1, sprite), (Rect{1, 35, 32, 32}));

        renderer->show_sprite(1, {4, 4, 32, 32}, 1.0f);
        renderer->show_sprite(per_shelf + 1, {40, 4, 32, 32}, 1.0f);
        render_frame();
        for (const auto& [key, left] : {std::pair<std::uint64_t, std::uint32_t>{1, 4}, {per_shelf + 1, 40}}) {
            for (std::uint32_t y = 0; y < 32; ++y) {
                for (std::uint32_t x = 0; x < 32; ++x) {
                    const std::size_t at = (y * 32 + x) * 4;
                    const Pixel want = sprite[at + 3] == 0
                                           ? clear
                                           : Pixel{sprite[at], sprite[at + 1], static_cast<std::uint8_t>(key), 255};
                    ASSERT_EQ(pixel(left + x, 4 + y), want) << "sprite " << key << " pixel " << x << "," << y;
                }
            }
        }
    });
}

TEST_F(RenderPixels, ComposedMapIsScaledIntoTheMapRectangle) {
    on_each_backend([&] {
        // Tile size 64: the map is composed at 32 pixels per tile and drawn at twice that size.
        ASSERT_TRUE(renderer->upload_sprite(1, std::vector<std::uint8_t>(4096, 255)).has_value());
        std::vector<std::uint8_t> blue(4096);
        for (std::size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = 255, blue[i + 3] = 255;
        ASSERT_TRUE(renderer->upload_sprite(2, blue).has_value());
        renderer->map_view = MapView{{0, 0, 96, 64}, 64};
        renderer->smooth_map = true;
        renderer->show_sprite(1, {0, 0, 64, 64}, 1);
        renderer->show_sprite(2, {64, 0, 64, 64}, 1);  // half outside the map
        render_frame();
        EXPECT_EQ(pixel(30, 30), (Pixel{255, 255, 255, 255}));
        EXPECT_EQ(pixel(80, 30), (Pixel{0, 0, 255, 255}));
        EXPECT_EQ(pixel(80, 70), clear);  // below the map rectangle nothing is drawn
    });
}

TEST_F(RenderPixels, LaterLayersCoverEarlierOnesWhateverTheQueueingOrder) {
    on_each_backend([&] {
        const Pixel red{255, 0, 0, 255};
        const Pixel green{0, 255, 0, 255};
        const Pixel blue{0, 0, 255, 255};
        renderer->layer = Layer::window(40);  // shares Window(31)'s queue
        renderer->queue_fill({10, 10, 30, 30}, Color::from_srgb8(255, 0, 0, 1));
        renderer->layer = Layer::base0();
        renderer->queue_fill({20, 20, 40, 40}, Color::from_srgb8(0, 255, 0, 1));
        renderer->queue_overlay_fill({35, 35, 10, 10}, Color::from_srgb8(0, 0, 255, 1));
        renderer->layer = Layer::window(31);
        renderer->queue_fill({0, 0, 12, 12}, Color::from_srgb8(0, 255, 0, 1));
        render_frame();
        EXPECT_EQ(pixel(25, 25), red);     // Window(40) over Base0
        EXPECT_EQ(pixel(50, 50), green);   // Base0 alone
        EXPECT_EQ(pixel(38, 38), blue);    // Overlay over both
        EXPECT_EQ(pixel(11, 11), green);   // within one band, queue order
        EXPECT_EQ(pixel(13, 11), red);
        EXPECT_EQ(pixel(70, 70), clear);
    });
}

TEST_F(RenderPixels, ClipRectangleCutsAtWholePixels) {
    on_each_backend([&] {
        const Pixel white{255, 255, 255, 255};
        // Edges at 31.1 and 28.2, but the extent is truncated: scissor (10, 12) to (30, 27).
        renderer->push_clip({10.5f, 12.7f, 20.6f, 15.5f});
        renderer->queue_fill({0, 0, 96, 80}, Color::from_srgb8(255, 255, 255, 1));
        renderer->push_clip({60, 60, 10, 10});  // outside the first: zero-sized, cuts everything
        renderer->queue_fill({0, 0, 96, 80}, Color::from_srgb8(255, 0, 0, 1));
        renderer->pop_clip();
        renderer->pop_clip();
        renderer->push_clip({200, -50, 40, 40});  // wholly outside the frame
        renderer->queue_fill({0, 0, 96, 80}, Color::from_srgb8(255, 0, 0, 1));
        render_frame();
        const auto box = drawn_bounds();
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(*box, (std::array<std::uint32_t, 4>{10, 12, 30, 27}));
        EXPECT_EQ(pixel(10, 12), white);
        EXPECT_EQ(pixel(29, 26), white);
    });
}

TEST_F(RenderPixels, TextIsDrawnWhereTheLayoutPutsItAndAsWideAsMeasured) {
    on_each_backend([&] {
        const float x = 6.25f;
        const float y = 20.5f;
        const float size = 24.0f;
        renderer->queue_text("Hamlet", Color::from_srgb8(255, 255, 255, 1), x, y, size);
        render_frame();
        const auto ink = renderer->text_ink_bounds("Hamlet", size);
        ASSERT_TRUE(ink.has_value());
        const auto box = drawn_bounds();
        ASSERT_TRUE(box.has_value());
        // Glyph quads land on whole pixels, so the drawn box matches the layout's ink box within a pixel.
        EXPECT_NEAR((*box)[0], x + ink->x, 1.0);
        EXPECT_NEAR((*box)[1], y + ink->y, 1.0);
        EXPECT_NEAR((*box)[2] - (*box)[0], ink->w, 2.0);
        EXPECT_NEAR((*box)[3] - (*box)[1], ink->h, 2.0);
        // The ink spans nearly the whole advance width of the word, which the metrics report.
        const float advance = renderer->measure_text("Hamlet", size);
        EXPECT_GT(static_cast<float>((*box)[2] - (*box)[0]), advance * 0.85f);
        EXPECT_LE(static_cast<float>((*box)[2]) - x, advance + 1.0f);
        // The baseline lies one scaled ascender below the line box's top; round letters overshoot it by a pixel.
        const Font& face = renderer->face(FontStyle::Regular);
        EXPECT_NEAR((*box)[3], y + face.baseline(size), 2.0);
    });
}

TEST_F(RenderPixels, LightMapDarkensAndLightsAsTheGridSays) {
    on_each_backend([&] {
        // A white map under the light map: the multiply leaves the grid's own colours.
        std::array<std::uint8_t, 4096> white;
        white.fill(255);
        ASSERT_TRUE(renderer->upload_sprite(1, white).has_value());
        renderer->show_sprite(1, {0, 0, 32, 32}, 1.0f);

        // The single white light at the centre of the top-left tile of a 2 x 2 grid with black ambient.
        const std::vector<LightSource> lights = {{0.5f, 0.5f, 5, 215}};
        const std::vector<Color> cells = light_view_grid(2, 2, 0, lights, {}, {});
        // One pixel per cell, so every pixel centre samples exactly one cell.
        renderer->queue_lightmap(8, 8, cells, {0, 0, 8, 8}, {0, 0, 96, 80});
        render_frame();
        const auto grey = [](std::uint8_t v) { return Pixel{v, v, v, 255}; };
        const auto near = [&](Pixel got, std::uint8_t v) {
            for (int i = 0; i < 3; ++i) {
                if (std::abs(static_cast<int>(got[i]) - v) > 1) return false;
            }
            return got[3] == 255;
        };
        EXPECT_TRUE(near(pixel(0, 0), 227)) << int(pixel(0, 0)[0]);
        EXPECT_TRUE(near(pixel(1, 1), 245)) << int(pixel(1, 1)[0]);
        EXPECT_TRUE(near(pixel(2, 1), 245)) << int(pixel(2, 1)[0]);
        EXPECT_TRUE(near(pixel(7, 0), 182)) << int(pixel(7, 0)[0]);
        // Outside the light map's rectangle the white map stays white; it serves one frame only.
        EXPECT_EQ(pixel(20, 20), grey(255));
        render_frame();
        EXPECT_EQ(pixel(0, 0), grey(255));
    });
}

TEST_F(RenderPixels, LightMapIsCutByItsClip) {
    on_each_backend([&] {
        std::array<std::uint8_t, 4096> white;
        white.fill(255);
        ASSERT_TRUE(renderer->upload_sprite(1, white).has_value());
        renderer->show_sprite(1, {0, 0, 32, 32}, 1.0f);
        const std::vector<Color> black(4, Color{0, 0, 0, 1});
        renderer->queue_lightmap(2, 2, black, {0, 0, 32, 32}, {0, 0, 16, 32});
        render_frame();
        EXPECT_EQ(pixel(8, 8), (Pixel{0, 0, 0, 255}));
        EXPECT_EQ(pixel(24, 8), (Pixel{255, 255, 255, 255}));
    });
}

TEST_F(RenderPixels, EachFramesLightMapShowsWhetherOrNotItChanged) {
    on_each_backend([&] {
        std::array<std::uint8_t, 4096> white;
        white.fill(255);
        ASSERT_TRUE(renderer->upload_sprite(1, white).has_value());
        // Frame after frame: the same map twice, another, the first again, another size.
        struct Step {
            std::uint32_t side;
            std::uint8_t grey;
        };
        for (const Step& s : {Step{2, 60}, Step{2, 60}, Step{2, 200}, Step{2, 60}, Step{4, 120}, Step{2, 60}}) {
            SCOPED_TRACE(::testing::Message() << s.side << " " << int{s.grey});
            renderer->clear_sprites();
            renderer->show_sprite(1, {0, 0, 32, 32}, 1.0f);
            const float v = srgb_to_linear_table()[s.grey];
            const std::vector<Color> cells(s.side * s.side, Color{v, v, v, 1});
            renderer->queue_lightmap(s.side, s.side, cells, {0, 0, 32, 32}, {0, 0, 96, 80});
            render_frame();
            EXPECT_NEAR(pixel(8, 8)[0], s.grey, 1);
            EXPECT_NEAR(pixel(24, 24)[1], s.grey, 1);
        }
    });
}

TEST_F(RenderPixels, BackgroundShowsBehindEverythingWhileItsFlagIsSet) {
    on_each_backend([&] {
        // A 48 x 40 picture, left half orange, right half teal: in a 96 x 80 frame it is drawn at scale 2.
        RgbaImage picture{48, 40, std::vector<std::uint8_t>(48 * 40 * 4)};
        for (std::uint32_t y = 0; y < 40; ++y) {
            for (std::uint32_t x = 0; x < 48; ++x) {
                const std::size_t at = (y * 48 + x) * 4;
                const bool left = x < 24;
                picture.pixels[at + 0] = left ? 240 : 20;
                picture.pixels[at + 1] = left ? 140 : 160;
                picture.pixels[at + 2] = left ? 20 : 150;
                picture.pixels[at + 3] = 255;
            }
        }
        const auto path = assets->dir() / "login-bg.png";
        ASSERT_TRUE(write_png(path, picture).has_value());
        ASSERT_TRUE(testing::load_background(*renderer, path));

        renderer->show_background = true;
        renderer->queue_fill({40, 30, 10, 10}, Color::from_srgb8(255, 255, 255, 1));
        render_frame();
        EXPECT_EQ(pixel(5, 5), (Pixel{240, 140, 20, 255}));
        EXPECT_EQ(pixel(90, 70), (Pixel{20, 160, 150, 255}));
        EXPECT_EQ(pixel(45, 35), (Pixel{255, 255, 255, 255}));

        renderer->show_background = false;
        render_frame();
        EXPECT_EQ(pixel(5, 5), clear);
        EXPECT_EQ(pixel(45, 35), (Pixel{255, 255, 255, 255}));
    });
}

TEST_F(RenderPixels, BackgroundEdgesShowThePicturesOwnLastTexels) {
    on_each_backend([&] {
        // A 3 x 2 picture, each texel its own colour: in a 96 x 80 frame it covers 120 x 80 at scale 40, cropped
        // by 12 on each side. Its texture is 4 x 2: the frame's right column samples between the last column
        // and the one beyond it, and its bottom row between the last row and the one below, which must read as
        // the picture's own edge (as a texture of its size, clamped, would) and not as anything else.
        RgbaImage picture{3, 2, std::vector<std::uint8_t>(3 * 2 * 4)};
        const Pixel colours[2][3] = {{{200, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 200, 255}},
                                     {{200, 200, 30, 255}, {30, 200, 200, 255}, {200, 30, 200, 255}}};
        for (std::uint32_t y = 0; y < 2; ++y) {
            for (std::uint32_t x = 0; x < 3; ++x) {
                std::copy_n(colours[y][x].begin(), 4, picture.pixels.begin() + (y * 3 + x) * 4);
            }
        }
        const auto path = assets->dir() / "odd-bg.png";
        ASSERT_TRUE(write_png(path, picture).has_value());
        ASSERT_TRUE(testing::load_background(*renderer, path));
        renderer->show_background = true;
        render_frame();
        EXPECT_EQ(pixel(95, 0), colours[0][2]);
        EXPECT_EQ(pixel(95, 79), colours[1][2]);
        EXPECT_EQ(pixel(0, 79), colours[1][0]);
        EXPECT_EQ(pixel(0, 0), colours[0][0]);
    });
}

TEST_F(RenderPixels, CorruptBackgroundKeepsThePreviousOne) {
    on_each_backend([&] {
        RgbaImage picture{4, 4, std::vector<std::uint8_t>(64, 255)};
        const auto good = assets->dir() / "good.png";
        const auto bad = assets->dir() / "bad.png";
        ASSERT_TRUE(write_png(good, picture).has_value());
        std::ofstream(bad) << "not a picture";
        ASSERT_TRUE(testing::load_background(*renderer, good));
        EXPECT_FALSE(testing::load_background(*renderer, bad));
        EXPECT_FALSE(testing::load_background(*renderer, assets->dir() / "missing.png"));
        renderer->show_background = true;
        render_frame();
        EXPECT_EQ(pixel(50, 50), (Pixel{255, 255, 255, 255}));
    });
}

}  // namespace
}  // namespace kemu::graphics
