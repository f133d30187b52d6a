// The painter without a GPU: vertices, batching rules, scissors, text quads and vertex-buffer sizing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/font.hpp"
#include "graphics/frame_paint.hpp"
#include "graphics/painter.hpp"
#include "graphics/pass_work.hpp"
#include "graphics/support/assets_fixture.hpp"

namespace kemu::graphics {
namespace {

// Everything here runs with a null device, so a texture is only a size and an id. Each painter
// test follows the same path: begin() sets the target size and empties the lists, draw calls
// append six vertices per quad, and the checks read back vertices() and batches(). The later tests
// cover the helpers around the painter: pass work, buffer planning, scissors, background placement
// and the paint order of a frame.
Texture texture(std::uint32_t w, std::uint32_t h) { return Texture::build(nullptr, w, h, {}, gpu::TextureFormat::Rgba8UnormSrgb, false); }

// Clip x is 2 * 50 / 200 - 1 = -0.5, and clip y is flipped: 1 - 2 * 25 / 100 = 0.5. Texture
// coordinates divide by the atlas size: 16 / 64 = 0.25 on the left, (16 + 32) / 64 = 0.75 on the
// right.
TEST(Painter, QuadCornersMapToClipSpaceWithUvFromTheSource) {
    Painter painter(nullptr, gpu::TextureFormat::Rgba8UnormSrgb);
    painter.begin(200, 100);
    const Texture atlas = texture(64, 32);
    painter.draw_texture(atlas, {50, 25, 100, 50}, {16, 8, 32, 16}, {1, 0.5f, 0.25f, 1});
    const auto& v = painter.vertices();
    ASSERT_EQ(v.size(), 6u);
    // TL, TR, BR, TL, BR, BL
    const float want[6][4] = {{-0.5f, 0.5f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.75f, 0.25f}, {0.5f, -0.5f, 0.75f, 0.75f},
                              {-0.5f, 0.5f, 0.25f, 0.25f}, {0.5f, -0.5f, 0.75f, 0.75f}, {-0.5f, -0.5f, 0.25f, 0.75f}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].position[0], want[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].position[1], want[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].uv[0], want[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].uv[1], want[i][3]) << i;
        EXPECT_EQ(v[i].mode, 0.0f);
        EXPECT_EQ(v[i].color[1], 0.5f);
    }
    // These two quads follow the first, so the silhouette takes vertices 6 to 11 and the aura part
    // 12 to 17.
    painter.draw_texture_silhouette(atlas, {0, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 1, 1});
    painter.draw_texture_aura_part(atlas, {0, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 1, 1});
    EXPECT_EQ(painter.vertices()[6].mode, 1.0f);
    EXPECT_EQ(painter.vertices()[12].mode, 2.0f);
    // Vertex 17 is the bottom-left corner of the third quad. Divided by the atlas height, its v
    // would be 1 / 32 instead of 1.
    EXPECT_EQ(painter.vertices()[17].uv[1], 1.0f);  // aura uv are the given rectangle, unscaled
}

TEST(PassWork, CountsThePixelsOfEachQuadInsideTheTargetScaledToTheGivenSize) {
    // A 200 x 100 target; the work is asked at twice that size, so every pixel counts four times.
    struct Case {
        const char* what;
        Rect dst;
        double pixels;
    };
    // Areas are in target pixels after cutting. The quad at -10, -5 keeps x 0 to 10 and y 0 to 5,
    // so 50; the mirrored one spans x 10 to 30 and y 10 to 20, so 200.
    const Case cases[] = {
        {"inside", {10, 10, 20, 5}, 100},
        {"past the left and top edges", {-10, -5, 20, 10}, 50},
        {"past the right and bottom edges", {190, 95, 20, 10}, 50},
        {"drawn mirrored (negative size)", {30, 20, -20, -10}, 200},
        {"wholly outside", {300, 10, 20, 20}, 0},
    };
    const Texture atlas = texture(8, 8);
    Painter painter(nullptr, gpu::TextureFormat::Rgba8UnormSrgb);
    double total = 0;
    painter.begin(200, 100);
    for (const Case& c : cases) {
        // A fresh painter per case isolates its pixel count, while the shared painter collects all
        // the quads for the totals below.
        Painter one(nullptr, gpu::TextureFormat::Rgba8UnormSrgb);
        one.begin(200, 100);
        one.draw_texture(atlas, c.dst, {0, 0, 8, 8}, {1, 1, 1, 1});
        EXPECT_DOUBLE_EQ(pass_work(one, 400, 200).pixels, 4 * c.pixels) << c.what;
        painter.draw_texture(atlas, c.dst, {0, 0, 8, 8}, {1, 1, 1, 1});
        total += 4 * c.pixels;
    }
    const PassWork work = pass_work(painter, 400, 200);
    EXPECT_DOUBLE_EQ(work.pixels, total) << "overlaps count each time";
    // The quad wholly outside adds no pixels but its six vertices still count: five cases give 30.
    EXPECT_EQ(work.vertices, 6 * std::size(cases));
    EXPECT_EQ(work.batches, 1u);
    EXPECT_EQ(work.width, 400u);
    EXPECT_EQ(work.height, 200u);
}

