#pragma once
// What a pipeline needs to know of a SPIR-V stage made by our shader build: the push-constant block that the
// plain uniforms became (each member's name, offset and size) and the descriptor bindings (the texture and the
// uniform blocks, by name). Read from the module's own names and decorations.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace kemu::graphics::gpu::vulkan {

struct PushMember {
    std::string name;
    std::uint32_t offset = 0;
    std::uint32_t size = 4;
};

enum class ResourceKind : std::uint8_t { Texture, UniformBlock };

struct Resource {
    // The sampler variable's name, or the uniform block's name (as GL's glGetUniformBlockIndex takes it).
    std::string name;
    ResourceKind kind = ResourceKind::Texture;
    std::uint32_t set = 0;
    std::uint32_t binding = 0;
};

struct StageInterface {
    std::vector<PushMember> push;
    std::vector<Resource> resources;
};

// The error names what in the words is not SPIR-V or not understood.
std::expected<StageInterface, std::string> reflect(std::span<const std::uint32_t> words);

}  // namespace kemu::graphics::gpu::vulkan
