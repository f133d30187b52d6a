// The GPU layer runs its GL work on a thread of its own: what the caller records lands in the order made,
// objects dropped while their commands wait are not freed under them, answers wait for what came before,
// and the caller never runs more than a frame ahead.

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/gpu/gl/device_thread.hpp"
#include "graphics/gpu/gl/gl_backend.hpp"
#include "graphics/gpu/gpu.hpp"
#include "graphics/support/device_fixture.hpp"
#include "graphics/support/gl_window.hpp"

namespace kemu::graphics {
namespace {

using namespace std::chrono_literals;

// Fills its target with texel (0, 0) of its texture over a triangle read from the vertex buffer.
gpu::PipelineDesc texel_fill_pipeline(std::string label) {
    return {.label = std::move(label),
            .vertex_source = R"(#version 300 es
layout(location = 0) in vec2 a_position;
void main() { gl_Position = vec4(a_position, 0.0, 1.0); }
)",
            .fragment_source = R"(#version 300 es
precision mediump float;
uniform highp sampler2D u_texture;
out vec4 out_color;
void main() { out_color = texelFetch(u_texture, ivec2(0), 0); }
)",
            .stride = 8,
            .attributes = {{.location = 0, .components = 2, .offset = 0}},
            .blend = gpu::Blend::Replace};
}

// Covers the whole target with texel (0, 0) from gl_VertexID alone, reading no vertex attribute.
gpu::PipelineDesc attributeless_fill_pipeline(std::string label) {
    gpu::PipelineDesc desc = texel_fill_pipeline(std::move(label));
    desc.vertex_source = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
    desc.stride = 0;
    desc.attributes = {};
    return desc;
}

// One triangle covering the whole target.
std::vector<std::uint8_t> whole_target_triangle() {
    const std::array<float, 6> corners = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(corners.data());
    return {bytes, bytes + sizeof corners};
}

std::vector<std::uint8_t> filled(std::uint32_t w, std::uint32_t h, std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t i = 0; i < w * h; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    return pixels;
}

class DeviceThread : public testing::DeviceTest {
protected:
    std::shared_ptr<gpu::TextureObject> texture(std::uint32_t w, std::uint32_t h, bool render_target = false) {
        return device->create_texture("test", w, h, gpu::TextureFormat::Rgba8Unorm, gpu::Filter::Nearest,
                                      render_target);
    }

    // The whole 16 x 16 window, presented without waiting for vertical blank.
    void configure_window_surface() {
        device->configure_surface({.format = gpu::TextureFormat::Rgba8UnormSrgb,
                                   .width = 16,
                                   .height = 16,
                                   .present_mode = gpu::PresentMode::Immediate,
                                   .desired_maximum_frame_latency = 1,
                                   .copy_source = true});
    }

    // Holds the device thread in a queued task until `release` is set.
    std::promise<void> block_device() {
        std::promise<void> release;
        device->submit([held = release.get_future().share()] { held.wait(); });
        return release;
    }

};

TEST_F(DeviceThread, WritesCopiesAndClearsLandInOrderBeforeAReadBack) {
    std::vector<std::uint8_t> ramp(8 * 4 * 4);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint8_t>(i * 5 + 1);
    auto a = texture(8, 4, true);
    auto b = texture(8, 4, true);
    a->write(0, 0, 8, 4, ramp);
    EXPECT_EQ(device->read_pixels(*a, 0, 0, 8, 4), ramp);

    // Overwrite a block, copy into b, then clear a and write a single pixel: each read sees every step
    // before it and none after it.
    const std::vector<std::uint8_t> block = filled(2, 2, {9, 8, 7, 6});
    a->write(3, 1, 2, 2, block);
    gpu::copy_texture(*a, *b, 8, 4);
    a->clear();
    a->write(7, 3, 1, 1, filled(1, 1, {1, 2, 3, 4}));
    a->write(7, 3, 1, 1, filled(1, 1, {5, 6, 7, 8}));

    std::vector<std::uint8_t> copied = ramp;
    for (std::size_t y = 1; y < 3; ++y) {
        for (std::size_t x = 3; x < 5; ++x) std::copy_n(block.begin(), 4, copied.begin() + (y * 8 + x) * 4);
    }
    EXPECT_EQ(device->read_pixels(*b, 0, 0, 8, 4), copied);
    std::vector<std::uint8_t> cleared(8 * 4 * 4, 0);
    std::copy_n(std::array<std::uint8_t, 4>{5, 6, 7, 8}.begin(), 4, cleared.begin() + (3 * 8 + 7) * 4);
    EXPECT_EQ(device->read_pixels(*a, 0, 0, 8, 4), cleared);
}