TEST(Painter, BatchesBreakOnTextureScissorAndPipeline) {
    Painter painter(nullptr, gpu::TextureFormat::Rgba8UnormSrgb);
    painter.begin(100, 100);
    const Texture a = texture(32, 32);
    // Same size as the other texture, so only the id can tell the two apart.
    const Texture b = texture(32, 32);
    const Rect r{0, 0, 10, 10};
    painter.fill_rect(r, {1, 1, 1, 1});
    painter.fill_rect(r, {1, 0, 0, 1});                  // same white texture: joins
    painter.draw_texture(a, r, r, {1, 1, 1, 1});         // new texture
    painter.draw_texture(a, r, r, {1, 1, 1, 1});         // joins
    painter.set_clip(Scissor{1, 2, 3, 4});
    painter.draw_texture(a, r, r, {1, 1, 1, 1});         // scissor differs
    painter.draw_texture(a, r, r, {1, 1, 1, 1});         // joins
    // Only the height changes, by one pixel, which is enough to end the batch.
    painter.set_clip(Scissor{1, 2, 3, 5});
    painter.draw_texture(a, r, r, {1, 1, 1, 1});         // another scissor
    painter.set_clip(std::nullopt);
    // The scissor and the pipeline change together, yet this starts one batch, not two: changes
    // take effect when something is drawn.
    painter.draw_texture_multiply(a, r, r);              // no scissor, other pipeline
    painter.draw_texture(b, r, r, {1, 1, 1, 1});         // other texture
    const auto& batches = painter.batches();
    ASSERT_EQ(batches.size(), 6u);
    const std::vector<std::uint32_t> counts = {12, 12, 12, 6, 6, 6};
    // Running sums of the counts: batches lie back to back in the vertex list with no gaps, 54
    // vertices in all.
    const std::vector<std::uint32_t> firsts = {0, 12, 24, 36, 42, 48};
    for (std::size_t i = 0; i < batches.size(); ++i) {
        EXPECT_EQ(batches[i].vertex_count, counts[i]) << i;
        EXPECT_EQ(batches[i].first_vertex, firsts[i]) << i;
    }
    EXPECT_EQ(batches[0].texture_id, painter.white().id);
    EXPECT_FALSE(batches[1].scissor.has_value());
    ASSERT_TRUE(batches[2].scissor.has_value());
    EXPECT_EQ(batches[2].scissor->h, 4u);
    EXPECT_EQ(batches[4].pipeline, PipelineKind::Multiply);
    EXPECT_EQ(batches[5].texture_id, b.id);

    // Beginning again on a used painter must drop the previous pass, or its quads would be drawn a
    // second time.
    painter.begin(10, 10);
    EXPECT_TRUE(painter.vertices().empty());
    EXPECT_TRUE(painter.batches().empty());
}

