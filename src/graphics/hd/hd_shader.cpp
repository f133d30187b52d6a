/*
 * Hands out the filter's embedded shader stages as GLSL text or SPIR-V words: one vertex stage
 * shared by both modes and a fragment stage for each.
 */
#include "graphics/hd/hd_shader.hpp"

#include "graphics/shaders/hd_omni_frag.hpp"
#include "graphics/shaders/hd_vert.hpp"
#include "graphics/shaders/hd_xbr_frag.hpp"

namespace kemu::graphics::hd {

// The sources live in shaders/hd.vert and shaders/hd_*.frag.glsl (the prelude shared by both filters first).

std::string hd_vertex_source() { return shaders::hd_vert_glsl; }

std::string hd_fragment_source(HdMode mode) {
    switch (mode) {
        case HdMode::Xbr: return shaders::hd_xbr_frag_glsl;
        case HdMode::Omni: return shaders::hd_omni_frag_glsl;
        case HdMode::Off: break;
    }
    // Reached by Off and by values outside the enum.
    return {};
}

// A view, not a copy: the words stay in the shader header's own data.
std::span<const std::uint32_t> hd_vertex_spirv() { return shaders::hd_vert_spirv; }

std::span<const std::uint32_t> hd_fragment_spirv(HdMode mode) {
    switch (mode) {
        case HdMode::Xbr: return shaders::hd_xbr_frag_spirv;
        case HdMode::Omni: return shaders::hd_omni_frag_spirv;
        case HdMode::Off: break;
    }
    return {};
}

}  // namespace kemu::graphics::hd
