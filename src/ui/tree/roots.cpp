#include <algorithm>
#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>

#include "base/numeric.hpp"
#include "fmt/format.h"
#include "graphics/renderer.hpp"
#include "ui/bind.hpp"
#include "ui/tree/held.hpp"
#include "ui/scale.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/tooltip.hpp"

namespace kemu::ui::tree {

namespace {

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Offsets of movable roots not placed at a fixed rectangle are remembered by key.
bool remembers_offset(const RootEntry& e) {
    return !e.anchor && e.kind.movable() && e.placement.tag != layout::RootPlacement::Tag::At;
}

constexpr auto HOVER_TOOLTIP_DELAY = std::chrono::milliseconds(400);
constexpr std::size_t DIM_TOKEN = 10;

// The tooltip of the topmost node under the point inside `id`'s subtree, deepest first. Nodes that are no
// pointer target (a label cut short inside a panel) offer their tooltips through the target that holds them.
std::optional<std::pair<std::string, const Node*>> tooltip_within(const Ui& ui, NodeId id, float x, float y,
                                                                  const layout::MeasureCx& mcx) {
    if (!ui.is_live(id)) return std::nullopt;
    const Node& n = ui.node(id);
    const bool in = x >= n.rect.x && y >= n.rect.y && x < n.rect.x + n.rect.w && y < n.rect.y + n.rect.h;
    if (!in) return std::nullopt;
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) {
        if (ui.node(*it).hit_kind() != input::Transparent) continue;
        if (auto t = tooltip_within(ui, *it, x, y, mcx)) return t;
    }
    if (n.tooltip) return std::pair{n.tooltip->resolve().str(), &n};
    if (auto t = n.widget->tooltip(n.rect, mcx)) return std::pair{std::move(*t), &n};
    return std::nullopt;
}

// After a layout the hovered node stays hovered only while it is still what the pointer is over. A window
// that moved, closed over or rebuilt under a still pointer leaves another node there: the old node's tooltip
// must not stand over it, and the new one waits its own delay. A press or a drag keeps the hover as it is.
void follow_hover(Ui& ui) {
    input::InputState& in = ui.input_state;
    if (!in.hovered || in.pressed_button || in.drag) return;
    const input::Target t = ui.target(input::BandRange::all());
    const std::optional<NodeId> over = t.kind == input::Target::Kind::Node ? std::optional(t.node) : std::nullopt;
    if (over == in.hovered) return;
    in.hovered = over;
    in.hover_since = over ? ui.now : std::nullopt;
    in.hover_at = in.pointer_px;
}

}  // namespace

std::optional<std::size_t> Ui::root_index(std::string_view key) const {
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        if (m_roots[i].key == key) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> Ui::root_index_of_node(NodeId root_node) const {
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        if (m_roots[i].node == root_node) return i;
    }
    return std::nullopt;
}

const RootEntry* Ui::root(std::string_view key) const {
    auto i = root_index(key);
    return i ? &m_roots[*i] : nullptr;
}

bool Ui::is_open(std::string_view key) const { return root_index(key).has_value(); }

NodeId Ui::open(RootSpec spec) { return open_root(std::move(spec), std::nullopt); }

NodeId Ui::open_popup(RootSpec spec, NodeId anchor) { return open_root(std::move(spec), anchor); }

