// A PNG header's size is only a claim: an image its bytes could not hold is refused before its pixel
// buffer is allocated, while the most compressible real image still decodes.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/image.hpp"

namespace kemu::graphics {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put_u32be(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put_chunk(Bytes& out, std::string_view type, const Bytes& data) {
    put_u32be(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put_u32be(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A grey image of `bit_depth` whose rows are all zero, compressed as tightly as zlib can.
Bytes zero_png(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth, std::size_t rows_to_store) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put_u32be(header, width);
    put_u32be(header, height);
    header.insert(header.end(), {bit_depth, 0, 0, 0, 0});
    put_chunk(png, "IHDR", header);
    const std::size_t row = 1 + (std::size_t{width} * bit_depth + 7) / 8;
    const Bytes raw(row * rows_to_store, 0);
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packed_size);
    EXPECT_EQ(compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
    packed.resize(packed_size);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", {});
    return png;
}

TEST(PngHeaderClaims, AnImageItsBytesCannotHoldIsRefusedWithoutItsBuffer) {
    // A million by a million pixels announced, a few bytes of data behind it.
    const Bytes png = zero_png(1'000'000, 1'000'000, 8, 1);
    // The refusal comes before the pixel buffer (16 TB here) would be allocated; a buffer of that size
    // would have failed the sanitizer's allocator instead.
    const auto image = decode_png(png);
    ASSERT_FALSE(image.has_value());
    EXPECT_EQ(image.error(), "image larger than its data could hold");
    EXPECT_FALSE(decode_png_to_cell(png).has_value());
}

TEST(PngHeaderClaims, TheMostCompressedRealImageStillDecodes) {
    // One bit per pixel, every row zero: the smallest file a large image can come from.
    const Bytes png = zero_png(2048, 2048, 1, 2048);
    const auto image = decode_png(png);
    ASSERT_TRUE(image.has_value()) << image.error();
    EXPECT_EQ(image->width, 2048u);
    EXPECT_EQ(image->pixels.size(), std::size_t{2048} * 2048 * 4);
}

}  // namespace
}  // namespace kemu::graphics
