#pragma once
// A plain CPU transcription of the upscaling filters, pixel for pixel what the shader computes, so that the
// shader can be checked against it and the rules can be checked on small pictures without a GPU.

#include <cstdint>
#include <vector>

#include "graphics/graphics_api.hpp"

namespace kemu::graphics::testing {

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // rows top first

    const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const { return &rgba[(y * width + x) * 4]; }
};

// The map enlarged by `scale` with the mode's filter; Off repeats each texel scale x scale times.
Picture upscale_reference(const Picture& source, std::uint32_t scale, hd::HdMode mode);

}  // namespace kemu::graphics::testing
