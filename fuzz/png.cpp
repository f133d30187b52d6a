// PNG art as the client decodes it: whole images for the interface, and 32 x 32 cells for icon sets.

#include <cstdint>
#include <span>

#include "graphics/image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto image = kemu::graphics::decode_png(bytes);
    if (!image) return 0;
    if (image->pixels.size() != std::size_t{image->width} * image->height * 4) __builtin_trap();
    (void)kemu::graphics::decode_png_to_cell(bytes);
    (void)kemu::graphics::decode_png_rgba(bytes, kemu::graphics::ImageCrop{1, 1, 2, 2}, true, 16);
    return 0;
}