NodeId Ui::open_root(RootSpec spec, std::optional<NodeId> anchor) {
    // 1. A root is named by a fixed name, below its owner when it has one.
    const auto& key_segment = spec.element.common.key;
    if (!key_segment || !std::holds_alternative<Segment::Name>(key_segment->value)) {
        fail(fmt::format("a root needs a fixed name, got {}", id::debug_string(key_segment)));
    }
    const std::string_view name = key_segment->text();
    const WidgetPath root_path = WidgetPath::root(name, spec.owner);
    const std::string key = root_path.text();
    const WidgetPath base(spec.owner ? std::string(*spec.owner) : std::string());
    // 2. Replacing an open root: keep its place, its inert flag, and the popups anchored inside it.
    std::size_t insert_at = m_roots.size();
    bool inert = false;
    bool takes_presses = false;
    std::vector<std::pair<std::string, WidgetPath>> kept_anchors;
    ShownNodes shown;
    const bool was_open = root_index(key).has_value();
    if (auto i = root_index(key)) {
        gather_shown(*this, m_roots[*i].node, place_of(*this, m_roots[*i].node), shown);
        const std::string prefix = key + "/";
        insert_at = 0;
        std::vector<NodeId> replaced;
        for (std::size_t j = 0; j < m_roots.size(); ++j) {
            const bool owned = starts_with(m_roots[j].key, prefix);
            if (j < *i && !owned) ++insert_at;
            if (j == *i || owned) replaced.push_back(m_roots[j].node);
        }
        for (const RootEntry& r : m_roots) {
            if (!r.anchor || !is_live(*r.anchor)) continue;
            if (std::find(replaced.begin(), replaced.end(), top_of(*r.anchor)) != replaced.end()) {
                kept_anchors.emplace_back(r.key, node(*r.anchor).path);
            }
        }
        inert = m_roots[*i].inert;
        takes_presses = m_roots[*i].takes_presses && spec.spends;
    }
    const std::vector<HeldNode> held = held_nodes(*this);
    close_root(key, false);
    insert_at = std::min(insert_at, m_roots.size());
    // 3. Mount and insert; what input held in the old tree follows to the same places in the new one.
    const NodeId root_node = mount(std::move(spec.element), std::nullopt, base);
    follow_held_nodes(*this, held);
    follow_shown(*this, root_node, place_of(*this, root_node), shown);
    for (auto& [place, seen] : shown) m_replaced_shown.insert_or_assign(place, std::move(seen));
    RootEntry entry{
        .key = key,
        .backdrop = std::move(spec.backdrop),
        .kind = std::move(spec.kind),
        .on_close = std::move(spec.on_close),
        .node = root_node,
        .offset = {0, 0},
        .enter_target = spec.enter_target,
        .anchor = anchor,
        .placement = spec.placement,
        .modal = spec.modal,
        .host_painted = spec.host_painted,
        .inert = inert,
        .spends = spec.spends,
        .takes_presses = takes_presses,
        .position = spec.position,
        .overhangs = spec.overhangs,
        .change = bind::REBUILT,
    };
    if (remembers_offset(entry)) {
        if (auto it = m_positions.find(key); it != m_positions.end()) entry.offset = it->second;
    }
    m_roots.insert(m_roots.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(entry));
    // 4. Popups follow the node with the same path in the new tree, or close.
    for (const auto& [popup_key, path] : kept_anchors) {
        auto target = find(path.text());
        auto popup = root_index(popup_key);
        if (!popup) continue;
        if (target) m_roots[*popup].anchor = *target;
        else close(popup_key);
    }
    if (!was_open && !anchor) spdlog::info("kemu-ui: root opened root={}", key);
    return root_node;
}

bool Ui::close(std::string_view key) { return close_root(key, true); }

bool Ui::close_root(std::string_view key_view, bool shields) {
    // A copy: the caller's view may point into a root entry that closing the owned roots moves.
    const std::string key(key_view);
    const std::string prefix = key + "/";
    std::vector<std::string> owned;
    for (const RootEntry& r : m_roots) {
        if (starts_with(r.key, prefix)) owned.push_back(r.key);
    }
    for (const std::string& k : owned) close_root(k, shields);
    auto i = root_index(key);
    if (!i) return false;
    if (shields) remember_closed(*i);
    RootEntry entry = std::move(m_roots[*i]);
    m_roots.erase(m_roots.begin() + static_cast<std::ptrdiff_t>(*i));
    if (remembers_offset(entry)) m_positions.insert_or_assign(entry.key, entry.offset);
    unmount(entry.node);
    return true;
}

