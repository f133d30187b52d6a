#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "ui/band.hpp"
#include "ui/tree/held.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::ui::tree {

using input::Outcome;
using input::Target;
using input::WidgetEvent;

namespace {

constexpr float HOVER_STILL_PX = 2.0f;

bool inside(const Rect& r, float x, float y) {
    // A NaN coordinate is outside.
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// A time of the tree's clock in the log: milliseconds of the steady clock, or "none".
std::string log_time(std::optional<Instant> at) {
    if (!at) return "none";
    return fmt::format("{:.1f}", std::chrono::duration<double, std::milli>(at->time_since_epoch()).count());
}

bool is_window_layer(graphics::Layer l) { return l.tag == graphics::Layer::Tag::Window; }

// Each root's layer, in root order. Every routed event asks for them several times: unlike `Ui::bands`, no
// root key is copied.
std::vector<std::pair<std::string_view, graphics::Layer>> root_layers(const Ui& ui) {
    std::vector<band::RootBand> in;
    in.reserve(ui.roots().size());
    for (const RootEntry& r : ui.roots()) in.push_back({r.key, r.kind});
    return band::allocate(in);
}

// Whether anything in the subtree takes presses.
bool holds_solid(const Ui& ui, NodeId id) {
    if (!ui.is_live(id)) return false;
    const Node& n = ui.node(id);
    return n.hit_kind() == input::Solid ||
           std::ranges::any_of(n.children, [&](NodeId c) { return holds_solid(ui, c); });
}

// Whether a node of the subtree that takes presses holds the point: what lets the pointer through (the HUD's
// grouping area, a console line) stands over nothing.
bool solid_at(const Ui& ui, NodeId id, float x, float y) {
    if (!ui.is_live(id)) return false;
    const Node& n = ui.node(id);
    const bool in = inside(n.rect, x, y);
    if (!in && n.clip) return false;
    if (in && n.hit_kind() == input::Solid) return true;
    return std::ranges::any_of(n.children, [&](NodeId c) { return solid_at(ui, c, x, y); });
}

}  // namespace

std::vector<HeldNode> held_nodes(Ui& ui) {
    input::InputState& in = ui.input_state;
    std::vector<NodeId*> ids{&in.pressed};
    for (std::optional<NodeId>* held : {&in.hovered, &in.focus, &in.popup_press}) {
        if (*held) ids.push_back(&**held);
    }
    if (auto* carry = in.drag ? std::get_if<dnd::Drag::Carry>(&in.drag->value) : nullptr) {
        ids.push_back(&carry->source);
        ids.push_back(&carry->over);
    }
    std::vector<HeldNode> out;
    for (NodeId* id : ids) {
        if (!ui.is_live(*id)) continue;
        const Node& n = ui.node(*id);
        if (n.key) out.push_back({id, n.path, std::string(n.widget->kind())});
    }
    return out;
}

void follow_held_nodes(Ui& ui, const std::vector<HeldNode>& held) {
    for (const HeldNode& h : held) {
        if (ui.is_live(*h.id)) continue;
        const auto again = ui.find(h.path.text());
        if (again && ui.node(*again).widget->kind() == h.kind) *h.id = *again;
    }
}

std::string child_place(const Node& child, std::string_view parent, std::size_t index) {
    if (child.key) return std::string(child.path.text());
    return fmt::format("{}#{}", parent, index);
}

std::string place_of(const Ui& ui, NodeId id) {
    const Node& n = ui.node(id);
    if (n.key || !n.parent || !ui.is_live(*n.parent)) return std::string(n.path.text());
    const auto& siblings = ui.node(*n.parent).children;
    const auto at = static_cast<std::size_t>(std::ranges::find(siblings, id) - siblings.begin());
    return child_place(n, place_of(ui, *n.parent), at);
}

void gather_shown(const Ui& ui, NodeId subtree, const std::string& place, ShownNodes& out) {
    if (!ui.is_live(subtree)) return;
    const Node& n = ui.node(subtree);
    if (n.shown) out.insert_or_assign(place, std::pair{std::string(n.widget->kind()), *n.shown});
    for (std::size_t i = 0; i < n.children.size(); ++i) {
        const NodeId c = n.children[i];
        if (ui.is_live(c)) gather_shown(ui, c, child_place(ui.node(c), place, i), out);
    }
}

void follow_shown(Ui& ui, NodeId subtree, const std::string& place, const ShownNodes& shown) {
    if (shown.empty() || !ui.is_live(subtree)) return;
    Node& n = ui.node_mut(subtree);
    const auto it = shown.find(place);
    if (it != shown.end() && it->second.first == n.widget->kind() && (!n.shown || it->second.second < *n.shown)) {
        n.shown = it->second.second;
    }
    // Following changes no child list: the node stays where it is in the arena.
    for (std::size_t i = 0; i < n.children.size(); ++i) {
        const NodeId c = n.children[i];
        if (ui.is_live(c)) follow_shown(ui, c, child_place(ui.node(c), place, i), shown);
    }
}

std::optional<Msg> Ui::send(NodeId id, WidgetEvent event) {
    Node* n = find_node(id);
    if (!n) return std::nullopt;
    return n->widget->event(event);
}

std::vector<std::size_t> Ui::roots_top_down(input::BandRange range) const {
    const auto layers = root_layers(*this);
    std::vector<std::pair<std::size_t, std::size_t>> keyed;  // (band position, root index)
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        if (m_roots[i].inert || !range.contains(layers[i].second)) continue;
        keyed.emplace_back(input::paint_position(layers[i].second), i);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::size_t> out;
    out.reserve(keyed.size());
    for (auto it = keyed.rbegin(); it != keyed.rend(); ++it) out.push_back(it->second);
    return out;
}

std::optional<std::pair<NodeId, std::uint8_t>> Ui::hit_node(NodeId id, float x, float y) const {
    const Node* n = find_node(id);
    if (!n) return std::nullopt;
    const bool in = inside(n->rect, x, y);
    if (!in && n->clip) return std::nullopt;
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
        if (auto h = hit_node(*it, x, y)) return h;
    }
    const std::uint8_t kind = n->hit_kind();
    if (in && kind != input::Transparent) return std::pair{id, kind};
    return std::nullopt;
}

