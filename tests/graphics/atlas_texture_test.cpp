// The atlas texture: allocated for the rows written so far, grown on the GPU without changing a byte it holds,
// and sampled exactly as a full-size atlas would be.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/atlas_texture.hpp"
#include "graphics/gpu/gpu.hpp"
#include "graphics/support/render_fixture.hpp"

namespace kemu::graphics {
namespace {

TEST(AtlasTexture, AllocatesPowersOfTwoFrom64RowsUpToTheFullHeight) {
    struct Case {
        std::uint32_t rows;
        std::uint32_t full;
        std::uint32_t allocated;
    };
    for (const Case& c : {Case{1, 4096, 64}, Case{64, 4096, 64}, Case{65, 4096, 128}, Case{3000, 4096, 4096},
                          Case{4096, 4096, 4096}, Case{2500, 3000, 3000}, Case{1, 40, 40}}) {
        EXPECT_EQ(atlas_rows_for(c.rows, c.full), c.allocated) << c.rows << " of " << c.full;
    }

    // Without a device only the sizes are kept; nothing is allocated before the first write, and a block outside
    // the full size is refused.
    AtlasTexture atlas(nullptr, 512, 512);
    EXPECT_EQ(atlas.texture().width, 512u);
    EXPECT_EQ(atlas.texture().height, 0u);
    atlas.write(0, 600, 8, 8, std::vector<std::uint8_t>(8 * 8 * 4));
    EXPECT_EQ(atlas.texture().height, 0u);
    atlas.write(0, 0, 8, 8, std::vector<std::uint8_t>(8 * 8 * 4));
    EXPECT_EQ(atlas.texture().height, 64u);
    atlas.write(0, 100, 8, 8, std::vector<std::uint8_t>(8 * 8 * 4));
    EXPECT_EQ(atlas.texture().height, 128u);
    atlas.write(0, 510, 8, 8, std::vector<std::uint8_t>(8 * 8 * 4));
    EXPECT_EQ(atlas.texture().height, 128u);
}

using AtlasTextureOnDevice = testing::RenderTest;

TEST_F(AtlasTextureOnDevice, GrowingKeepsEveryByteAndLeavesNewRowsZero) {
    on_each_backend([&] {
        gpu::Device& device = renderer->device();
        AtlasTexture atlas(&device, 256, 1024);
        // No GPU texture until something is written: nothing samples an atlas before that.
        ASSERT_EQ(atlas.texture().bind_group, nullptr);

        // Every byte value in every channel, at the top, where sRGB decoding on the way would change most of them.
        // The first write makes the texture with 64 rows.
        std::vector<std::uint8_t> ramp(256 * 4 * 4);
        for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
        atlas.write(0, 0, 256, 4, ramp);
        ASSERT_EQ(atlas.texture().height, 64u);
        ASSERT_NE(atlas.texture().bind_group, nullptr);
        EXPECT_EQ(device.read_pixels(*atlas.texture().bind_group, 0, 0, 256, 4), ramp);
        EXPECT_EQ(device.read_pixels(*atlas.texture().bind_group, 0, 63, 256, 1), std::vector<std::uint8_t>(256 * 4, 0));
        const std::uint64_t first_id = atlas.texture().id;

        // A block far below grows the texture to 1024 rows.
        const std::vector<std::uint8_t> block(16 * 16 * 4, 0xAB);
        atlas.write(100, 900, 16, 16, block);
        ASSERT_EQ(atlas.texture().height, 1024u);
        EXPECT_NE(atlas.texture().id, first_id);

        gpu::TextureObject& grown = *atlas.texture().bind_group;
        EXPECT_EQ(device.read_pixels(grown, 0, 0, 256, 4), ramp);
        EXPECT_EQ(device.read_pixels(grown, 100, 900, 16, 16), block);
        const std::vector<std::uint8_t> zeros(256 * 4, 0);
        for (std::uint32_t row : {4u, 63u, 64u, 500u, 1023u}) {
            EXPECT_EQ(device.read_pixels(grown, 0, row, 256, 1), zeros) << "row " << row;
        }
    });
}

}  // namespace
}  // namespace kemu::graphics