TEST_F(DeviceThread, APictureLargerThanTheStagingArenaKeepsLandsWithTheWritesAroundIt) {
    // 512 x 256 texels are 512 KiB, staged in a block of their own between two small writes.
    constexpr std::uint32_t w = 512;
    constexpr std::uint32_t h = 256;
    std::vector<std::uint8_t> picture(std::size_t{w} * h * 4);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 7 + i / 4093);
    ASSERT_GE(picture.size(), gpu::gl::CommandList::own_block_bytes);
    auto target = texture(w, h, true);
    target->write(0, 0, 1, 1, filled(1, 1, {1, 2, 3, 4}));
    target->write(0, 0, w, h, picture);
    target->write(w - 1, h - 1, 1, 1, filled(1, 1, {5, 6, 7, 8}));
    std::vector<std::uint8_t> expected = picture;
    std::copy_n(std::array<std::uint8_t, 4>{5, 6, 7, 8}.begin(), 4, expected.end() - 4);
    EXPECT_EQ(device->read_pixels(*target, 0, 0, w, h), expected);
}

TEST_F(DeviceThread, PassesLandInOrderAndSampleTexturesAsTheyWereWhenDrawn) {
    auto made = gpu::Pipeline::create(*device, texel_fill_pipeline("texel-fill"));
    ASSERT_TRUE(made.has_value()) << made.error();
    const gpu::Pipeline& fill = **made;
    gpu::Buffer vertices(*device, "test-vertices", 24);
    vertices.write(0, whole_target_triangle());
    auto source = texture(1, 1);
    auto target = texture(4, 4, true);
    const auto draw = [&](std::optional<gpu::ClearColor> clear, gpu::ScissorRect scissor) {
        gpu::RenderPass pass("test-pass", *target, clear);
        pass.set_pipeline(fill);
        pass.set_scissor(scissor);
        pass.set_texture(*source);
        pass.set_vertex_buffer(vertices);
        pass.draw(0, 3);
    };

    // Blue with a red left half; then green over the top half; then the source turns white, too late for both.
    source->write(0, 0, 1, 1, filled(1, 1, {255, 0, 0, 255}));
    draw(gpu::ClearColor{0, 0, 1, 1}, {0, 0, 2, 4});
    source->write(0, 0, 1, 1, filled(1, 1, {0, 255, 0, 255}));
    draw(std::nullopt, {0, 0, 4, 2});
    source->write(0, 0, 1, 1, filled(1, 1, {255, 255, 255, 255}));

    const std::vector<std::uint8_t> got = device->read_pixels(*target, 0, 0, 4, 4);
    ASSERT_EQ(got.size(), 64u);
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 4; ++x) {
            const std::array<std::uint8_t, 4> want = y < 2   ? std::array<std::uint8_t, 4>{0, 255, 0, 255}
                                                     : x < 2 ? std::array<std::uint8_t, 4>{255, 0, 0, 255}
                                                             : std::array<std::uint8_t, 4>{0, 0, 255, 255};
            const std::size_t i = (y * 4 + x) * 4;
            EXPECT_EQ((std::array<std::uint8_t, 4>{got[i], got[i + 1], got[i + 2], got[i + 3]}), want)
                << "pixel " << x << ", " << y;
        }
    }
}

