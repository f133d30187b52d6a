#pragma once
// What input holds on to while part of the tree is mounted again: the pressed node, the hovered and focused
// ones, a popup's opener, a carried drag's source and target. Each is remembered by path and widget kind and
// follows to the node mounted in its place, so a press and its release on either side of a rebuild still make
// a click, and hover and focus stay where the pointer and the keys were. Interface thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/tree/tree.hpp"

namespace kemu::ui::tree {

struct HeldNode {
    NodeId* id;  // into the tree's input state
    WidgetPath path;
    std::string kind;
};

// The keyed nodes input holds now; only a keyed node has a path that a new tree can give again.
std::vector<HeldNode> held_nodes(Ui& ui);
// Points each held id whose node was unmounted at the node now mounted with its path and kind, if there is one;
// the others stay as they were.
void follow_held_nodes(Ui& ui, const std::vector<HeldNode>& held);

// When the player first saw each node of the subtrees, by its place, with the node's kind. A node mounted in
// the place of one already seen (a window, a list or what a switch shows built again) has been seen as long as
// that one: rebuilding a window never makes its buttons new to the player, keyed or not. A keyed node's place is
// its path; an unkeyed one's is its parent's place and its index among the parent's children, so that a tree
// built again in the same shape finds each of its nodes where it stood.
using ShownNodes = std::unordered_map<std::string, std::pair<std::string, Instant>>;
// The place of a mounted node.
std::string place_of(const Ui& ui, NodeId id);
// The place of the child at `index` of the node at `parent`.
std::string child_place(const Node& child, std::string_view parent, std::size_t index);
// Gathers the subtree whose root stands at `place`.
void gather_shown(const Ui& ui, NodeId subtree, const std::string& place, ShownNodes& out);
// Gives each node of the subtree at `place` the earlier shown time of the gathered node of its place and kind.
void follow_shown(Ui& ui, NodeId subtree, const std::string& place, const ShownNodes& shown);

}  // namespace kemu::ui::tree
