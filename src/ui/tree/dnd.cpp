/*
 * Turns a press that travels far enough into a drag, which either moves a root or carries a
 * payload between nodes. Pointer moves come to `drag_move` first; an empty result lets
 * `pointer_moved` go on with held presses and hover. On release `button_released` takes the drag
 * out of the input state and hands it to `drop`, which turns a payload into a message. The offsets
 * a window drag changes are read and set in bulk by the two position methods at the end.
 */
#include <algorithm>
#include <cmath>

#include "ui/bind.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::ui::tree {

using input::Outcome;
using input::Target;

namespace {

// Physical px the pointer must travel from the press before a drag starts.
constexpr float DRAG_THRESHOLD = 4.0f;

bool finite_pair(std::pair<float, float> p) { return std::isfinite(p.first) && std::isfinite(p.second); }

}  // namespace

std::optional<Outcome> Ui::drag_move(std::pair<float, float> p, AppRef app) {
    input::InputState& in = input_state;
    // 1. A press far enough from where it started becomes a drag.
    if (!in.drag) {
        if (!in.pressed_button || in.pressed_button->kind != platform::MouseButton::Kind::Left) return std::nullopt;
        // Written as a negated `>=` so that a NaN distance starts no drag. A travel of (3, 2) is
        // about 3.6 and stays a press; (4, 0) starts one.
        if (!(std::hypot(p.first - in.press_at.first, p.second - in.press_at.second) >= DRAG_THRESHOLD)) {
            return std::nullopt;
        }
        Node* pressed = find_node(in.pressed);
        if (!pressed) return std::nullopt;
        if (pressed->drags_root) {
            auto i = root_index_of_node(top_of(in.pressed));
            if (!i) return std::nullopt;
            in.pressed_button.reset();
            // The last point starts at the press, so the first step also covers the travel spent
            // reaching the threshold.
            in.drag = dnd::Drag{dnd::Drag::Window{m_roots[*i].key, in.press_at}};
        } else {
            if (!pressed->dnd.source) return std::nullopt;
            // A source that gives no payload leaves the press as it was, so it can still end as a
            // click; it is asked again on the next move.
            std::optional<dnd::Payload> payload = pressed->dnd.source(app);
            if (!payload) return std::nullopt;
            in.pressed_button.reset();
            in.hovered.reset();
            in.hover_since.reset();
            in.drag = dnd::Drag{dnd::Drag::Carry{std::move(*payload), in.pressed, false, {}}};
        }
    }
    // 2. A window follows the pointer.
    if (auto* w = std::get_if<dnd::Drag::Window>(&in.drag->value)) {
        // Pointer positions are physical while offsets are unscaled: at scale 2, a move of 10 px
        // adds 5.
        const float s = scale > 0 ? scale : 1;
        const std::pair<float, float> step{(p.first - w->last.first) / s, (p.second - w->last.second) / s};
        if (auto i = root_index(w->key); i && finite_pair(step)) {
            m_roots[*i].offset.first += step.first;
            m_roots[*i].offset.second += step.second;
            // The larger value is kept, so a stronger change already pending is not lowered.
            m_roots[*i].change = std::max(m_roots[*i].change, bind::RELAYOUT);
        }
        // After a non-finite point the old one stays, and the next finite step makes up the whole
        // distance.
        if (finite_pair(p)) w->last = p;
        Outcome o = Outcome::taken();
        o.cursor = input::Grab;
        return o;
    }
    // 3. A payload looks for a target that accepts it.
    auto& carry = std::get<dnd::Drag::Carry>(in.drag->value);
    // Acceptance is worked out afresh on each move, so it ends once the pointer leaves the target.
    carry.accepted = false;
    const Target t = target(input::BandRange::all());
    if (t.kind == Target::Kind::Node) {
        for (NodeId id = t.node;;) {
            const Node* n = find_node(id);
            if (!n) break;
            if (n->dnd.accept) {
                carry.accepted = n->dnd.accept(app, carry.payload);
                carry.over = id;
                break;
            }
            if (!n->parent) break;
            id = *n->parent;
        }
    }
    return Outcome::taken();
}

Outcome Ui::drop(dnd::Drag drag, AppRef app) {
    auto* carry = std::get_if<dnd::Drag::Carry>(&drag.value);
    // A window already took its offset during the moves.
    if (!carry) return Outcome::taken();
    Outcome o = Outcome::taken();
    const Target t = target(input::BandRange::all());
    if (t.kind == Target::Kind::Node) {
        for (NodeId id = t.node;;) {
            const Node* n = find_node(id);
            if (!n) break;
            if (n->dnd.accept) {
                // Only the first target found is asked; its ancestors are not.
                if (n->dnd.accept(app, carry->payload)) {
                    // The payload is moved out only after acceptance; a refusal leaves it whole
                    // for the source below.
                    if (n->dnd.on_drop) o.msgs.push_back(n->dnd.on_drop(std::move(carry->payload)));
                    return o;
                }
                break;
            }
            if (!n->parent) break;
            id = *n->parent;
        }
    }
    // If the source is no longer mounted, the drop ends without a message.
    if (const Node* source = find_node(carry->source); source && source->dnd.on_drop_elsewhere) {
        o.msgs.push_back(source->dnd.on_drop_elsewhere(std::move(carry->payload)));
    }
    return o;
}

void Ui::remember_positions(const std::map<std::string, std::pair<float, float>>& positions) {
    m_positions.clear();
    // An offset that is not a number would place a root nowhere: such entries are dropped.
    for (const auto& [key, offset] : positions) {
        if (finite_pair(offset)) m_positions.emplace(key, offset);
    }
    // Mounted roots without a kept entry go back to zero.
    for (RootEntry& r : m_roots) {
        auto it = m_positions.find(r.key);
        r.offset = it == m_positions.end() ? std::pair{0.0f, 0.0f} : it->second;
        r.change = std::max(r.change, bind::RELAYOUT);
    }
}

std::map<std::string, std::pair<float, float>> Ui::remembered_positions() const {
    // Entries of roots not mounted now are kept; mounted ones that qualify overwrite theirs with
    // the current offset.
    std::map<std::string, std::pair<float, float>> out(m_positions.begin(), m_positions.end());
    for (const RootEntry& r : m_roots) {
        if (!r.anchor && r.kind.movable() && r.placement.tag != layout::RootPlacement::Tag::At) {
            out[r.key] = r.offset;
        }
    }
    return out;
}

}  // namespace kemu::ui::tree
