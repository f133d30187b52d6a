/*
 * Makes the textures the renderer samples and uploads pixels to them. Each factory fills in a
 * Texture with its size and a fresh id, then asks the device for the GPU object; with a null
 * device the handle stays null and later writes do nothing. Plain textures go through build,
 * zeroed ones add a clear, and pictures are padded out to power-of-two sides with extra writes.
 * The ids come from one process-wide counter.
 */
#include "graphics/texture.hpp"

#include <algorithm>
#include <bit>
#include <vector>

namespace kemu::graphics {

namespace {
// Starts at 1, so id 0 is left to a default-constructed Texture, such as the one picture returns
// on short input.
std::atomic<std::uint64_t> NEXT_TEXTURE_ID{1};
}

// Relaxed order is enough: the atomic add alone makes the ids distinct, and no other data is
// published through the counter.
std::uint64_t next_texture_id() { return NEXT_TEXTURE_ID.fetch_add(1, std::memory_order_relaxed); }

Texture Texture::build(gpu::Device* device, std::uint32_t width, std::uint32_t height,
                       std::span<const std::uint8_t> pixels, gpu::TextureFormat format, bool linear_filtering) {
    Texture t{.width = width, .height = height, .id = next_texture_id(), .bind_group = nullptr, .raw = false};
    if (device != nullptr) {
        t.bind_group = device->create_texture("sprite-texture", width, height, format,
                                              linear_filtering ? gpu::Filter::Linear : gpu::Filter::Nearest, false,
                                              pixels);
    }
    return t;
}

namespace {
// Zeroed on the GPU: a large empty texture needs no buffer of zeros on the way.
Texture zeroed(gpu::Device* device, std::uint32_t width, std::uint32_t height, gpu::TextureFormat format,
               bool linear_filtering) {
    Texture t = Texture::build(device, width, height, {}, format, linear_filtering);
    if (t.bind_group) t.bind_group->clear();
    return t;
}
}  // namespace

Texture Texture::empty(gpu::Device* device, std::uint32_t width, std::uint32_t height, bool linear_filtering) {
    return zeroed(device, width, height, gpu::TextureFormat::Rgba8UnormSrgb, linear_filtering);
}

Texture Texture::picture(gpu::Device* device, std::uint32_t width, std::uint32_t height,
                         std::span<const std::uint8_t> pixels, gpu::TextureFormat format) {
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    // Checked before the writes and the subspans below, which would otherwise read past the end of
    // the pixels. The product is taken in size_t so that large sides do not wrap at 32 bits.
    if (pixels.size() < std::size_t{width} * height * 4) return {};
    const std::uint32_t tw = std::bit_ceil(width);
    const std::uint32_t th = std::bit_ceil(height);
    Texture t = build(device, tw, th, {}, format, true);
    t.write(0, 0, width, height, pixels);
    const std::size_t row_bytes = std::size_t{width} * 4;
    // For a 100 x 60 picture the texture is 128 x 64, and this copies row 59 to row 60. A side
    // that is already a power of two has no room for a copy and needs none.
    if (th > height) t.write(0, height, width, 1, pixels.subspan(row_bytes * (height - 1), row_bytes));
    if (tw > width) {
        // The last column, with the corner below it when the last row was repeated too.
        const std::uint32_t rows = th > height ? height + 1 : height;
        std::vector<std::uint8_t> column(std::size_t{rows} * 4);
        for (std::uint32_t y = 0; y < rows; ++y) {
            // The last pixel of row y. With the extra row, y reaches height, and min sends it back
            // to the last picture row, which fills the corner.
            const std::size_t from = row_bytes * std::min(y, height - 1) + row_bytes - 4;
            std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(from), 4, column.begin() + std::ptrdiff_t{y} * 4);
        }
        t.write(width, 0, 1, rows, column);
    }
    return t;
}

Texture Texture::empty_linear(gpu::Device* device, std::uint32_t width, std::uint32_t height) {
    return zeroed(device, width, height, gpu::TextureFormat::Rgba8Unorm, true);
}

Texture Texture::render_target(gpu::Device* device, std::uint32_t width, std::uint32_t height,
                               gpu::TextureFormat format) {
    Texture t{.width = width, .height = height, .id = next_texture_id(), .bind_group = nullptr, .raw = false};
    if (device != nullptr) {
        t.bind_group = device->create_texture("map-target", width, height, format, gpu::Filter::Linear, true);
    }
    return t;
}

Texture Texture::raw_view(const Texture& texture) {
    Texture view = texture;
    // The view shares the GPU object but needs its own id, or a comparison by id would take it for
    // the original.
    view.id = next_texture_id();
    // Only an sRGB format has a different linear twin; without a GPU object the fallback format
    // gives false.
    view.raw = gpu::is_srgb(texture.bind_group ? texture.bind_group->format() : gpu::TextureFormat::Rgba8Unorm);
    return view;
}

void Texture::write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                    std::span<const std::uint8_t> pixels) const {
    if (bind_group) bind_group->write(x, y, w, h, pixels);
}

}  // namespace kemu::graphics