void Ui::close_popups(std::optional<NodeId> except) {
    std::vector<std::pair<std::string, NodeId>> popups;
    for (const RootEntry& r : m_roots) {
        if (r.anchor && (!except || r.node != *except)) popups.emplace_back(r.key, *r.anchor);
    }
    for (const auto& [key, anchor] : popups) {
        close(key);
        if (Node* n = find_node(anchor)) n->widget->popup_closed();
    }
}

void Ui::raise(std::string_view key) {
    auto i = root_index(key);
    if (!i) return;
    RootEntry entry = std::move(m_roots[*i]);
    m_roots.erase(m_roots.begin() + static_cast<std::ptrdiff_t>(*i));
    m_roots.push_back(std::move(entry));
}

void Ui::set_inert(std::string_view key, bool inert) {
    if (auto i = root_index(key)) m_roots[*i].inert = inert;
}

void Ui::set_offset(std::string_view key, std::pair<float, float> offset) {
    auto i = root_index(key);
    if (!i) return;
    m_roots[*i].offset = offset;
    m_roots[*i].change = std::max(m_roots[*i].change, bind::RELAYOUT);
}

std::uint8_t Ui::frame(AppRef app, Instant at) {
    now = at;
    std::uint8_t result = 0;
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        const std::uint8_t c = bind_subtree(m_roots[i].node, app);
        m_roots[i].change = std::max(m_roots[i].change, c);
        result = std::max(result, c);
        // Said once per opening, for whoever drives the program from outside and must wait for it.
        RootEntry& r = m_roots[i];
        if (r.spends && !r.takes_presses && accepts_press(r.node, at)) {
            r.takes_presses = true;
            spdlog::info("kemu-ui: root takes presses root={}", r.key);
        }
    }
    const float z = scale::text_zoom();
    const bool zoom_changed = z != last_zoom || std::isnan(z) || std::isnan(last_zoom);
    last_zoom = z;
    const bool all = zoom_changed || relayout;
    relayout = false;
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        if (all || m_roots[i].change >= bind::RELAYOUT) layout_one(i);
    }
    follow_hover(*this);
    return result;
}

void Ui::frame_root(std::string_view key, AppRef app, Instant at) {
    now = at;
    auto i = root_index(key);
    if (!i) return;
    bind_subtree(m_roots[*i].node, app);
    if (auto j = root_index(key)) layout_one(*j);
}

std::vector<std::pair<std::string, graphics::Layer>> Ui::bands() const {
    std::vector<band::RootBand> in;
    in.reserve(m_roots.size());
    for (const RootEntry& r : m_roots) in.push_back({r.key, r.kind});
    std::size_t stacked = 0;
    auto layers = band::allocate(in, &stacked);
    // Said once when the roots start to share the top band, not on every allocation while they do.
    const bool crowded = stacked > band::STACKED_BANDS;
    if (crowded && !m_crowded) {
        spdlog::warn("kemu-ui: {} stacked roots open; past {} they share the top band", stacked, band::STACKED_BANDS);
    }
    m_crowded = crowded;
    std::vector<std::pair<std::string, graphics::Layer>> out;
    out.reserve(layers.size());
    for (const auto& [k, l] : layers) out.emplace_back(std::string(k), l);
    return out;
}

// ---- Painting ----

paint::PaintCx Ui::paint_cx(paint::Canvas& canvas, paint::SpritePainter& sprites) const {
    return paint::PaintCx(canvas, sprites, theme, metrics, scale);
}

void Ui::paint(graphics::Renderer& renderer, paint::SpritePainter& sprites) {
    paint::RendererCanvas canvas(renderer);
    paint(canvas, sprites);
}

void Ui::paint_entry(const RootEntry& entry, paint::PaintCx& cx) {
    if (entry.backdrop) paint_dim(*entry.backdrop, cx);
    paint_node(entry.node, cx);
}

