/*
 * Decodes PNG data to RGBA pixels, crops and resizes them, and writes pixels back out as PNG
 * files. The reading functions all go through decode_png, which checks the claimed size before it
 * allocates. Cropping comes before resizing, and one triangle filter, run across and then down,
 * does the size changes. Decoding failures come back as a message or an empty optional, and
 * nothing is kept between calls.
 */
#include "graphics/image.hpp"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>


namespace kemu::graphics {

std::expected<RgbaImage, std::string> decode_png(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Reads only the header; libpng keeps pointing into `bytes` until the finish call.
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        std::string message = image.message;
        png_image_free(&image);
        return std::unexpected(message);
    }
    // Replaces the file's own format, so libpng converts palette, grey or 16-bit images to 8-bit
    // RGBA.
    image.format = PNG_FORMAT_RGBA;
    // The header's size is only a claim: deflate expands at most 1032 times and a pixel takes at least one
    // bit, so an image that could not come out of these bytes is refused before its buffer is allocated.
    const std::uint64_t needed = std::uint64_t{image.width} * image.height * 4;
    // One compressed byte gives at most 1032 bytes, each at most 8 pixels of 4 output bytes, hence
    // 32. For 100 bytes the limit is 101 * 1032 * 32 = 3335424, so a claimed 1000 x 1000 image,
    // needing 4000000, is refused.
    const std::uint64_t most = (std::uint64_t{bytes.size()} + 1) * 1032 * 32;
    if (needed > most) {
        png_image_free(&image);
        return std::unexpected(std::string("image larger than its data could hold"));
    }
    RgbaImage out{image.width, image.height, {}};
    out.pixels.resize(static_cast<std::size_t>(needed));
    // Row stride 0 means tightly packed rows, which is the layout RgbaImage promises.
    if (png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) == 0) {
        std::string message = image.message;
        png_image_free(&image);
        return std::unexpected(message);
    }
    return out;
}

namespace {

// Per output sample: the first input index and the normalised weights of the inputs that follow.
struct Taps {
    std::size_t first;
    // weights[k] belongs to input first + k, which stays inside the input.
    std::vector<float> weights;
};

std::vector<Taps> triangle_taps(std::uint32_t in, std::uint32_t out) {
    std::vector<Taps> taps(out);
    const float ratio = static_cast<float>(in) / static_cast<float>(out);
    // When enlarging, the radius stays 1, so a sample blends its nearest neighbours.
    const float support_scale = std::max(ratio, 1.0f);
    const float support = support_scale;  // the triangle's radius is 1 input pixel, widened when reducing
    for (std::uint32_t o = 0; o < out; ++o) {
        // The half-pixel shifts line up pixel centres; without them the result would drift
        // sideways.
        const float centre = (static_cast<float>(o) + 0.5f) * ratio;
        const auto left = static_cast<std::int64_t>(std::floor(centre - support));
        const auto right = static_cast<std::int64_t>(std::ceil(centre + support));
        // Inputs beyond the edge are dropped, and the division by the sum below makes up for their
        // weight.
        const std::int64_t lo = std::clamp<std::int64_t>(left, 0, in - 1);
        const std::int64_t hi = std::clamp<std::int64_t>(right, 0, in - 1);
        Taps& t = taps[o];
        t.first = static_cast<std::size_t>(lo);
        float sum = 0;
        for (std::int64_t i = lo; i <= hi; ++i) {
            const float d = std::abs((static_cast<float>(i) + 0.5f - centre) / support_scale);
            const float w = std::max(0.0f, 1.0f - d);
            t.weights.push_back(w);
            sum += w;
        }
        if (sum > 0) {
            for (float& w : t.weights) w /= sum;
        } else {
            t.weights.assign(t.weights.size(), 0.0f);
            t.weights[0] = 1.0f;
        }
    }
    return taps;
}

}  // namespace

// `image.pixels` must hold width x height x 4 bytes; this is not checked. A requested side of 0
// becomes 1, and an empty input gives transparent black.
RgbaImage resize_triangle(const RgbaImage& image, std::uint32_t width, std::uint32_t height) {
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    if (image.width == 0 || image.height == 0) {
        return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
    }
    if (width == image.width && height == image.height) return image;
    // Horizontal pass into floats, then vertical pass into bytes.
    const std::vector<Taps> hx = triangle_taps(image.width, width);
    const std::vector<Taps> vy = triangle_taps(image.height, height);
    // Output width by input height, kept in floats so that rounding happens only once, at the end.
    std::vector<float> mid(static_cast<std::size_t>(width) * image.height * 4, 0.0f);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Taps& t = hx[x];
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const std::size_t src = (static_cast<std::size_t>(y) * image.width + t.first + k) * 4;
                const std::size_t dst = (static_cast<std::size_t>(y) * width + x) * 4;
                for (int c = 0; c < 4; ++c) mid[dst + c] += t.weights[k] * image.pixels[src + c];
            }
        }
    }
    RgbaImage out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y) {
        const Taps& t = vy[y];
        for (std::uint32_t x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const std::size_t src = ((t.first + k) * width + x) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += t.weights[k] * mid[src + c];
            }
            const std::size_t dst = (static_cast<std::size_t>(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                // Rounds to nearest, as truncation would turn a flat 200 that sums to 199.9999
                // into 199.
                out.pixels[dst + c] = static_cast<std::uint8_t>(std::clamp(std::lround(acc[c]), 0L, 255L));
            }
        }
    }
    return out;
}