TEST_F(DeviceThread, ObjectsDroppedWhileTheirCommandsWaitAreFreedOnlyAfterThem) {
    auto made = gpu::Pipeline::create(*device, texel_fill_pipeline("texel-fill"));
    ASSERT_TRUE(made.has_value()) << made.error();
    auto target = texture(4, 4, true);

    // Everything below is recorded while the device thread is held: every object is made, used and dropped
    // before a single one of its commands has run.
    std::promise<void> release = block_device();
    {
        auto source = texture(1, 1);
        source->write(0, 0, 1, 1, filled(1, 1, {12, 34, 56, 255}));
        auto vertices = std::make_unique<gpu::Buffer>(*device, "test-vertices", 24);
        vertices->write(0, whole_target_triangle());
        std::unique_ptr<gpu::Pipeline> replace = gpu::Pipeline::with_blend(**made, "replace", gpu::Blend::Replace);
        made->reset();
        gpu::RenderPass pass("test-pass", *target, gpu::ClearColor{0, 0, 0, 0});
        pass.set_pipeline(*replace);
        pass.set_texture(*source);
        pass.set_vertex_buffer(*vertices);
        pass.draw(0, 3);
        gpu::Readback pending(*target, 0, 0, 1, 1);
    }
    release.set_value();
    EXPECT_EQ(device->read_pixels(*target, 0, 0, 4, 4), filled(4, 4, {12, 34, 56, 255}));
}

TEST_F(DeviceThread, PipelineCreateReportsTheCompilersLogAndLeavesTheDeviceWorking) {
    const gpu::PipelineDesc good = texel_fill_pipeline("good");
    struct Case {
        const char* label;
        std::string vertex;
        std::string fragment;
        std::string prefix;
    };
    const Case cases[] = {
        {"bad-vertex", "#version 300 es\nvoid main() { gl_Position = nonsense; }\n", good.fragment_source,
         "bad-vertex: vertex stage: "},
        {"bad-fragment", good.vertex_source, "#version 300 es\nvoid main() { out_color = 1; }\n",
         "bad-fragment: fragment stage: "},
        // Both stages compile; the fragment stage reads an input no vertex stage writes.
        {"bad-link", good.vertex_source,
         "#version 300 es\nprecision mediump float;\nin vec4 v_missing;\nout vec4 out_color;\n"
         "void main() { out_color = v_missing; }\n",
         "bad-link: link: "},
    };
    for (const Case& c : cases) {
        gpu::PipelineDesc desc = good;
        desc.label = c.label;
        desc.vertex_source = c.vertex;
        desc.fragment_source = c.fragment;
        auto made = gpu::Pipeline::create(*device, desc);
        ASSERT_FALSE(made.has_value()) << c.label;
        EXPECT_EQ(made.error().rfind(c.prefix, 0), 0u) << made.error();
        EXPECT_GT(made.error().size(), c.prefix.size()) << c.label << ": the log itself is missing";
    }

    auto made = gpu::Pipeline::create(*device, good);
    ASSERT_TRUE(made.has_value()) << made.error();
    gpu::Buffer vertices(*device, "test-vertices", 24);
    vertices.write(0, whole_target_triangle());
    auto source = device->create_texture("test", 1, 1, gpu::TextureFormat::Rgba8Unorm, gpu::Filter::Nearest, false,
                                         filled(1, 1, {200, 100, 50, 255}));
    auto target = texture(2, 2, true);
    {
        gpu::RenderPass pass("test-pass", *target, gpu::ClearColor{0, 0, 0, 1});
        pass.set_pipeline(**made);
        pass.set_texture(*source);
        pass.set_vertex_buffer(vertices);
        pass.draw(0, 3);
    }
    EXPECT_EQ(device->read_pixels(*target, 0, 0, 2, 2), filled(2, 2, {200, 100, 50, 255}));
}