void Ui::paint(paint::Canvas& canvas, paint::SpritePainter& sprites) {
    const auto layers = bands();
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        if (m_roots[i].host_painted) continue;
        canvas.set_layer(layers[i].second);
        paint::PaintCx cx = paint_cx(canvas, sprites);
        paint_entry(m_roots[i], cx);
    }
    paint_tooltip(canvas, sprites);
}

bool Ui::paint_root(std::string_view key, paint::Canvas& canvas, paint::SpritePainter& sprites) {
    auto i = root_index(key);
    if (!i) return false;
    canvas.set_layer(bands()[*i].second);
    paint::PaintCx cx = paint_cx(canvas, sprites);
    paint_entry(m_roots[*i], cx);
    return true;
}

bool Ui::paint_root_in(std::string_view key, graphics::Layer layer, float fade, paint::Canvas& canvas,
                       paint::SpritePainter& sprites) {
    auto i = root_index(key);
    if (!i) return false;
    const graphics::Layer previous = canvas.layer();
    canvas.set_layer(layer);
    paint::PaintCx cx = paint_cx(canvas, sprites);
    cx.set_fade(fade);
    paint_entry(m_roots[*i], cx);
    canvas.set_layer(previous);
    return true;
}

void Ui::paint_node(NodeId id, paint::PaintCx& cx) {
    Node* n = find_node(id);
    if (!n) return;
    const input::InputState& in = input_state;
    const paint::Interaction saved = cx.interaction;
    paint::Interaction own;
    if (n->forced) {
        own = *n->forced;
    } else {
        const bool hovered = in.hovered == id;
        own = {hovered, hovered && in.pressed_button && in.pressed == id, in.focus == id};
    }
    cx.interaction = own;
    note_painted(*n, id);
    const Rect r = n->rect;
    n->widget->paint(cx, r);
    const std::optional<tokens::Srgb8> saved_ink = cx.ink;
    if (auto ink = n->widget->ink(theme)) cx.ink = ink;
    const bool clip = n->clip;
    if (clip) cx.canvas.push_clip(layout::physical(r, scale));
    // Painting cannot change the tree (widgets only see the paint context), so the list is read in place.
    for (NodeId c : n->children) paint_node(c, cx);
    if (clip) cx.canvas.pop_clip();
    cx.ink = saved_ink;
    cx.interaction = own;
    if (Node* again = find_node(id)) again->widget->paint_over(cx, r);
    cx.interaction = saved;
}

void Ui::note_painted(Node& n, NodeId id) {
    // Until the host reports presented frames, nodes count as shown from their mounting; the first presented
    // frame puts every node it painted on its own time.
    if (n.awaiting_present || (n.shown && m_presents)) return;
    n.awaiting_present = true;
    m_awaiting_present.push_back(id);
}

void Ui::presented(Instant at) {
    const bool first = !m_presents;
    m_presents = true;
    m_last_present = at;
    for (NodeId id : m_awaiting_present) {
        Node* n = find_node(id);
        if (!n) continue;
        n->awaiting_present = false;
        if (!first && n->shown) continue;
        n->shown = at;
        // Said once per opening, for whoever drives the program from outside: from now on it can be clicked.
        if (!n->parent) {
            if (auto i = root_index_of_node(id)) spdlog::info("kemu-ui: root on screen root={}", m_roots[*i].key);
        }
    }
    m_awaiting_present.clear();
    // Every window built again before this frame was bound and painted into it.
    m_replaced_shown.clear();
    // A window closed since the last presented frame is gone from the screen with this one. The rest are let
    // go once no press read late could still fall within their time.
    for (ClosedWindow& c : m_closed) {
        if (!c.gone) c.gone = at;
    }
    std::erase_if(m_closed, [&](const ClosedWindow& c) { return at - *c.gone > 10 * DOUBLE_CLICK_TIME; });
    // Whoever drives the program from outside learns that what was built before this line is on screen now and
    // takes presses made from here on. Said only for frames that carried something newly built.
    if (std::exchange(m_mounted_since_present, false)) spdlog::info("kemu-ui: frame presented");
}