TEST(Painter, VertexBuffersGrowToWholeQuadsAndSpreadOverSeveralWhenOneIsTooSmall) {
    struct Case {
        std::uint64_t vertices;
        std::uint64_t max_buffer_size;
        // The expected plan: vertices per buffer, then the number of buffers.
        VertexBufferPlan plan;
    };
    const std::uint64_t big = 268435456;
    // When one buffer is enough, its size is the next power of two: 1026 gives 2048 and 5 gives 8.
    // Otherwise each buffer takes the most whole quads that fit at 36 bytes a vertex: 64 vertices
    // round down to 60, and 100 vertices then need two buffers.
    const std::vector<Case> cases = {
        {1026, big, {2048, 1}},
        {1, big, {1, 1}},
        {6000, big, {8192, 1}},
        {100, 36 * 60, {60, 2}},     // 60 vertices per buffer
        {100, 36 * 64, {60, 2}},     // rounded down to whole quads
        {13, 36 * 4, {6, 3}},        // below 7 vertices the chunk is one quad
        {5, 36 * 600, {8, 1}},
    };
    for (const Case& c : cases) {
        const VertexBufferPlan plan = plan_vertex_buffers(c.vertices, c.max_buffer_size);
        EXPECT_EQ(plan.chunk, c.plan.chunk) << c.vertices << " / " << c.max_buffer_size;
        EXPECT_EQ(plan.buffers, c.plan.buffers) << c.vertices << " / " << c.max_buffer_size;
    }
}

TEST(Painter, QuadListGivesBackAPeaksRoomOnlyAfterAWhileOfSmallPasses) {
    Painter painter(nullptr, gpu::TextureFormat::Rgba8UnormSrgb);
    // Identical fills share the white texture, so a pass is one batch however many quads it holds.
    const auto pass = [&](int quads) {
        painter.begin(100, 100);
        for (int i = 0; i < quads; ++i) painter.fill_rect({0, 0, 1, 1}, {1, 1, 1, 1});
    };
    pass(20000);
    // How far the list grows past 20000 is its own affair, so the later checks compare with the
    // capacity actually reached.
    const std::size_t peak = painter.quads().capacity();
    ASSERT_GE(peak, 20000u);

    // Big and small passes taking turns (a composed map, then the frame) keep the room.
    for (std::uint32_t i = 0; i < 2 * small_passes_before_shrinking; ++i) pass(i % 2 == 0 ? 20000 : 10);
    // Half of those passes were small, as many as the limit, so a count that big passes did not
    // reset would have shrunk the list by now.
    EXPECT_EQ(painter.quads().capacity(), peak);

    // Small passes in a row: the room stays until the last of them, then shrinks to what is always kept.
    for (std::uint32_t i = 0; i + 1 < small_passes_before_shrinking; ++i) pass(10);
    // The alternating loop ended on a small pass, so with this loop's passes the limit's number of
    // small ones has now run in a row. The room must outlast them and go on the next.
    EXPECT_EQ(painter.quads().capacity(), peak);
    pass(10);
    EXPECT_EQ(painter.quads().capacity(), kept_quad_room);
    // Shrinking must not lose the quads of the pass in which it happens: 10 quads of 6 vertices.
    EXPECT_EQ(painter.vertices().size(), 60u);
    EXPECT_EQ(painter.batches().size(), 1u);
}

TEST(Painter, TextQuadsLandOnWholePixelsAndMissingGlyphsDoNotAdvance) {
    auto font = Font::from_file(nullptr, testing::system_font("DejaVuSans.ttf"));
    ASSERT_TRUE(font.has_value());
    Painter painter(nullptr, gpu::TextureFormat::Rgba8UnormSrgb);
    painter.begin(400, 100);
    // Nothing prepared: nothing drawn, width 0.
    EXPECT_EQ(painter.draw_text(**font, "ab", {1, 1, 1, 1}, 16, 3, 4), 0.0f);
    (*font)->prepare("ab", 16);
    // A fractional pen position, so that the whole-pixel check below really depends on rounding.
    const float width = painter.draw_text(**font, "ab", {1, 1, 1, 1}, 16, 3.3f, 4.6f);
    EXPECT_FLOAT_EQ(width, (*font)->measure("ab", 16));
    // Two glyphs of six vertices; the unprepared attempt above left none behind.
    ASSERT_EQ(painter.vertices().size(), 12u);
    for (const Vertex& v : painter.vertices()) {
        // Undoes the clip-space mapping for a 400 x 100 target: clip x -0.5 comes back as pixel
        // 100. The tolerance below absorbs float rounding.
        const float px = (v.position[0] + 1.0f) * 200.0f;
        const float py = (1.0f - v.position[1]) * 50.0f;
        EXPECT_NEAR(px, std::round(px), 1e-3);
        EXPECT_NEAR(py, std::round(py), 1e-3);
        EXPECT_EQ(v.mode, 3.0f);
    }
    EXPECT_EQ(painter.batches().size(), 1u);
    // "c" was never prepared: skipped, and the pen does not move over it.
    painter.begin(400, 100);
    // The width equals that of "ab" although the pen starts elsewhere, so it is an advance and not
    // an end position.
    EXPECT_FLOAT_EQ(painter.draw_text(**font, "acb", {1, 1, 1, 1}, 16, 0, 0), width);
    EXPECT_EQ(painter.vertices().size(), 12u);
}

