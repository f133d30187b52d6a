#pragma once
// Every image the renderer samples: the sprite atlas, glyph atlases, the white texture, keyed images, the
// background, the light map and the off-screen map targets.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "graphics/gpu/gpu.hpp"

namespace kemu::graphics {

// Process-unique texture ids; the painter compares textures by them.
std::uint64_t next_texture_id();

struct Texture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t id = 0;
    // The texture with its sampler: the "bind group", a shared handle kept alive by the painter's batches.
    // Empty for textures made without a device (layout and benchmarks run without a GPU).
    std::shared_ptr<gpu::TextureObject> bind_group;
    // Sampled or drawn through the linear twin of its format (the filter reads and writes raw bytes).
    bool raw = false;

    // "sprite-texture" with the given pixels, format and filtering.
    static Texture build(gpu::Device* device, std::uint32_t width, std::uint32_t height,
                         std::span<const std::uint8_t> pixels, gpu::TextureFormat format, bool linear_filtering);
    // All zero, sRGB, nearest unless asked otherwise: the sprite atlas and the glyph atlases.
    static Texture empty(gpu::Device* device, std::uint32_t width, std::uint32_t height,
                         bool linear_filtering = false);
    // A picture sampled with linear filtering, in a texture whose sides are the powers of two that hold it: the
    // picture in its top-left corner, its last row and column repeated once beyond it, so that filtering at its
    // edges reads what it would at the edges of a texture of its own size. `width` and `height` are the
    // texture's; a source rectangle of the picture's size draws the picture.
    static Texture picture(gpu::Device* device, std::uint32_t width, std::uint32_t height,
                           std::span<const std::uint8_t> pixels, gpu::TextureFormat format);
    // All zero, linear format, linear filtering: the light map.
    static Texture empty_linear(gpu::Device* device, std::uint32_t width, std::uint32_t height);
    // "map-target": render attachment, sampled with linear filtering, copy source.
    static Texture render_target(gpu::Device* device, std::uint32_t width, std::uint32_t height,
                                 gpu::TextureFormat format);
    // A view of the same texture in its format's linear twin, labelled "raw-view".
    static Texture raw_view(const Texture& texture);

    // Writes a block of RGBA8 pixels at (x, y); nothing without a GPU texture.
    void write(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
               std::span<const std::uint8_t> pixels) const;
};

}  // namespace kemu::graphics