bool Ui::accepts_press(NodeId id, Instant at) const {
    const Node* n = find_node(id);
    if (!n || !n->shown) return false;
    const auto i = root_index_of_node(top_of(id));
    const bool spends = i && m_roots[*i].spends;
    return spends ? at - *n->shown >= SPEND_DELAY : at >= *n->shown;
}

void Ui::paint_dim(const Backdrop& backdrop, paint::PaintCx& cx) {
    const tokens::Srgb8 dim = theme[DIM_TOKEN];
    const float a = 255.0f * (1.0f - std::pow(1.0f - static_cast<float>(dim.a) / 255.0f, 2.2f));
    const tokens::Srgb8 colour{dim.r, dim.g, dim.b, base::saturating_cast<std::uint8_t>(std::round(a))};
    Rect area;
    if (!backdrop.root) {
        const float s = scale > 0 ? scale : 1;
        area = {viewport.x / s, viewport.y / s, viewport.w / s, viewport.h / s};
    } else {
        const RootEntry* r = root(*backdrop.root);
        if (!r) return;
        const Rect nr = node(r->node).rect;
        area = {nr.x + 2, nr.y + 2, nr.w - 4, nr.h - 4};
    }
    cx.fill(area, colour);
}

void Ui::paint_tooltip(paint::Canvas& canvas, paint::SpritePainter& sprites) {
    const input::InputState& in = input_state;
    std::string title;
    std::optional<std::string> body;
    std::pair<float, float> at;
    bool lead = false;
    bool shown = false;
    const Node* hovered = in.hovered ? find_node(*in.hovered) : nullptr;
    // A node whose popup is open shows that popup, not its tooltip: the tooltip would stand over the menu it
    // opened.
    const auto anchors_popup = [&](const RootEntry& r) { return r.anchor == in.hovered; };
    if (hovered && std::ranges::any_of(m_roots, anchors_popup)) hovered = nullptr;
    // A node's tooltip stands only over its own root: a window opened over a resting pointer, or a panel raised
    // there, covers the node the pointer last moved onto, and its tooltip goes with it.
    if (hovered && covered_at(*in.hovered, in.pointer.first, in.pointer.second)) hovered = nullptr;
    if (now && in.hover_since && *now >= *in.hover_since && *now - *in.hover_since >= HOVER_TOOLTIP_DELAY &&
        hovered) {
        if (hovered->tooltip) {
            title = hovered->tooltip->resolve().str();
            shown = true;
        } else if (auto t = hovered->widget->tooltip(hovered->rect, measure_cx())) {
            title = std::move(*t);
            shown = true;
        } else if (auto inner = tooltip_within(*this, *in.hovered, in.pointer.first, in.pointer.second,
                                               measure_cx())) {
            title = std::move(inner->first);
            hovered = inner->second;
            shown = true;
        }
        if (shown) {
            if (hovered->tooltip_body) body = hovered->tooltip_body->resolve().str();
            at = {in.pointer.first + 12, in.pointer.second + 16};
        }
    }
    const float s = scale > 0 ? scale : 1;
    if (!shown && host_tooltip) {
        title = *host_tooltip;
        at = {host_tooltip_at.first / s + 14, host_tooltip_at.second / s + 18};
        lead = host_tooltip_lead;
        shown = true;
    }
    if (!shown) return;
    const auto [w, h] = widgets::tooltip::tooltip_size(metrics, title, body);
    const Rect V{viewport.x / s, viewport.y / s, viewport.w / s, viewport.h / s};
    const float x = std::fmax(std::fmin(at.first, V.x + V.w - w), V.x);
    const float y = std::fmax(std::fmin(at.second, V.y + V.h - h), V.y);
    canvas.set_layer(graphics::Layer::overlay());
    paint::PaintCx cx = paint_cx(canvas, sprites);
    widgets::tooltip::paint_tooltip_lead(cx, {x, y, w, h}, title, body, lead);
}

}  // namespace kemu::ui::tree
