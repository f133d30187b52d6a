#include "graphics/texture.hpp"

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

namespace {
// Zeroed on the GPU: a large empty texture needs no buffer of zeros on the way.
Texture zeroed(gpu::Device* device, std::uint32_t width, std::uint32_t height, gpu::TextureFormat format,
               bool linear_filtering) {
    Texture t = Texture::build(device, width, height, {}, format, linear_filtering);
    if (t.bind_group) t.bind_group->clear();
    return t;
}
}  // namespace

Texture Texture::empty(gpu::Device* device, std::uint32_t width, std::uint32_t height) {
    return zeroed(device, width, height, gpu::TextureFormat::Rgba8UnormSrgb, false);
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
    view.id = next_texture_id();
    view.raw = gpu::is_srgb(texture.bind_group ? texture.bind_group->format() : gpu::TextureFormat::Rgba8Unorm);
    return view;
}

void Texture::write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                    std::span<const std::uint8_t> pixels) const {
    if (bind_group) bind_group->write(x, y, w, h, pixels);
}

}  // namespace kemu::graphics
