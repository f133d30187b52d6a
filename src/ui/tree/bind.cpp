#include <algorithm>
#include <string>
#include <unordered_map>

#include "fmt/format.h"
#include "ui/bind.hpp"
#include "ui/tree/held.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::ui::tree {

std::uint8_t Ui::bind_subtree(NodeId id, AppRef app) {
    Node* n = find_node(id);
    if (!n) return bind::UNCHANGED;
    std::uint8_t change = n->widget->bind(app);
    if (n->widget->structural()) {
        std::vector<Segment> current;
        for (NodeId c : n->children) {
            if (const Node& child = node(c); child.key) current.push_back(*child.key);
        }
        if (auto next = n->widget->structure(app, current)) {
            reconcile(id, std::move(*next));
            change = bind::REBUILT;
        }
    }
    // Copied: binding a child may restructure it, and the arena may grow meanwhile.
    const std::vector<NodeId> children = node(id).children;
    for (NodeId c : children) change = std::max(change, bind_subtree(c, app));
    return change;
}

void Ui::reconcile(NodeId id, std::vector<Child> next) {
    const std::vector<HeldNode> held = held_nodes(*this);
    ShownNodes shown;  // what the player saw of the children that go, for those mounted in their places
    const std::string place = place_of(*this, id);
    // 1. Take the old children out and split them into keyed and unkeyed.
    std::vector<NodeId> old = std::move(node_mut(id).children);
    node_mut(id).children.clear();
    std::unordered_map<Segment, NodeId> keyed;
    std::vector<NodeId> unkeyed;
    std::unordered_map<std::uint32_t, std::string> old_places;  // by arena slot
    for (std::size_t i = 0; i < old.size(); ++i) {
        const NodeId c = old[i];
        const Node& child = node(c);
        old_places.emplace(c.index, child_place(child, place, i));
        // Of two siblings with one key, the later one is treated as unkeyed: it is unmounted.
        if (!child.key || !keyed.emplace(*child.key, c).second) unkeyed.push_back(c);
    }
    // 2. Unmount the keyed children the new list does not keep, then every unkeyed one.
    std::vector<const Segment*> kept;
    for (const Child& c : next) {
        if (auto* keep = std::get_if<Child::Keep>(&c.value)) kept.push_back(&keep->key);
    }
    for (auto it = keyed.begin(); it != keyed.end();) {
        const bool keep = std::any_of(kept.begin(), kept.end(), [&](const Segment* k) { return *k == it->first; });
        if (keep) {
            ++it;
        } else {
            gather_shown(*this, it->second, old_places.at(it->second.index), shown);
            unmount(it->second);
            it = keyed.erase(it);
        }
    }
    for (NodeId c : unkeyed) {
        gather_shown(*this, c, old_places.at(c.index), shown);
        unmount(c);
    }
    // 3. New children are named under the nearest keyed node.
    WidgetPath base;
    for (const Node* n = &node(id);;) {
        if (n->key) {
            base = n->path;
            break;
        }
        if (!n->parent) break;
        n = &node(*n->parent);
    }
    std::vector<NodeId> children;
    children.reserve(next.size());
    for (Child& c : next) {
        if (auto* keep = std::get_if<Child::Keep>(&c.value)) {
            auto it = keyed.find(keep->key);
            if (it == keyed.end()) fail(fmt::format("{}: no child {} to keep", base.text(), keep->key.text()));
            children.push_back(it->second);
        } else {
            children.push_back(mount(std::move(*std::get<std::unique_ptr<Element>>(c.value)), id, base));
            const std::string at = child_place(node(children.back()), place, children.size() - 1);
            follow_shown(*this, children.back(), at, shown);
            follow_shown(*this, children.back(), at, m_replaced_shown);
        }
    }
    node_mut(id).children = std::move(children);
    follow_held_nodes(*this, held);
}

}  // namespace kemu::ui::tree
