#include "graphics/texture.hpp"

#include <vector>

namespace kemu::graphics {

namespace {
std::atomic<std::uint64_t> NEXT_TEXTURE_ID{1};
}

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

Texture Texture::empty(gpu::Device* device, std::uint32_t width, std::uint32_t height) {
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * height * 4, 0);
    return build(device, width, height, zeros, gpu::TextureFormat::Rgba8UnormSrgb, false);
}

Texture Texture::empty_linear(gpu::Device* device, std::uint32_t width, std::uint32_t height) {
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * height * 4, 0);
    return build(device, width, height, zeros, gpu::TextureFormat::Rgba8Unorm, true);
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
    view.id = next_texture_id();
    view.raw = gpu::is_srgb(texture.bind_group ? texture.bind_group->format() : gpu::TextureFormat::Rgba8Unorm);
    return view;
}

void Texture::write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                    std::span<const std::uint8_t> pixels) const {
    if (bind_group) bind_group->write(x, y, w, h, pixels);
}

}  // namespace kemu::graphics
