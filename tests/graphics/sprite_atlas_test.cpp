// The sprite atlas: shelf packing in 34-pixel cells, fixed images per key, the full atlas and its clearing.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/sprite_atlas.hpp"

namespace kemu::graphics {
namespace {

const std::vector<std::uint8_t> sprite(4096, 200);

TEST(SpriteAtlas, SideIsTheDeviceLimitClampedTo2048Through4096) {
    EXPECT_EQ(sprite_atlas_side(1024), 2048u);
    EXPECT_EQ(sprite_atlas_side(2048), 2048u);
    EXPECT_EQ(sprite_atlas_side(3000), 3000u);
    EXPECT_EQ(sprite_atlas_side(16384), 4096u);
}

TEST(SpriteAtlas, PacksShelvesUntilFullAndRefillsFromTheCornerAfterClearing) {
    SpriteAtlas atlas(nullptr, 2048);
    EXPECT_EQ(atlas.insert(1, sprite), (Rect{1, 1, 32, 32}));
    EXPECT_EQ(atlas.insert(2, sprite), (Rect{35, 1, 32, 32}));
    // A key stands for one image: a second insert returns the first place and uploads nothing.
    EXPECT_EQ(atlas.insert(1, std::vector<std::uint8_t>(4096, 7)), (Rect{1, 1, 32, 32}));
    for (std::uint64_t key = 3; key <= 60; ++key) ASSERT_TRUE(atlas.insert(key, sprite));
    EXPECT_EQ(atlas.find(60), (Rect{59 * 34 + 1, 1, 32, 32}));
    EXPECT_EQ(atlas.insert(61, sprite), (Rect{1, 35, 32, 32}));  // the 61st starts the second shelf
    for (std::uint64_t key = 62; key <= 3600; ++key) ASSERT_TRUE(atlas.insert(key, sprite)) << key;
    EXPECT_EQ(atlas.insert(3601, sprite), std::nullopt);
    EXPECT_EQ(atlas.insert(3602, sprite), std::nullopt);  // stays full until cleared
    EXPECT_TRUE(atlas.contains(3600));

    atlas.clear();
    EXPECT_FALSE(atlas.contains(1));
    EXPECT_FALSE(atlas.contains(3600));
    EXPECT_EQ(atlas.insert(3601, sprite), (Rect{1, 1, 32, 32}));
}

TEST(SpriteAtlas, RejectsPixelsThatAreNot32By32Rgba) {
    SpriteAtlas atlas(nullptr, 2048);
    EXPECT_EQ(atlas.insert(1, std::vector<std::uint8_t>(4095)), std::nullopt);
    EXPECT_EQ(atlas.insert(1, std::vector<std::uint8_t>(4097)), std::nullopt);
    EXPECT_FALSE(atlas.contains(1));
    EXPECT_EQ(atlas.insert(1, sprite), (Rect{1, 1, 32, 32}));
}

}  // namespace
}  // namespace kemu::graphics
