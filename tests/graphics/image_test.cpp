// Asset paths and image decoding: crops, resizes, sprite cells and the fit of large backgrounds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "graphics/image.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "base/assets_dir.hpp"

namespace kemu::graphics {
namespace {

// Encodes the image with write_png into the fixture's directory and reads the file back, so the
// decoding tests get real PNG bytes instead of stored ones. The write is checked with EXPECT
// because gtest's ASSERT macros need a function that returns void. If the write fails, the stream
// has nothing to read and the result is an empty vector.
std::vector<std::uint8_t> png_bytes(const RgbaImage& image) {
    testing::AssetsFixture dir;
    const auto path = dir.dir() / "image.png";
    EXPECT_TRUE(write_png(path, image).has_value());
    // Binary mode matters: the PNG signature contains a CR LF pair, which text mode would alter on
    // some platforms.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// w x h with pixel (x, y) = (x, y, 7, 255).
RgbaImage gradient(std::uint32_t w, std::uint32_t h) {
    RgbaImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            // Widened before multiplying, so the index is computed in size_t and not in 32 bits.
            const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 4;
            // The cast wraps at 256, so a pixel names its own position only in images up to 256
            // pixels a side.
            image.pixels[at] = static_cast<std::uint8_t>(x);
            image.pixels[at + 1] = static_cast<std::uint8_t>(y);
            image.pixels[at + 2] = 7;
            image.pixels[at + 3] = 255;
        }
    }
    return image;
}

TEST(Image, ResolveAssetJoinsOntoTheAssetsDirectory) {
    testing::AssetsFixture assets;
    EXPECT_EQ(kemu::base::asset_path("fonts/DejaVuSans.ttf"), assets.dir() / "fonts/DejaVuSans.ttf");
}

TEST(Image, CropsMustLieInsideAndResizeIgnoresTheAspectRatio) {
    // Each pixel of the 20 x 10 source holds its own coordinates, so the crop's origin can be read
    // from the result.
    const auto bytes = png_bytes(gradient(20, 10));
    struct Case {
        std::optional<ImageCrop> crop;
        bool resize;
        // The side of the square output. The rows without a resize pass 0 and still expect the
        // full crop or image size.
        std::uint32_t size;
        // Empty where decoding must be refused.
        std::optional<std::pair<std::uint32_t, std::uint32_t>> dims;
    };
    // The refused crops miss by one: 0 + 21 exceeds the width of 20, and 9 + 2 = 11 exceeds the
    // height of 10. In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would pass a plain bounds check.
    const std::vector<Case> cases = {
        {std::nullopt, false, 0, {{20, 10}}},
        {ImageCrop{0, 0, 20, 10}, false, 0, {{20, 10}}},
        {ImageCrop{0, 0, 21, 10}, false, 0, std::nullopt},
        {ImageCrop{5, 9, 10, 2}, false, 0, std::nullopt},
        {ImageCrop{0xFFFFFFFF, 0, 2, 2}, false, 0, std::nullopt},  // a sum that would overflow
        {ImageCrop{4, 2, 6, 3}, false, 0, {{6, 3}}},
        {ImageCrop{4, 2, 6, 3}, true, 16, {{16, 16}}},
        {std::nullopt, true, 5, {{5, 5}}},
    };
    for (const Case& c : cases) {
        const auto image = decode_png_rgba(bytes, c.crop, c.resize, c.size);
        // Must stop the test on a mismatch, since the lines below read both optionals after
        // testing only one.
        ASSERT_EQ(image.has_value(), c.dims.has_value());
        if (!image) continue;
        EXPECT_EQ(image->width, c.dims->first);
        EXPECT_EQ(image->height, c.dims->second);
        EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height * 4);
    }
    // The table compares sizes only, so a crop of the right size from the wrong corner would pass
    // it; this one checks the origin.
    const auto cut = decode_png_rgba(bytes, ImageCrop{4, 2, 6, 3}, false, 0);
    EXPECT_EQ(cut->pixels[0], 4);   // the crop's first pixel is the image's (4, 2)
    EXPECT_EQ(cut->pixels[1], 2);
    EXPECT_EQ(decode_png_rgba(std::vector<std::uint8_t>{1, 2, 3}, std::nullopt, false, 0), std::nullopt);
}

