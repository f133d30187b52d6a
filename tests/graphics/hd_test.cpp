// The pixel-art upscaling filter: the upscale factor's rules, what the filters do to small known pictures,
// and the shaders checked pixel for pixel against a CPU transcription of the same rules.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/gpu/gpu.hpp"
#include "graphics/hd/hd_filter.hpp"
#include "graphics/map_plan.hpp"
#include "graphics/support/device_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "graphics/support/hd_reference.hpp"
#include "graphics/support/render_fixture.hpp"

namespace kemu::graphics {
namespace {

using hd::HdMode;
using testing::Picture;
using testing::upscale_reference;

TEST(HdScale, FactorFollowsTileSizeAdapterAndTextureLimit) {
    struct Case {
        const char* what;
        float tile;
        float map_side;  // the map rectangle is square, in screen pixels
        HdMode mode;
        bool srgb_surface, view_formats, software;
        std::uint32_t max_side;
        std::uint32_t scale;
        bool compose;
    };
    const Case cases[] = {
        {"off never upscales", 200, 640, HdMode::Off, true, true, false, 16384, 1, false},
        {"k = 2", 64, 640, HdMode::Xbr, true, true, false, 16384, 2, true},
        {"k = 1.25 rounds up", 40, 640, HdMode::Omni, true, true, false, 16384, 2, true},
        {"k = 1 does not upscale", 32, 640, HdMode::Xbr, true, true, false, 16384, 1, false},
        {"k < 1 does not upscale", 16, 640, HdMode::Xbr, true, true, false, 16384, 1, false},
        {"hardware cap 4", 200, 640, HdMode::Xbr, true, true, false, 16384, 4, true},
        {"software cap 2", 200, 640, HdMode::Xbr, true, true, true, 16384, 2, true},
        {"sRGB without raw views", 64, 640, HdMode::Xbr, true, false, false, 16384, 1, false},
        {"linear surface needs no raw view", 64, 640, HdMode::Xbr, false, false, false, 16384, 2, true},
        // 600 map pixels: (600 + 64) x 4 = 2656 fits 4096.
        {"fits at 4", 200, 600 * 6.25f, HdMode::Xbr, true, true, false, 4096, 4, true},
        // 1036 map pixels: 1100 x 4 = 4400 does not fit, 1100 x 3 = 3300 does.
        {"shrinks to 3", 200, 1036 * 6.25f, HdMode::Xbr, true, true, false, 4096, 3, true},
        // Not even twice fits: no upscaling at all.
        {"shrinks to nothing", 200, 3000 * 6.25f, HdMode::Xbr, true, true, false, 4096, 1, false},
    };
    for (const Case& c : cases) {
        MapPlanInput input{.view = {.area = {0, 0, c.map_side, c.map_side}, .tile_size = c.tile},
                           .hd_mode = c.mode,
                           .smooth_map = false,
                           .srgb_surface = c.srgb_surface,
                           .view_formats_ok = c.view_formats,
                           .software_adapter = c.software,
                           .max_texture_side = c.max_side};
        const auto plan = plan_map(input);
        ASSERT_TRUE(plan.has_value()) << c.what;
        EXPECT_EQ(plan->scale, c.scale) << c.what;
        EXPECT_EQ(plan->compose, c.compose) << c.what;
    }
}

// ---- Small known pictures ----

Picture solid(std::uint32_t w, std::uint32_t h, std::array<std::uint8_t, 4> rgba) {
    Picture p{w, h, {}};
    for (std::uint32_t i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), rgba.begin(), rgba.end());
    return p;
}

// White below the anti-diagonal x + y = n, black above: a staircase edge.
Picture staircase(std::uint32_t side, std::uint32_t n) {
    Picture p = solid(side, side, {0, 0, 0, 255});
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            if (x + y > n) std::fill_n(&p.rgba[(y * side + x) * 4], 3, std::uint8_t{255});
        }
    }
    return p;
}

// A few flat colours scattered with a fixed generator: every neighbourhood pattern gets a chance.
Picture scattered(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
    const std::array<std::array<std::uint8_t, 4>, 5> colours = {
        {{20, 30, 40, 255}, {200, 180, 60, 255}, {90, 160, 220, 200}, {250, 250, 250, 255}, {21, 31, 41, 255}}};
    Picture p{w, h, {}};
    for (std::uint32_t i = 0; i < w * h; ++i) {
        seed = seed * 1103515245u + 12345u;
        const auto& c = colours[(seed >> 16) % colours.size()];
        p.rgba.insert(p.rgba.end(), c.begin(), c.end());
    }
    return p;
}