TEST_F(DeviceThread, APreparedDrawWritesNothingAndTheNextPassDrawsAsWithoutIt) {
    configure_window_surface();
    auto frame = device->acquire();
    ASSERT_TRUE(frame.has_value());
    gpu::TextureObject& target = **frame;
    // Channels at 0 and 255 read the same through any encoding of the frame.
    auto source = device->create_texture("test", 1, 1, gpu::TextureFormat::Rgba8Unorm, gpu::Filter::Nearest, false,
                                         filled(1, 1, {255, 0, 255, 255}));
    gpu::Buffer vertices(*device, "test-vertices", 24);
    vertices.write(0, whole_target_triangle());
    const std::vector<std::uint8_t> blue = filled(16, 16, {0, 0, 255, 255});
    const std::vector<std::uint8_t> drawn = filled(16, 16, {255, 0, 255, 255});

    const gpu::PipelineDesc pipelines[] = {texel_fill_pipeline("reads-its-vertices"),
                                           attributeless_fill_pipeline("places-its-own-vertices")};
    for (const gpu::PipelineDesc& desc : pipelines) {
        auto made = gpu::Pipeline::create(*device, desc);
        ASSERT_TRUE(made.has_value()) << made.error();
        { gpu::RenderPass clear("test-clear", target, gpu::ClearColor{0, 0, 1, 1}); }
        device->prepare_draw(**made, *source);
        EXPECT_EQ(device->read_pixels(target, 0, 0, 16, 16), blue) << desc.label << ": the prepared draw wrote";
        // Nor into an off-screen target named for it, nor into the frame meanwhile.
        auto offscreen = texture(4, 4, true);
        { gpu::RenderPass clear("test-clear", *offscreen, gpu::ClearColor{0, 0, 1, 1}); }
        device->prepare_draw(**made, *source, offscreen.get());
        EXPECT_EQ(device->read_pixels(*offscreen, 0, 0, 4, 4), filled(4, 4, {0, 0, 255, 255})) << desc.label;
        EXPECT_EQ(device->read_pixels(target, 0, 0, 16, 16), blue) << desc.label;

        {
            gpu::RenderPass pass("test-pass", target, std::nullopt);
            pass.set_pipeline(**made);
            pass.set_texture(*source);
            pass.set_vertex_buffer(vertices);
            pass.draw(0, 3);
        }
        EXPECT_EQ(device->read_pixels(target, 0, 0, 16, 16), drawn) << desc.label;
    }
    device->present();
}

TEST_F(DeviceThread, TheCallerNeverRunsMoreThanOneFrameAhead) {
    configure_window_surface();
    // Frame 1 cannot finish: the device thread is held in it.
    ASSERT_TRUE(device->acquire().has_value());
    std::promise<void> release = block_device();
    device->present();
    EXPECT_EQ(device->frames_in_flight(), 1u);

    // One frame ahead is allowed: frame 2 is acquired at once.
    auto second = std::async(std::launch::async, [&] { return device->acquire().has_value(); });
    if (second.wait_for(20s) != std::future_status::ready) {
        release.set_value();
        FAIL() << "the second frame waited for the first";
    }
    EXPECT_TRUE(second.get());
    device->present();

    // Two ahead is not: frame 3's acquire waits, without end, until frame 1 begins its presentation, which
    // it can only once the device thread is let go. How far frame 1's swap (and frame 2) got by the time the
    // acquire returns is the device thread's own business, so the acquire itself tells whether it returned
    // before the release.
    std::atomic<bool> released = false;
    auto third = std::async(std::launch::async, [&] {
        const bool acquired = device->acquire().has_value();
        return std::pair{acquired, released.load()};
    });
    EXPECT_EQ(third.wait_for(300ms), std::future_status::timeout) << "the third frame did not wait";
    released = true;
    release.set_value();
    ASSERT_EQ(third.wait_for(20s), std::future_status::ready);
    const auto [acquired, after_release] = third.get();
    EXPECT_TRUE(acquired);
    EXPECT_TRUE(after_release) << "the third frame was acquired while the first was held";
    device->present();
}

