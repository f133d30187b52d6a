/*
 * Keeps the widget nodes in an arena of reusable slots. Mounting turns an element tree into nodes,
 * parent before children, and unmounting frees them in the same order. A node id pairs a slot
 * index with that slot's generation, so an id held past its node's removal finds nothing. Keyed
 * nodes are also indexed by path, which the rectangle lookups go through, and the tick walks the
 * live nodes from the open roots.
 */
#include "ui/tree/tree.hpp"

#include <cstdio>
#include <cstdlib>

#include "ui/scale.hpp"

namespace kemu::ui::tree {

void fail(std::string_view what) {
    // The explicit length matters because a string_view need not end in a null byte.
    std::fprintf(stderr, "kemu-ui: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

std::optional<std::vector<Child>> Widget::structure(AppRef, const std::vector<Segment>&) { return std::nullopt; }
std::optional<RootSpec> Widget::popup(AppRef, const Rect&) { return std::nullopt; }

Ui::Ui(const tokens::Theme& theme, text::TextMetrics metrics)
    : metrics(std::move(metrics)), theme(theme), last_zoom(scale::text_zoom()) {}

Ui::~Ui() = default;

NodeId Ui::mount(Element element, std::optional<NodeId> parent, const WidgetPath& base) {
    id::NodePaths names = id::name_node(base, element.common.key, m_unkeyed);
    std::uint32_t index;
    // A reused slot keeps the generation that unmount raised: if the node {3, 0} is unmounted, the
    // next mount to take slot 3 returns {3, 1}, and {3, 0} stays stale.
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_nodes.size());
        m_nodes.emplace_back();
        m_generations.push_back(0);
    }
    const NodeId id{index, m_generations[index]};
    Common& c = element.common;
    m_nodes[index].node = Node{
        .path = names.path,
        .children = {},
        .key = c.key,
        .tooltip = std::move(c.tooltip),
        .tooltip_body = std::move(c.tooltip_body),
        .layout = c.layout,
        .dnd = std::move(c.dnd),
        .drags_root = c.drags_root,
        .widget = std::move(element.widget),
        .size = {0, 0},
        .rect = {},
        .parent = parent,
        .generation = id.generation,
        .clip = c.clip,
        .forced = c.forced,
        .hittable = c.hittable,
        // A tree that is never drawn shows what it mounts at once.
        .shown = m_presents ? std::nullopt : std::optional<Instant>(now.value_or(Instant{})),
    };
    // When two keyed nodes share a path, the one mounted last owns the entry.
    if (c.key) m_paths.insert_or_assign(names.path, id);
    m_mounted_since_present = true;
    std::vector<NodeId> children;
    children.reserve(c.children.size());
    for (Element& e : c.children) children.push_back(mount(std::move(e), id, names.children_base));
    // The arena may have grown while mounting the children.
    m_nodes[index].node->children = std::move(children);
    return id;
}

void Ui::unmount(NodeId id) {
    // A stale id must never take down the node that reuses its slot.
    if (!is_live(id)) return;
    // Moving the node out keeps its child list and widget alive until the whole subtree is gone,
    // although the slot is already free.
    Node node = std::move(*m_nodes[id.index].node);
    m_nodes[id.index].node.reset();
    ++m_generations[id.index];
    m_free.push_back(id.index);
    if (node.key) {
        // The entry may belong to a newer node mounted under the same path, so it is erased only
        // if it still holds this id.
        auto it = m_paths.find(node.path);
        if (it != m_paths.end() && it->second == id) m_paths.erase(it);
    }
    for (NodeId child : node.children) unmount(child);
}

Node& Ui::node_mut(NodeId id) {
    Node* n = find_node(id);
    if (!n) fail("a live node");
    return *n;
}

// Climbs the parent links to the node without a parent; a stale id comes back unchanged.
NodeId Ui::top_of(NodeId id) const {
    const Node* n = find_node(id);
    while (n && n->parent) {
        id = *n->parent;
        n = find_node(id);
    }
    return id;
}

std::optional<NodeId> Ui::find(std::string_view path) const {
    auto it = m_paths.find(WidgetPath(std::string(path)));
    if (it == m_paths.end()) return std::nullopt;
    return it->second;
}

std::optional<Rect> Ui::logical_rect(std::string_view path) const {
    auto id = find(path);
    if (!id) return std::nullopt;
    return node(*id).rect;
}

std::optional<Rect> Ui::rect(std::string_view path) const {
    auto r = logical_rect(path);
    if (!r) return std::nullopt;
    return layout::physical(*r, scale);
}

std::vector<Msg> Ui::tick(Instant at) {
    std::vector<Msg> out;
    std::vector<NodeId> stack;
    std::vector<NodeId> roots;
    // The ids are copied first, so the walk does not iterate m_roots while widget callbacks run.
    for (const RootEntry& r : m_roots) roots.push_back(r.node);
    for (NodeId root : roots) {
        stack.push_back(root);
        while (!stack.empty()) {
            const NodeId id = stack.back();
            stack.pop_back();
            Node* n = find_node(id);
            if (!n) continue;
            if (auto msg = n->widget->tick(at)) out.push_back(std::move(*msg));
            n = find_node(id);  // a tick may not unmount, but the arena may not be trusted across a callback
            if (!n) continue;
            // Pushed in reverse because the stack pops the last first: for children a, b it pushes
            // b then a, so a's whole subtree ticks before b.
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(*it);
        }
    }
    return out;
}

}  // namespace kemu::ui::tree
