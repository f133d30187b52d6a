#pragma once
// The "hd-filter" shader: one full-target triangle and two pixel-art upscalers, xBR level 2 (corner rule A)
// and OmniScale, as GLSL ES 3.00 sources and the same sources compiled to SPIR-V at build time.
//
// Both fragment stages read the source with exact texel loads (no sampler filtering), clamping coordinates so
// the border texels repeat outwards, and compare the stored, gamma-encoded values. GL ES has no raw views of an
// sRGB texture, so `u_source_srgb` re-encodes what a load of such a texture decodes, and `u_target_srgb`
// decodes the result so that storing into an sRGB target writes the filter's bytes unchanged.

#include <cstdint>
#include <span>
#include <string>

#include "graphics/graphics_api.hpp"

namespace kemu::graphics::hd {

// Draws one triangle covering the target from the vertex index alone: no vertex buffer.
std::string hd_vertex_source();

// The fragment stage of the mode's entry point ("fs_xbr" or "fs_omni"); Off has none and gives "".
std::string hd_fragment_source(HdMode mode);

// The same stages as SPIR-V, for the Vulkan back end; Off gives none.
std::span<const std::uint32_t> hd_vertex_spirv();
std::span<const std::uint32_t> hd_fragment_spirv(HdMode mode);

}  // namespace kemu::graphics::hd
