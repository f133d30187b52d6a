/*
 * Walks a SPIR-V module's words and pulls out the push-constant members and the bound textures and
 * uniform blocks. The work is in two steps: one pass files names, decorations, types and variables
 * in maps keyed by result id, then each variable is resolved through its pointer type to what it
 * points at. The second step has to wait for the whole pass, since it joins facts from different
 * instructions. Nothing is kept between calls.
 */
#include "graphics/gpu/vulkan/spirv.hpp"

#include <algorithm>
#include <map>
#include <optional>

namespace kemu::graphics::gpu::vulkan {

namespace {

constexpr std::uint32_t magic = 0x07230203;
// Instructions start after these words, so the walk begins at this index.
constexpr std::uint32_t header_words = 5;

enum Op : std::uint32_t {
    OpName = 5,
    OpMemberName = 6,
    OpTypeBool = 20,
    OpTypeInt = 21,
    OpTypeFloat = 22,
    OpTypeVector = 23,
    OpTypeImage = 25,
    OpTypeSampledImage = 27,
    OpTypeStruct = 30,
    OpTypePointer = 32,
    OpVariable = 59,
    OpDecorate = 71,
    OpMemberDecorate = 72,
};

enum Decoration : std::uint32_t { Binding = 33, DescriptorSet = 34, Offset = 35 };
enum StorageClass : std::uint32_t { UniformConstant = 0, Uniform = 2, PushConstant = 9 };

// A literal string starting at words[0], nul-terminated and padded to whole words.
std::string literal(std::span<const std::uint32_t> words) {
    std::string s;
    for (std::uint32_t w : words) {
        // Characters are packed low byte first: 0x6E69616D gives 6D, 61, 69, 6E, which is "main".
        for (int i = 0; i < 4; ++i) {
            const char c = static_cast<char>((w >> (8 * i)) & 0xFF);
            if (c == '\0') return s;
            s.push_back(c);
        }
    }
    // Reached when the words run out before a nul; what was gathered is returned.
    return s;
}

}  // namespace

std::expected<StageInterface, std::string> reflect(std::span<const std::uint32_t> words) {
    // The size is tested first, so words[0] is not read from an empty span.
    if (words.size() < header_words || words[0] != magic) return std::unexpected(std::string("not SPIR-V"));

    std::map<std::uint32_t, std::string> names;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> member_names;
    // Keyed like the member names, by struct id and member index.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> member_offsets;
    std::map<std::uint32_t, std::uint32_t> bindings;
    std::map<std::uint32_t, std::uint32_t> sets;
    std::map<std::uint32_t, std::uint32_t> sizes;  // scalar and vector types, in bytes
    std::map<std::uint32_t, std::vector<std::uint32_t>> structs;
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> pointers;  // id -> (storage, pointee)
    struct Variable {
        std::uint32_t id;
        std::uint32_t pointer;
        std::uint32_t storage;
    };
    std::vector<Variable> variables;

    // 1. One pass over the instructions, keeping what the interface is made of.
    for (std::size_t at = header_words; at < words.size();) {
        // The first word holds the length in its high half and the opcode in its low half:
        // 0x00040017 is four words of opcode 23, OpTypeVector, so three operands follow.
        const std::uint32_t count = words[at] >> 16;
        const std::uint32_t op = words[at] & 0xFFFF;
        // A zero count would keep the loop on the same word for ever, and one past the end would
        // make the subspan out of range. The subtraction cannot wrap, because at is below the size
        // here.
        if (count == 0 || count > words.size() - at) return std::unexpected(std::string("truncated instruction"));
        const std::span<const std::uint32_t> in = words.subspan(at + 1, count - 1);
        at += count;
        switch (op) {
            case OpName:
                if (in.size() >= 2) names[in[0]] = literal(in.subspan(1));
                break;
            case OpMemberName:
                if (in.size() >= 3) member_names[{in[0], in[1]}] = literal(in.subspan(2));
                break;
            case OpTypeBool:
                if (!in.empty()) sizes[in[0]] = 4;
                break;
            case OpTypeInt:
            case OpTypeFloat:
                // The operand is a width in bits: 32 becomes 4 bytes.
                if (in.size() >= 2) sizes[in[0]] = in[1] / 8;
                break;
            case OpTypeVector:
                // SPIR-V declares a component type before the vector using it, so one pass is
                // enough. Three 4-byte components give 12.
                if (in.size() >= 3 && sizes.contains(in[1])) sizes[in[0]] = sizes[in[1]] * in[2];
                break;
            case OpTypeStruct:
                // Member type ids stay in declaration order, so the position here is the member
                // index that names and offsets are keyed by.
                if (!in.empty()) structs[in[0]] = std::vector<std::uint32_t>(in.begin() + 1, in.end());
                break;
            case OpTypePointer:
                if (in.size() >= 3) pointers[in[0]] = {in[1], in[2]};
                break;
            case OpVariable:
                // The instruction gives the pointer type before the variable's own id; the struct
                // wants the id first.
                if (in.size() >= 3) variables.push_back({in[1], in[0], in[2]});
                break;
            case OpDecorate:
                if (in.size() >= 3 && in[1] == Binding) bindings[in[0]] = in[2];
                if (in.size() >= 3 && in[1] == DescriptorSet) sets[in[0]] = in[2];
                break;
            case OpMemberDecorate:
                if (in.size() >= 4 && in[2] == Offset) member_offsets[{in[0], in[1]}] = in[3];
                break;
            default: break;
        }
    }

    // 2. The variables that make the interface: the push-constant block and the bound resources.
    StageInterface out;
    for (const Variable& v : variables) {
        const auto pointer = pointers.find(v.pointer);
        if (pointer == pointers.end()) continue;
        const std::uint32_t pointee = pointer->second.second;
        if (v.storage == PushConstant) {
            const auto block = structs.find(pointee);
            if (block == structs.end()) continue;
            for (std::uint32_t m = 0; m < block->second.size(); ++m) {
                const auto size = sizes.find(block->second[m]);
                // A member with no recorded name or offset gets an empty name or 0, as the map
                // lookup creates the entry.
                out.push.push_back({member_names[{pointee, m}], member_offsets[{pointee, m}],
                                    size == sizes.end() ? 16 : size->second});
            }
        } else if (v.storage == UniformConstant || v.storage == Uniform) {
            // Without a binding the variable is left out, while a missing set number reads as 0.
            if (!bindings.contains(v.id)) continue;
            const bool block = v.storage == Uniform;
            // A block is named by its struct type, a texture by the variable itself.
            out.resources.push_back({block ? names[pointee] : names[v.id],
                                     block ? ResourceKind::UniformBlock : ResourceKind::Texture, sets[v.id],
                                     bindings[v.id]});
        }
    }
    return out;
}

}  // namespace kemu::graphics::gpu::vulkan