TEST(DeviceOpen, AContextThatCannotBeMadeCurrentIsReported) {
    std::string why;
    if (!testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    testing::GlWindow window(16, 16);
    ASSERT_TRUE(window);
    // The window's surface is current on this thread, so the device thread cannot make its context current
    // on it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GLContext held = SDL_GL_CreateContext(window.get());
    ASSERT_NE(held, nullptr) << SDL_GetError();
    auto refused = gpu::gl::open_device(window.get());
    EXPECT_FALSE(refused.has_value());
    SDL_GL_MakeCurrent(window.get(), nullptr);
    SDL_GL_DeleteContext(held);

    // Once the surface is free the same window opens.
    auto opened = gpu::gl::open_device(window.get());
    EXPECT_TRUE(opened.has_value()) << opened.error();
}

// A device thread without a device (its commands are plain functions), a gate that holds it while the
// first command waits on it, and large uploads filled with one byte value.
class DeviceThreadLists : public ::testing::Test {
protected:
    static constexpr std::size_t large = std::size_t{1} << 20;
    struct Staged {
        std::size_t at;
        std::uint8_t* room;
    };
    Staged stage_large(std::uint8_t fill) {
        Staged staged{0, nullptr};
        staged.at = thread.stage_room(large, staged.room);
        std::memset(staged.room, fill, large);
        return staged;
    }

    gpu::gl::DeviceThread thread;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const std::shared_future<void>* gate = &released;
};

TEST_F(DeviceThreadLists, ALargeUploadGoesToASpareListWithItsRoomAndEachCommandReadsItsOwnBytes) {
    // The first list takes a large upload (a frame's vertices) and holds the thread, so the next pass is
    // recorded into a list of its own. The next large upload finds the list being recorded without room and
    // goes to the first list, whose block it reuses, instead of growing another block.
    std::array<int, 3> seen{};
    int* out = seen.data();
    const Staged first = stage_large(0x11);
    thread.record([gate = gate, at = first.at, out](const gpu::gl::CommandList& list) {
        gate->wait();
        out[0] = list.staged(at)[large - 1];
    });
    thread.flush();
    thread.record([out](const gpu::gl::CommandList&) { out[1] = 1; });
    thread.flush();
    release.set_value();
    thread.call([] {});

    const Staged second = stage_large(0x22);
    thread.record([at = second.at, out](const gpu::gl::CommandList& list) { out[2] = list.staged(at)[0]; });
    thread.call([] {});
    EXPECT_EQ(second.room, first.room) << "the large upload reuses the block that already held one";
    EXPECT_EQ(seen, (std::array<int, 3>{0x11, 1, 0x22}));
}

TEST_F(DeviceThreadLists, ALargeUploadWaitsForABusyListsBlockOnceEnoughListsHoldOne) {
    // Three frames' large uploads while the thread is held: three lists take large blocks. The fourth waits
    // for one of them to come back instead of giving a fourth list fresh pages, and reuses the first one's
    // block; every command still reads its own bytes.
    std::array<int, 4> seen{};
    int* out = seen.data();
    std::uint8_t* first = nullptr;
    for (int frame = 0; frame < 3; ++frame) {
        const Staged staged = stage_large(static_cast<std::uint8_t>(0x10 + frame));
        if (frame == 0) first = staged.room;
        thread.record([gate = gate, at = staged.at, out, frame](const gpu::gl::CommandList& list) {
            if (frame == 0) gate->wait();
            out[frame] = list.staged(at)[large - 1];
        });
        thread.flush();
    }
    auto fourth = std::async(std::launch::async, [&] {
        const Staged staged = stage_large(0x13);
        thread.record([at = staged.at, out](const gpu::gl::CommandList& list) { out[3] = list.staged(at)[0]; });
        return staged.room;
    });
    EXPECT_EQ(fourth.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "the fourth large upload waits while the three lists holding large blocks are busy";
    release.set_value();
    EXPECT_EQ(fourth.get(), first);
    thread.call([] {});
    EXPECT_EQ(seen, (std::array<int, 4>{0x10, 0x11, 0x12, 0x13}));
}

TEST(DeviceThreadPacing, TheCallerGoesOnOnceAFrameBeginsItsPresentationAndAFrameLeftToItsEndHoldsItTillThen) {
    gpu::gl::DeviceThread thread;
    gpu::gl::DeviceThread* device = &thread;
    std::promise<void> release_first;
    std::promise<void> release_second;
    const std::shared_future<void> first_held = release_first.get_future().share();
    const std::shared_future<void> second_held = release_second.get_future().share();
    const std::shared_future<void>* first = &first_held;
    const std::shared_future<void>* second = &second_held;

    // Frame 1 says its presentation began, then is held in it.
    thread.frame_presented();
    thread.record([device, first](const gpu::gl::CommandList&) {
        device->frame_presenting();
        first->wait();
        device->frame_done();
    });
    thread.flush();
    auto ahead = std::async(std::launch::async, [&] { thread.wait_for_frames(0); });
    if (ahead.wait_for(20s) != std::future_status::ready) {
        release_first.set_value();
        release_second.set_value();
        FAIL() << "the caller waited for a frame that had begun its presentation";
    }
    EXPECT_EQ(thread.frames_in_flight(), 1u) << "a presenting frame is still in flight";

    // Frame 2 leaves it to its end: the caller waits until then.
    thread.frame_presented();
    thread.record([device, second](const gpu::gl::CommandList&) {
        second->wait();
        device->frame_done();
    });
    thread.flush();
    release_first.set_value();
    auto held = std::async(std::launch::async, [&] { thread.wait_for_frames(0); });
    EXPECT_EQ(held.wait_for(300ms), std::future_status::timeout) << "the caller did not wait for frame 2";
    release_second.set_value();
    ASSERT_EQ(held.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(thread.frames_in_flight(), 0u);
}

TEST(CommandList, RoomToFillInPlaceIsAlignedWhateverWasStagedBeforeIt) {
    // The painter writes its vertices straight into this room; odd-sized uploads (a glyph's rows) come first.
    gpu::gl::CommandList list;
    for (const std::size_t before : {1, 3, 17, 4093}) {
        const std::vector<std::uint8_t> bytes(before, 0xAB);
        const std::size_t earlier = list.stage(bytes);
        std::uint8_t* room = nullptr;
        const std::size_t at = list.stage_room(6 * sizeof(float), room);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(room) % 16, 0u) << "after " << before << " staged bytes";
        EXPECT_EQ(list.staged(at), room);
        const float values[6] = {1, 2, 3, 4, 5, 6};
        std::memcpy(room, values, sizeof values);
        EXPECT_EQ(list.staged(earlier)[before - 1], 0xAB) << "the earlier upload is kept";
    }
}

TEST(CommandList, StagedBytesSurviveEveryGrowthAndTheEmptiedListTakesThemAgain) {
    // Sizes from a byte to over a megabyte (a frame's vertices), so the arena grows into blocks whose pages
    // are mapped ahead of the writing as well as into small ones, and is filled again once emptied.
    const std::size_t sizes[] = {1, 5000, 70001, (std::size_t{1} << 20) + 3, 4096, 3 * 4096 + 7};
    gpu::gl::CommandList list;
    for (int round = 0; round < 2; ++round) {
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            std::vector<std::uint8_t> bytes(sizes[i]);
            for (std::size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<std::uint8_t>(b * 7 + i + round);
            offsets.push_back(list.stage(bytes));
            for (std::size_t k = 0; k <= i; ++k) {
                const std::uint8_t* staged = list.staged(offsets[k]);
                bool same = true;
                for (std::size_t b = 0; b < sizes[k] && same; ++b) {
                    same = staged[b] == static_cast<std::uint8_t>(b * 7 + k + round);
                }
                EXPECT_TRUE(same) << "round " << round << ": upload " << k << " after staging upload " << i;
            }
        }
        list.run_and_clear();
    }
}

TEST(CommandList, ALargeUploadIsReadBackWhereStagedAndNotHeldOnceTheListHasRun) {
    gpu::gl::CommandList list;
    const std::vector<std::uint8_t> small(100, 0x11);
    std::vector<std::uint8_t> large(gpu::gl::CommandList::own_block_bytes + 3);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i % 251);
    const std::vector<std::uint8_t> odd(3, 0x22);
    for (int batch = 0; batch < 2; ++batch) {
        const std::size_t at_small = list.stage(small);
        const std::size_t at_large = list.stage(large);
        const std::size_t at_odd = list.stage(odd);
        const std::pair<std::size_t, const std::vector<std::uint8_t>*> staged[] = {
            {at_small, &small}, {at_large, &large}, {at_odd, &odd}};
        for (const auto& [at, bytes] : staged) {
            EXPECT_EQ(std::memcmp(list.staged(at), bytes->data(), bytes->size()), 0)
                << bytes->size() << " bytes, batch " << batch;
        }
        EXPECT_GE(list.held_bytes(), large.size());
        list.run_and_clear();
        EXPECT_LT(list.held_bytes(), gpu::gl::CommandList::own_block_bytes) << "batch " << batch;
    }
}

}  // namespace
}  // namespace kemu::graphics