std::array<int, 4> px(const Picture& p, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* v = p.at(x, y);
    return {v[0], v[1], v[2], v[3]};
}

TEST(HdFilterRules, UniformPicturesStayUniformAndOpaque) {
    const Picture src = solid(5, 4, {90, 160, 220, 100});
    for (HdMode mode : {HdMode::Xbr, HdMode::Omni}) {
        for (std::uint32_t s : {2u, 3u, 4u}) {
            const Picture out = upscale_reference(src, s, mode);
            ASSERT_EQ(out.width, 5 * s);
            ASSERT_EQ(out.height, 4 * s);
            for (std::uint32_t i = 0; i < out.width * out.height; ++i) {
                ASSERT_EQ(px(out, i % out.width, i / out.width), (std::array<int, 4>{90, 160, 220, 255})) << i;
            }
        }
    }
}

TEST(HdFilterRules, DiagonalStepCornersAreBlendedHalfway) {
    // Texel (3, 2) is the lowest white step of the staircase x + y > 4: black above and to its left.
    const Picture src = staircase(8, 4);
    for (HdMode mode : {HdMode::Xbr, HdMode::Omni}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const Picture out = upscale_reference(src, 2, mode);
        // Its top-left output pixel sits on the edge line: half black, half white.
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(px(out, 6, 4)[ch], 128, 1);
        // The other three stay white, and a texel away from the edge is untouched.
        EXPECT_EQ(px(out, 7, 4)[0], 255);
        EXPECT_EQ(px(out, 6, 5)[0], 255);
        EXPECT_EQ(px(out, 7, 5)[0], 255);
        EXPECT_EQ(px(out, 14, 14)[0], 255);
        EXPECT_EQ(px(out, 0, 0)[0], 0);
    }
    // Without a filter the step stays a hard corner.
    EXPECT_EQ(px(upscale_reference(src, 2, HdMode::Off), 6, 4)[0], 255);
}

// ---- The shaders against the reference ----

// On each back end: the filter's one shader source runs as GLSL ES on GL and as SPIR-V on Vulkan.
class HdFilterOnGpu : public testing::DeviceTest, public ::testing::WithParamInterface<GraphicsApi> {
protected:
    GraphicsApi backend() const override { return GetParam(); }

    void SetUp() override {
        DeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto made = hd::HdFilter::create(*device);
        ASSERT_TRUE(made.has_value()) << made.error();
        filter = std::move(*made);
    }

    Texture upload(const Picture& p, gpu::TextureFormat format) {
        Texture t{.width = p.width, .height = p.height, .id = next_texture_id(), .bind_group = nullptr, .raw = false};
        t.bind_group = device->create_texture("map-target", p.width, p.height, format, gpu::Filter::Linear, true,
                                              p.rgba);
        return t;
    }

    Picture run(const Picture& src, std::uint32_t s, HdMode mode, gpu::TextureFormat format) {
        const Texture source = upload(src, format);
        const Texture target = upload(solid(src.width * s, src.height * s, {7, 7, 7, 7}), format);
        filter->run(source, target, s, mode);
        return {target.width, target.height,
                device->read_pixels(*target.bind_group, 0, 0, target.width, target.height)};
    }

    std::unique_ptr<hd::HdFilter> filter;
};

// Channels may differ by one step: the GPU rounds and re-encodes sRGB its own way.
void expect_close(const Picture& got, const Picture& want, const std::string& what) {
    ASSERT_EQ(got.width, want.width) << what;
    ASSERT_EQ(got.height, want.height) << what;
    ASSERT_EQ(got.rgba.size(), want.rgba.size()) << what;
    int bad = 0;
    for (std::size_t i = 0; i < got.rgba.size() && bad < 5; ++i) {
        if (std::abs(int(got.rgba[i]) - int(want.rgba[i])) > 1) {
            ++bad;
            const std::size_t pixel = i / 4;
            ADD_FAILURE() << what << ": pixel (" << pixel % got.width << ", " << pixel / got.width << ") channel "
                          << i % 4 << " is " << int(got.rgba[i]) << ", expected " << int(want.rgba[i]);
        }
    }
}