TEST(FramePaint, ScissorsAreClampedToTheFrameAndTruncated) {
    struct Case {
        Rect clip;
        Scissor scissor;
    };
    // Cutting at the left or top shortens the extent: from -5, 20 wide leaves 15. At the far side
    // 96 - 90 leaves 6. A clip beyond the frame gets its origin clamped to 96, 80 and a zero
    // extent.
    const std::vector<Case> cases = {
        {{10.5f, 12.7f, 20, 15}, {10, 12, 20, 15}},
        // The extent is truncated, not the edges: 10.6 wide is 10 pixels, though its right edge is at 11.1.
        {{0.5f, 0.5f, 10.6f, 10.6f}, {0, 0, 10, 10}},
        {{-5, -5, 20, 20}, {0, 0, 15, 15}},
        {{90, 70, 50, 50}, {90, 70, 6, 10}},
        {{200, 200, 10, 10}, {96, 80, 0, 0}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Scissor s = scissor_from_clip(c.clip, 96, 80);
        EXPECT_EQ(s.x, c.scissor.x);
        EXPECT_EQ(s.y, c.scissor.y);
        EXPECT_EQ(s.w, c.scissor.w);
        EXPECT_EQ(s.h, c.scissor.h);
    }
}

TEST(FramePaint, BackgroundCoversTheFrameCentred) {
    // The larger of 1280 / 1000 and 800 / 500 is the scale, 1.6, so the picture becomes 1600 x 800
    // and the 320 surplus pixels are split evenly: x is -160.
    EXPECT_EQ(background_cover(1280, 800, 1000, 500), (Rect{-160, 0, 1600, 800}));
    EXPECT_EQ(background_cover(100, 100, 100, 100), (Rect{0, 0, 100, 100}));
    EXPECT_EQ(background_cover(100, 200, 100, 100), (Rect{-50, 0, 200, 200}));
}

TEST(FramePaint, WithinABandFillsPaintBeforeImagesBeforeTexts) {
    auto font = Font::from_file(nullptr, testing::system_font("DejaVuSans.ttf"));
    ASSERT_TRUE(font.has_value());
    (*font)->prepare("x", 12);
    // Queued in the reverse of the expected paint order within the base layer, so painting in
    // queue order would fail.
    DrawQueues q;
    const Texture atlas = texture(64, 64);
    q.text(Layer::base0(), "x", FontStyle::Bold, {1, 1, 1, 1}, 0, 0, 12);
    q.image(Layer::base0(), {0, 0, 32, 32}, {0, 0, 32, 32}, 1);
    q.fill(Layer::base0(), {0, 0, 5, 5}, {1, 1, 1, 1});
    q.fill(Layer::overlay(), {0, 0, 5, 5}, {1, 1, 1, 1});
    Painter painter(nullptr, gpu::TextureFormat::Rgba8UnormSrgb);
    painter.begin(100, 100);
    FrameScene scene;
    scene.width = 100;
    scene.height = 100;
    scene.queues = &q;
    scene.faces = {font->get(), nullptr, nullptr};
    scene.sprite_atlas = &atlas;
    paint_frame(painter, scene);
    const auto& batches = painter.batches();
    // Neighbouring draws use different textures, so each keeps its own batch and the batch order
    // shows the paint order. The overlay's fill cannot join the first one, though both are white,
    // because the image and the text lie between them.
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].texture_id, painter.white().id);
    EXPECT_EQ(batches[1].texture_id, atlas.id);
    EXPECT_EQ(batches[2].texture_id, (*font)->atlas().id);  // Bold without a bold face: the regular face
    EXPECT_EQ(batches[3].texture_id, painter.white().id);
}

}  // namespace
}  // namespace kemu::graphics