TEST(Image, CellsAreStretchedTo32By32) {
    // At 4:1, keeping the aspect ratio would fill only a 32 x 8 band of the cell and leave rows
    // above and below it empty.
    RgbaImage wide{64, 16, std::vector<std::uint8_t>(64 * 16 * 4, 0)};
    for (std::size_t i = 0; i < wide.pixels.size(); i += 4) {
        const bool left = (i / 4) % 64 < 32;
        wide.pixels[i] = left ? 255 : 0;
        wide.pixels[i + 2] = left ? 0 : 255;
        wide.pixels[i + 3] = 255;
    }
    const auto cell = decode_png_to_cell(png_bytes(wide));
    ASSERT_TRUE(cell.has_value());
    ASSERT_EQ(cell->size(), 4096u);
    // Stretched, not letterboxed: the top and bottom rows are covered, red left and blue right.
    EXPECT_EQ((*cell)[0], 255);
    EXPECT_EQ((*cell)[3], 255);
    // The last pixel, at index 31 * 32 + 31 = 1023, has its blue byte at 4094 of 4096.
    EXPECT_EQ((*cell)[(31 * 32 + 31) * 4 + 2], 255);
    EXPECT_EQ((*cell)[(31 * 32 + 31) * 4 + 3], 255);
    EXPECT_EQ(decode_png_to_cell(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}), std::nullopt);
}

TEST(Image, TriangleResizeAveragesWhenReducing) {
    RgbaImage checker{4, 4, std::vector<std::uint8_t>(64)};
    for (std::size_t i = 0; i < 16; ++i) {
        // Column plus row decides the colour, which gives eight white and eight black pixels with
        // a mean of 127.5.
        const std::uint8_t v = ((i % 4) + (i / 4)) % 2 == 0 ? 255 : 0;
        checker.pixels[i * 4] = checker.pixels[i * 4 + 1] = checker.pixels[i * 4 + 2] = v;
        checker.pixels[i * 4 + 3] = 255;
    }
    const RgbaImage one = resize_triangle(checker, 1, 1);
    // Picking a single source pixel would give 0 or 255, far outside the tolerance of 2.
    EXPECT_NEAR(one.pixels[0], 128, 2);
    EXPECT_EQ(one.pixels[3], 255);
    // Resizing to the same size must return every byte unchanged, without blurring.
    const RgbaImage same = resize_triangle(checker, 4, 4);
    EXPECT_EQ(same.pixels, checker.pixels);
}

TEST(Image, LargeBackgroundsFitInside2048KeepingTheirAspect) {
    EXPECT_EQ(fit_inside(4096, 1024, 2048), (std::pair<std::uint32_t, std::uint32_t>{2048, 512}));
    EXPECT_EQ(fit_inside(2048, 2048, 2048), (std::pair<std::uint32_t, std::uint32_t>{2048, 2048}));
    // 1000 * 2048 / 3000 is 682.67, so the shorter side is rounded to the nearest pixel, not cut
    // to 682.
    EXPECT_EQ(fit_inside(1000, 3000, 2048), (std::pair<std::uint32_t, std::uint32_t>{683, 2048}));
    // 2048 / 2049 is just under 1; cutting it off would give a height of 0.
    EXPECT_EQ(fit_inside(2049, 1, 2048), (std::pair<std::uint32_t, std::uint32_t>{2048, 1}));
}

TEST(Image, LoadingAFileTakesTheFormatFromItsExtension) {
    testing::AssetsFixture dir;
    ASSERT_TRUE(write_png(dir.dir() / "a.png", gradient(3, 2)).has_value());
    // The copy holds the same valid PNG bytes, so only the extension can make the load fail.
    std::filesystem::copy_file(dir.dir() / "a.png", dir.dir() / "a.bmp");
    EXPECT_TRUE(load_image_file(dir.dir() / "a.png").has_value());
    EXPECT_FALSE(load_image_file(dir.dir() / "a.bmp").has_value());
    const auto missing = load_image_file(dir.dir() / "none.png");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "No such file or directory");
}

}  // namespace
}  // namespace kemu::graphics