TEST_P(HdFilterOnGpu, MatchesTheReferencePixelForPixel) {
    const Picture pictures[] = {scattered(13, 11, 1), scattered(9, 7, 99), staircase(8, 4)};
    for (gpu::TextureFormat format : {gpu::TextureFormat::Rgba8UnormSrgb, gpu::TextureFormat::Rgba8Unorm}) {
        for (HdMode mode : {HdMode::Xbr, HdMode::Omni}) {
            for (std::uint32_t s : {2u, 3u, 4u}) {
                for (std::size_t k = 0; k < std::size(pictures); ++k) {
                    const std::string what = std::string(gpu::to_string(format)) + " mode " +
                                             std::to_string(int(mode)) + " x" + std::to_string(s) + " picture " +
                                             std::to_string(k);
                    expect_close(run(pictures[k], s, mode, format), upscale_reference(pictures[k], s, mode), what);
                }
            }
        }
    }
}

TEST_P(HdFilterOnGpu, BorderTexelsRepeatOutwards) {
    // Filtering a picture equals filtering it with its border repeated twice more, then cropping the margin.
    const Picture src = scattered(6, 5, 7);
    Picture padded{src.width + 4, src.height + 4, {}};
    for (std::uint32_t y = 0; y < padded.height; ++y) {
        for (std::uint32_t x = 0; x < padded.width; ++x) {
            const std::uint32_t sx = std::min(std::max(x, 2u) - 2, src.width - 1);
            const std::uint32_t sy = std::min(std::max(y, 2u) - 2, src.height - 1);
            const std::uint8_t* v = src.at(sx, sy);
            padded.rgba.insert(padded.rgba.end(), v, v + 4);
        }
    }
    for (HdMode mode : {HdMode::Xbr, HdMode::Omni}) {
        const std::uint32_t s = 3;
        const Picture small = run(src, s, mode, gpu::TextureFormat::Rgba8Unorm);
        const Picture big = run(padded, s, mode, gpu::TextureFormat::Rgba8Unorm);
        Picture cropped{small.width, small.height, {}};
        for (std::uint32_t y = 0; y < small.height; ++y) {
            const std::uint8_t* row = big.at(2 * s, y + 2 * s);
            cropped.rgba.insert(cropped.rgba.end(), row, row + small.width * 4);
        }
        expect_close(small, cropped, "mode " + std::to_string(int(mode)));
    }
}

TEST_P(HdFilterOnGpu, OffLeavesTheTargetAlone) {
    const Picture src = scattered(4, 4, 3);
    const Picture out = run(src, 2, HdMode::Off, gpu::TextureFormat::Rgba8Unorm);
    for (std::uint8_t v : out.rgba) ASSERT_EQ(v, 7);
}

INSTANTIATE_TEST_SUITE_P(Backends, HdFilterOnGpu, ::testing::Values(GraphicsApi::Vulkan, GraphicsApi::OpenGl),
                         [](const ::testing::TestParamInfo<GraphicsApi>& info) {
                             return std::string(to_string(info.param));
                         });

// ---- Through the renderer ----

using HdRendered = testing::RenderTest;
using testing::Pixel;

TEST_F(HdRendered, UpscaledMapSmoothsADiagonalThatTheDirectPathLeavesStepped) {
    on_each_backend([&] {
        renderer->set_compose_filter(hd::compose_filter());
        // One sprite split along its diagonal: white above, black below.
        std::vector<std::uint8_t> sprite(32 * 32 * 4, 255);
        for (std::size_t y = 0; y < 32; ++y) {
            for (std::size_t x = 0; x <= y; ++x) std::fill_n(&sprite[(y * 32 + x) * 4], 3, std::uint8_t{0});
        }
        ASSERT_TRUE(renderer->upload_sprite(1, sprite).has_value());
        // Two screen pixels per map pixel: the filter doubles the map and the frame shows it 1:1.
        renderer->map_view = MapView{{0, 0, 64, 64}, 64};
        renderer->show_sprite(1, {0, 0, 64, 64}, 1.0f);
        for (HdMode mode : {HdMode::Off, HdMode::Xbr, HdMode::Omni}) {
            SCOPED_TRACE(static_cast<int>(mode));
            renderer->hd_mode = mode;
            render_frame();
            int blended = 0;
            for (std::uint32_t y = 0; y < 64; ++y) {
                for (std::uint32_t x = 0; x < 64; ++x) {
                    const Pixel p = pixel(x, y);
                    if (p[0] != 0 && p[0] != 255) ++blended;
                }
            }
            if (mode == HdMode::Off) {
                EXPECT_EQ(blended, 0);
            } else {
                EXPECT_GT(blended, 20);
            }
            EXPECT_EQ(pixel(50, 10), (Pixel{255, 255, 255, 255}));
            EXPECT_EQ(pixel(10, 50), (Pixel{0, 0, 0, 255}));
        }
    });
}

}  // namespace
}  // namespace kemu::graphics