Target Ui::target(input::BandRange range) const {
    const auto [x, y] = input_state.pointer;
    for (std::size_t i : roots_top_down(range)) {
        const RootEntry& r = m_roots[i];
        if (auto h = hit_node(r.node, x, y)) return {Target::Kind::Node, h->first, h->second};
        if (!r.backdrop) continue;
        if (!r.backdrop->root) return {Target::Kind::Blocked, {}, 0};
        if (const RootEntry* dimmed = root(*r.backdrop->root); dimmed && inside(node(dimmed->node).rect, x, y)) {
            return {Target::Kind::Blocked, {}, 0};
        }
    }
    return {};
}

std::optional<WidgetPath> Ui::hit(float px, float py) const {
    const float s = scale > 0 ? scale : 1;
    const float x = px / s, y = py / s;
    for (std::size_t i : roots_top_down(input::BandRange::all())) {
        auto h = hit_node(m_roots[i].node, x, y);
        if (!h) continue;
        for (const Node* n = &node(h->first); n; n = n->parent ? find_node(*n->parent) : nullptr) {
            if (n->key) return n->path;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> Ui::root_at(float x, float y, input::BandRange range) const {
    const auto layers = root_layers(*this);
    std::vector<std::pair<std::size_t, std::size_t>> keyed;  // (band position, root index)
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        if (range.contains(layers[i].second)) keyed.emplace_back(input::paint_position(layers[i].second), i);
    }
    std::sort(keyed.begin(), keyed.end());
    for (auto it = keyed.rbegin(); it != keyed.rend(); ++it) {
        const RootEntry& r = m_roots[it->second];
        if (solid_at(*this, r.node, x, y)) return it->second;
        if (!r.backdrop) continue;
        if (!r.backdrop->root) return it->second;
        if (const RootEntry* dimmed = root(*r.backdrop->root); dimmed && inside(node(dimmed->node).rect, x, y)) {
            return it->second;
        }
    }
    return std::nullopt;
}

bool Ui::covered_at(NodeId id, float x, float y) const {
    const auto own = is_live(id) ? root_index_of_node(top_of(id)) : std::nullopt;
    const auto top = own ? root_at(x, y, input::BandRange::all()) : std::nullopt;
    if (!top || *top == *own) return false;
    // Above it in the paint order: a later band, or in the same band a later root.
    const auto layers = root_layers(*this);
    const auto place = [&](std::size_t i) { return std::pair{input::paint_position(layers[i].second), i}; };
    return place(*top) > place(*own);
}

std::optional<std::size_t> Ui::top_root(input::BandRange range) const {
    const auto layers = root_layers(*this);
    for (std::size_t i : roots_top_down(range)) {
        if (is_window_layer(layers[i].second) && m_roots[i].kind.tag != RootKind::Tag::Bar) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> Ui::top_window(input::BandRange range) const {
    const auto layers = root_layers(*this);
    std::optional<std::pair<std::size_t, std::size_t>> top;  // (band position, root index): a later root wins a shared band
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        const graphics::Layer layer = layers[i].second;
        if (!is_window_layer(layer) || m_roots[i].kind.tag == RootKind::Tag::Bar || !range.contains(layer)) continue;
        const std::pair place{input::paint_position(layer), i};
        if (!top || *top < place) top = place;
    }
    if (!top) return std::nullopt;
    return top->second;
}

bool Ui::node_in_bands(NodeId id, input::BandRange range) const {
    auto i = root_index_of_node(top_of(id));
    return i && range.contains(root_layers(*this)[*i].second);
}

Outcome Ui::keys_blocked(input::BandRange range) const {
    const auto layers = root_layers(*this);
    Outcome o;
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        if (m_roots[i].modal && range.contains(layers[i].second)) o.consumed = true;
    }
    return o;
}

void Ui::focusables(NodeId id, std::vector<NodeId>& out) const {
    const Node* n = find_node(id);
    if (!n) return;
    if (n->widget->focusable()) out.push_back(id);
    for (NodeId c : n->children) focusables(c, out);
}

std::optional<NodeId> Ui::focused_in(input::BandRange range) const {
    const auto& focus = input_state.focus;
    if (!focus || !is_live(*focus)) return std::nullopt;
    auto top = top_root(range);
    if (!top || top_of(*focus) != m_roots[*top].node) return std::nullopt;
    return focus;
}

Outcome Ui::input(const platform::InputEvent& event, AppRef app, input::BandRange range, Instant at) {
    now = at;
    std::optional<std::string> paste = std::move(input_state.paste);
    input_state.paste.reset();
    if (auto* key = std::get_if<platform::input::Key>(&event)) return key_input(*key, std::move(paste), range);
    if (auto* moved = std::get_if<platform::input::MouseMoved>(&event)) return pointer_moved(moved->x, moved->y, app, range);
    if (auto* button = std::get_if<platform::input::MouseButton>(&event)) {
        return button->pressed ? button_pressed(*button, range) : button_released(button->button, app, range);
    }
    if (auto* w = std::get_if<platform::input::MouseWheel>(&event)) return wheel(w->dx, w->dy, range);
    if (auto* text = std::get_if<platform::input::Text>(&event)) {
        auto focus = focused_in(range);
        if (!focus) return keys_blocked(range);
        Outcome o = Outcome::taken();
        if (auto msg = send(*focus, {WidgetEvent::Char{text->c}})) o.msgs.push_back(std::move(*msg));
        return o;
    }
    if (std::holds_alternative<platform::input::FocusLost>(event)) {
        input_state.pressed_button.reset();
        input_state.drag.reset();
    }
    if (std::holds_alternative<platform::input::PointerLeft>(event)) {
        input_state.hovered.reset();
        input_state.hover_since.reset();
    }
    return Outcome::nothing();
}

Outcome Ui::key_input(const platform::input::Key& key, std::optional<std::string> paste, input::BandRange range) {
    auto top = top_root(range);
    if (!key.pressed || !top) return keys_blocked(range);
    const auto focus = focused_in(range);
    const RootEntry& root = m_roots[*top];
    switch (key.code) {
        case platform::Key::Enter: {
            if (focus) {
                Outcome o = Outcome::taken();
                if (auto msg = send(*focus, {WidgetEvent::Submit{}})) o.msgs.push_back(std::move(*msg));
                return o;
            }
            if (root.enter_target) {
                if (auto target = find(root.key + "/" + std::string(*root.enter_target))) {
                    Outcome o = Outcome::taken();
                    if (auto msg = send(*target, {WidgetEvent::Click{platform::MouseButton{}}})) {
                        o.msgs.push_back(std::move(*msg));
                    }
                    return o;
                }
            }
            return keys_blocked(range);
        }
        case platform::Key::Escape: {
            Outcome o = Outcome::taken();
            if (root.on_close) o.msgs.push_back(*root.on_close);
            return o;
        }
        case platform::Key::Tab: {
            std::vector<NodeId> list;
            focusables(root.node, list);
            const auto it = input_state.focus ? std::find(list.begin(), list.end(), *input_state.focus) : list.end();
            std::optional<std::size_t> at;
            if (it != list.end()) at = static_cast<std::size_t>(it - list.begin());
            // The node Tab comes to is told so (a field then selects its whole text); a Tab that leaves the focus
            // where it was, in a root with one field, changes nothing in it.
            if (const auto next = input::tab_step(list.size(), at, key.modifiers.shift); next && next != at) {
                input_state.focus = list[*next];
                node_mut(list[*next]).widget->tab_entered();
            }
            return Outcome::taken();
        }
        default: break;
    }
    if (!focus) return keys_blocked(range);
    const platform::Modifiers& m = key.modifiers;
    std::optional<Msg> msg;
    if (key.code == platform::Key::V && m.ctrl && !m.shift && !m.alt && paste) {
        msg = send(*focus, {WidgetEvent::Paste{std::move(*paste)}});
    } else {
        msg = send(*focus, {WidgetEvent::Key{key.code, m.ctrl, m.shift, m.alt}});
    }
    std::optional<std::string> copy;
    if (Node* n = find_node(*focus)) copy = n->widget->take_copy();
    if (!msg && !copy) return keys_blocked(range);
    Outcome o = Outcome::taken();
    if (msg) o.msgs.push_back(std::move(*msg));
    o.copy = std::move(copy);
    return o;
}

Outcome Ui::pointer_moved(float x, float y, AppRef app, input::BandRange range) {
    input::InputState& in = input_state;
    const float s = scale > 0 ? scale : 1;
    in.pointer_px = {x, y};
    in.pointer = {x / s, y / s};
    if (auto o = drag_move({x, y}, app)) return std::move(*o);
    if (in.pressed_button && in.pressed_button->kind == platform::MouseButton::Kind::Left &&
        is_live(in.pressed) && node_in_bands(in.pressed, range)) {
        if (auto msg = send(in.pressed, {WidgetEvent::Held{in.pointer, node(in.pressed).rect}})) {
            Outcome o = Outcome::taken();
            o.msgs.push_back(std::move(*msg));
            return o;
        }
    }
    const Target t = target(range);
    const std::optional<NodeId> hovered =
        t.kind == Target::Kind::Node ? std::optional<NodeId>(t.node) : std::nullopt;
    const bool still = in.hover_since && hovered == in.hovered &&
                       std::fabs(x - in.hover_at.first) <= HOVER_STILL_PX &&
                       std::fabs(y - in.hover_at.second) <= HOVER_STILL_PX;
    if (!still) {
        in.hover_since = hovered ? now : std::nullopt;
        in.hover_at = {x, y};
    }
    in.hovered = hovered;
    if (t.kind == Target::Kind::Empty) return Outcome::nothing();
    if (t.kind == Target::Kind::Blocked) return Outcome::taken();
    Outcome o;
    o.consumed = t.hit == input::Solid;
    o.cursor = node(t.node).widget->cursor();
    return o;
}

void Ui::remember_closed(std::size_t index) {
    const RootEntry& r = m_roots[index];
    const Instant at = now.value_or(Instant{});
    std::erase_if(m_closed, [&](const ClosedWindow& c) { return c.gone && at - *c.gone > 10 * DOUBLE_CLICK_TIME; });
    // 1. Only a window the player saw, could press and pressed last leaves its place behind: the clicks that
    //    follow are the rest of that click. The HUD's own roots (the base and the bars) stand where they stood
    //    whatever they show; a root whose nodes let every press through to what lies beneath never held one back.
    if (r.kind.tag == RootKind::Tag::Base || r.kind.tag == RootKind::Tag::Bar) return;
    if (!m_last_press || m_last_press->root != r.key) return;
    const Node* n = find_node(r.node);
    if (!n || !n->shown || !holds_solid(*this, r.node)) return;
    //    The time between is the program's own, from reading the press to the close: on a busy machine the
    //    clicks that follow may be stamped long before the answer that closes the window is read, and they still
    //    belong to the click.
    const bool soon = at - m_last_press->read < DOUBLE_CLICK_TIME;
    // 2. What it stood over, in paint order; until the host presents a frame without it, it counts as standing.
    ClosedWindow closed{r.key, n->rect, {}, m_presents ? std::nullopt : std::optional(at), m_last_press->at, soon};
    const auto layers = root_layers(*this);
    const auto place = [&](std::size_t i) { return std::pair{input::paint_position(layers[i].second), i}; };
    for (std::size_t j = 0; j < m_roots.size(); ++j) {
        if (place(j) < place(index)) closed.beneath.push_back(m_roots[j].key);
    }
    m_closed.push_back(std::move(closed));
}

bool Ui::under_closed_window(float x, float y, Instant at, std::optional<std::string_view> over) {
    bool under = false;
    for (ClosedWindow& c : m_closed) {
        if (!inside(c.rect, x, y) || (over && std::ranges::find(c.beneath, *over) == c.beneath.end())) continue;
        // A window the click closed at once holds back what comes until a moment after the screen showed it gone;
        // one whose answer came later still holds back each press that follows the click's last one within the
        // double-click time: however long a busy machine took to close it, a double click stays one click.
        const bool just_gone = c.soon && (!c.gone || at - *c.gone < DOUBLE_CLICK_TIME);
        if (!just_gone && at - c.click >= DOUBLE_CLICK_TIME) continue;
        c.click = std::max(c.click, at);
        under = true;
    }
    return under;
}

Outcome Ui::button_pressed(const platform::input::MouseButton& event, input::BandRange range) {
    input::InputState& in = input_state;
    const platform::MouseButton button = event.button;
    const Target t = target(range);
    const Instant made = event.at ? *event.at : now.value_or(Instant{});
    // The second and third click of a click that closed a window fall where it stood: on the roots it stood over
    // and on the map beneath them they act on nothing.
    if (t.kind != Target::Kind::Blocked) {
        std::optional<std::string_view> over;
        if (t.kind == Target::Kind::Node) {
            if (const auto i = root_index_of_node(top_of(t.node))) over = m_roots[*i].key;
        }
        m_last_press = Press{made, now.value_or(made), over ? std::optional<std::string>(*over) : std::nullopt};
        if (under_closed_window(in.pointer.first, in.pointer.second, made, over)) {
            spdlog::info("kemu-ui: press where a window just closed over={}", over ? *over : std::string_view("map"));
            return Outcome::taken();
        }
    }
    if (t.kind != Target::Kind::Node) {
        in.popup_press.reset();
        close_popups();
        return t.kind == Target::Kind::Blocked ? Outcome::taken() : Outcome::nothing();
    }
    const NodeId id = t.node;
    const NodeId root_node = top_of(id);
    in.popup_press.reset();
    for (const RootEntry& r : m_roots) {
        if (r.anchor == id) in.popup_press = id;
    }
    // A press inside a popup keeps that popup open.
    close_popups(root_node);
    if (t.hit != input::Solid || !is_live(id)) return Outcome::nothing();
    // A press made before the player could see the node (it came up during a slow frame, or a click meant for
    // what stood there before) is taken, and does nothing.
    if (!accepts_press(id, made)) {
        // The three times on one clock, the tree's own, so that a refusal on a busy machine can be told apart from
        // a press that really came before the frame.
        spdlog::info("kemu-ui: press before the node was seen path={} press={} read={} seen={} last_frame={}",
                     node(id).path.text(), log_time(made), log_time(now), log_time(node(id).shown),
                     log_time(m_last_present));
        return Outcome::taken();
    }
    in.pressed = id;
    in.pressed_button = button;
    in.press_at = in.pointer_px;
    Node& n = node_mut(id);
    in.pressed_path = n.key ? std::optional(n.path) : std::nullopt;
    in.pressed_kind = std::string(n.widget->kind());
    // A pressed window comes to the top, and so does the window a pressed dialog stands over (a dialog of a
    // dialog over the window at the bottom of them): the dialogs stay over it.
    std::optional<std::size_t> lifted = root_index_of_node(root_node);
    for (std::size_t hops = 0; lifted && m_roots[*lifted].kind.tag == RootKind::Tag::Dialog && hops < m_roots.size(); ++hops) {
        lifted = root_index(m_roots[*lifted].kind.parent);
    }
    if (lifted && m_roots[*lifted].kind.tag == RootKind::Tag::Window) raise(m_roots[*lifted].key);
    if (n.widget->focusable()) in.focus = id;
    Outcome o = Outcome::taken();
    if (button.kind == platform::MouseButton::Kind::Left) {
        const Rect r = n.rect;
        if (auto msg = n.widget->press(r, measure_cx(), in.pointer)) o.msgs.push_back(std::move(*msg));
        if (auto msg = send(id, {WidgetEvent::Held{in.pointer, r}})) o.msgs.push_back(std::move(*msg));
    }
    return o;
}

Outcome Ui::button_released(platform::MouseButton button, AppRef app, input::BandRange range) {
    input::InputState& in = input_state;
    if (button.kind == platform::MouseButton::Kind::Left && in.drag) {
        dnd::Drag drag = std::move(*in.drag);
        in.drag.reset();
        return drop(std::move(drag), app);
    }
    const Target t = target(range);
    if (in.pressed_button && !is_live(in.pressed) && in.pressed_path) {
        if (auto again = find(in.pressed_path->text()); again && node(*again).widget->kind() == in.pressed_kind) {
            in.pressed = *again;
        }
    }
    if (!in.pressed_button) {
        const bool taken = (t.kind == Target::Kind::Node && t.hit == input::Solid) || t.kind == Target::Kind::Blocked;
        return taken ? Outcome::taken() : Outcome::nothing();
    }
    if (is_live(in.pressed) && !node_in_bands(in.pressed, range)) return Outcome::nothing();
    const platform::MouseButton pressed_button = *in.pressed_button;
    const NodeId pressed = in.pressed;
    in.pressed_button.reset();
    const bool same = pressed_button == button && t.kind == Target::Kind::Node && t.node == pressed &&
                      t.hit == input::Solid && is_live(pressed);
    if (!same) return Outcome::taken();
    Outcome o = Outcome::taken();
    std::optional<Msg> msg = send(pressed, {WidgetEvent::Click{button}});
    const bool own_popup_closed = in.popup_press == pressed;
    in.popup_press.reset();
    if (!own_popup_closed && is_live(pressed)) {
        if (auto popup = node_mut(pressed).widget->popup(app, node(pressed).rect)) {
            open_popup(std::move(*popup), pressed);
            if (msg) o.msgs.push_back(std::move(*msg));
            return o;
        }
    }
    if (msg) {
        if (auto i = root_index_of_node(top_of(pressed)); i && m_roots[*i].anchor) close_popups();
        o.msgs.push_back(std::move(*msg));
    }
    return o;
}

Outcome Ui::wheel(float dx, float dy, input::BandRange range) {
    const Target t = target(range);
    if (t.kind == Target::Kind::Blocked) return Outcome::taken();
    if (t.kind == Target::Kind::Empty) return Outcome::nothing();
    for (NodeId id = t.node;;) {
        Node* n = find_node(id);
        if (!n) break;
        if (n->widget->scrollable()) {
            Outcome o = Outcome::taken();
            // A NaN step would poison a scroll position for good: it is taken and dropped.
            if (std::isnan(dx) || std::isnan(dy)) return o;
            if (auto msg = n->widget->event({WidgetEvent::Wheel{dx, dy}})) o.msgs.push_back(std::move(*msg));
            return o;
        }
        if (!n->parent) break;
        id = *n->parent;
    }
    Outcome o;
    o.consumed = t.hit == input::Solid;
    return o;
}

}  // namespace kemu::ui::tree
