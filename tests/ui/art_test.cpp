// Pixel art from PNG bytes: the visible pixels in order, alpha kept, oversized and broken files refused.

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <random>

#include "ui/art.hpp"

namespace kemu::ui::art {
namespace {

// An RGBA picture as PNG bytes; `pixel(x, y)` gives its colour.
template <class F>
std::vector<std::uint8_t> encode_png(std::uint32_t w, std::uint32_t h, F pixel) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::array<std::uint8_t, 4> p = pixel(x, y);
            std::memcpy(&rgba[(static_cast<std::size_t>(y) * w + x) * 4], p.data(), 4);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr), 0);
    std::vector<std::uint8_t> bytes(size);
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr), 0);
    bytes.resize(size);
    return bytes;
}

std::array<std::uint8_t, 4> clear(std::uint32_t, std::uint32_t) { return {0, 0, 0, 0}; }

TEST(PixelArt, KeepsVisiblePixelsInRowOrderWithTheirAlpha) {
    // A 3 x 2 picture: transparent, alpha 1, opaque / opaque, transparent, half.
    const std::array<std::array<std::uint8_t, 4>, 6> source = {{
        {9, 9, 9, 0}, {10, 20, 30, 1}, {40, 50, 60, 255}, {70, 80, 90, 255}, {1, 2, 3, 0}, {100, 110, 120, 128},
    }};
    const auto art = PixelArt::decode(encode_png(3, 2, [&](auto x, auto y) { return source[y * 3 + x]; }));
    ASSERT_TRUE(art.has_value());
    EXPECT_EQ(art->width, 3u);
    EXPECT_EQ(art->height, 2u);
    const std::vector<ArtPixel> expected = {
        {1, 0, 10, 20, 30, 1}, {2, 0, 40, 50, 60, 255}, {0, 1, 70, 80, 90, 255}, {2, 1, 100, 110, 120, 128}};
    EXPECT_EQ(art->pixels, expected);
}

TEST(PixelArt, SizeLimitIs256OnEachSide) {
    const auto full = PixelArt::decode(encode_png(256, 256, [](auto x, auto y) {
        return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255};
    }));
    ASSERT_TRUE(full.has_value());
    ASSERT_EQ(full->pixels.size(), 256u * 256u);
    EXPECT_EQ(full->pixels.back(), (ArtPixel{255, 255, 255, 255, 0, 255}));

    EXPECT_FALSE(PixelArt::decode(encode_png(257, 1, clear)).has_value());
    EXPECT_FALSE(PixelArt::decode(encode_png(1, 257, clear)).has_value());

    const auto empty = PixelArt::decode(encode_png(40, 7, clear));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->width, 40u);
    EXPECT_EQ(empty->height, 7u);
    EXPECT_TRUE(empty->pixels.empty());
}

// Sets the header's width and height and makes its checksum right again, so that only the size is wrong.
void set_header_size(std::vector<std::uint8_t>& png, std::uint32_t w, std::uint32_t h) {
    // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4), 5 more bytes, then the checksum.
    ASSERT_GE(png.size(), 33u);
    ASSERT_EQ(std::memcmp(&png[12], "IHDR", 4), 0);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    const uLong crc = crc32(crc32(0, nullptr, 0), &png[12], 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

TEST(PixelArt, BrokenOrOversizedFilesAreRefusedWithoutCrashing) {
    const std::vector<std::uint8_t> good = encode_png(16, 16, [](auto x, auto y) {
        return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 7, 255};
    });
    ASSERT_TRUE(PixelArt::decode(good).has_value());

    std::vector<std::vector<std::uint8_t>> bad;
    bad.push_back({});
    bad.push_back({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    bad.emplace_back(good.begin(), good.begin() + 8);               // the signature alone
    bad.emplace_back(good.begin(), good.begin() + good.size() / 2);  // cut inside the picture data
    auto flipped = good;
    flipped[flipped.size() - 20] ^= 0xFF;  // inside the last data chunk: its checksum no longer matches
    bad.push_back(flipped);
    // A header claiming an enormous picture is refused from the header, before anything is allocated for it.
    auto huge = good;
    set_header_size(huge, 1'000'000, 1'000'000);
    bad.push_back(huge);
    auto wide = good;
    set_header_size(wide, 300, 16);
    bad.push_back(wide);
    for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(PixelArt::decode(bad[i]).has_value()) << i;

    // Random damage anywhere never crashes.
    std::mt19937 rng(17);
    for (int round = 0; round < 300; ++round) {
        auto damaged = good;
        for (int k = 0; k < 3; ++k) damaged[rng() % damaged.size()] = static_cast<std::uint8_t>(rng());
        if (auto art = PixelArt::decode(damaged)) {
            EXPECT_LE(art->width, PixelArt::MAX_SIDE);
            EXPECT_LE(art->height, PixelArt::MAX_SIDE);
        }
    }
}

}  // namespace
}  // namespace kemu::ui::art