// The crop is in source pixels, before any resize; `size` is ignored unless `resize` is set.
std::optional<RgbaImage> decode_png_rgba(std::span<const std::uint8_t> bytes, std::optional<ImageCrop> crop,
                                         bool resize, std::uint32_t size) {
    auto decoded = decode_png(bytes);
    if (!decoded) return std::nullopt;
    RgbaImage image = std::move(*decoded);
    if (crop) {
        // Checked as w > width - x so that no sum can overflow.
        if (crop->x > image.width || crop->w > image.width - crop->x || crop->y > image.height ||
            crop->h > image.height - crop->y) {
            // In an image 64 wide, a crop at x 60 may be 4 wide but not 5. The test of x comes
            // first, so the subtraction cannot wrap.
            return std::nullopt;
        }
        RgbaImage cut{crop->w, crop->h, std::vector<std::uint8_t>(static_cast<std::size_t>(crop->w) * crop->h * 4)};
        for (std::uint32_t row = 0; row < crop->h; ++row) {
            const std::size_t src = ((static_cast<std::size_t>(crop->y) + row) * image.width + crop->x) * 4;
            std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(src), static_cast<std::size_t>(crop->w) * 4,
                        cut.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * crop->w * 4));
        }
        image = std::move(cut);
    }
    if (resize) image = resize_triangle(image, size, size);
    return image;
}

std::optional<std::vector<std::uint8_t>> decode_png_to_cell(std::span<const std::uint8_t> bytes) {
    auto decoded = decode_png(bytes);
    if (!decoded) return std::nullopt;
    return resize_triangle(*decoded, 32, 32).pixels;
}

std::pair<std::uint32_t, std::uint32_t> fit_inside(std::uint32_t width, std::uint32_t height,
                                                   std::uint32_t max_side) {
    if (width <= max_side && height <= max_side) return {width, height};
    // The tighter side decides: 1000 x 300 into 256 gives 0.256, so 256 x 77. The minimum of 1
    // keeps a thin image from vanishing: 2000 x 1 into 100 becomes 100 x 1.
    const double s = std::min(static_cast<double>(max_side) / width, static_cast<double>(max_side) / height);
    const auto w = static_cast<std::uint32_t>(std::max(1.0, std::round(width * s)));
    const auto h = static_cast<std::uint32_t>(std::max(1.0, std::round(height * s)));
    // With max_side 0 the minimum of 1 would exceed the bound, so it is capped again.
    return {std::min(w, max_side), std::min(h, max_side)};
}

std::expected<RgbaImage, std::string> load_image_file(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(std::error_code(errno, std::generic_category()).message());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Tested after opening, so a missing file reports the system's error, not its format.
    if (extension != ".png") return std::unexpected("the image format " + extension + " is not supported");
    return decode_png(bytes);
}

std::expected<RgbaImage, std::string> load_image_fitted(const std::filesystem::path& path, std::uint32_t max_side) {
    auto image = load_image_file(path);
    if (!image) return image;
    const auto [w, h] = fit_inside(image->width, image->height, max_side);
    // fit_inside never enlarges, so this only ever reduces.
    if (w != image->width || h != image->height) *image = resize_triangle(*image, w, h);
    return image;
}

namespace {

std::string os_error(const std::filesystem::path& what, int err) {
    return what.string() + ": " + std::generic_category().message(err);
}

}  // namespace

std::expected<void, std::string> write_png(const std::filesystem::path& path, std::span<const std::uint8_t> rgba,
                                           std::uint32_t width, std::uint32_t height) {
    // Dividing avoids the overflow that width * height * 4 could have. For 10 x 10, 399 bytes give
    // 99 pixels and 9 full rows, which is refused. It must precede the open, which truncates an
    // existing file.
    if (rgba.size() / 4 / std::max<std::size_t>(width, 1) < height) {
        return std::unexpected(std::string("fewer pixels than the picture's size"));
    }
    // A link planted at the path is never followed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return std::unexpected(os_error(path, errno));
    FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        // Saved because close may change errno. A failed fdopen leaves the descriptor ours to
        // close; after a successful one, fclose closes it.
        const int err = errno;
        ::close(fd);
        return std::unexpected(os_error(path, err));
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_RGBA;
    const bool encoded = png_image_write_to_stdio(&png, file, 0, rgba.data(), 0, nullptr) != 0;
    const std::string message = png.message;
    png_image_free(&png);
    // fflush hands stdio's buffer to the kernel and fsync sends it to disk, so the order matters.
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // Read before fclose, which could overwrite the error of a failed flush.
    const int err = errno;
    const bool closed = std::fclose(file) == 0;
    // The encoder's message comes first, as it tells more than errno.
    if (!encoded) return std::unexpected(path.string() + ": " + message);
    if (!flushed || !closed) return std::unexpected(os_error(path, err));
    return {};
}

// Pixels that do not cover the image's size are refused here too, by the overload above.
std::expected<void, std::string> write_png(const std::filesystem::path& path, const RgbaImage& image) {
    return write_png(path, image.pixels, image.width, image.height);
}

}  // namespace kemu::graphics
