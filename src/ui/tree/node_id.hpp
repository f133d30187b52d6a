#pragma once
// The address of a mounted node: its arena slot and the slot's generation when the node was mounted.

#include <compare>
#include <cstdint>

namespace kemu::ui::tree {

// Live while its slot holds a node of the same generation; after the slot is reused the id matches nothing.
struct NodeId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const NodeId&) const = default;
};

}  // namespace kemu::ui::tree
