#include "game/path.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>

namespace kemu::game::path {
namespace {

constexpr std::uint32_t cost_max = std::numeric_limits<std::uint32_t>::max();

struct Delta {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

// Indexed by step code - 1; neighbours are tried in this order.
constexpr Delta deltas[8] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};

std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) { return a > cost_max - b ? cost_max : a + b; }

std::uint32_t saturating_mul(std::uint32_t a, std::uint32_t b) {
    const std::uint64_t product = std::uint64_t{a} * b;
    return product > cost_max ? cost_max : static_cast<std::uint32_t>(product);
}

// The open set: a binary heap in one array, kept exactly as described so that routes of equal cost come
// out the same every time (equal f never rises past its parent; on equal children the right one moves up).
class OpenSet {
public:
    bool empty() const { return m_heap.empty(); }

    void push(Node node) {
        m_heap.push_back(node);
        rise(m_heap.size() - 1);
    }

    Node pop() {
        const Node last = m_heap.back();
        m_heap.pop_back();
        if (m_heap.empty()) return last;
        const Node top = m_heap[0];
        std::size_t hole = 0;
        for (;;) {
            const std::size_t left = 2 * hole + 1;
            const std::size_t right = left + 1;
            if (right < m_heap.size()) {
                const std::size_t child = m_heap[right].f <= m_heap[left].f ? right : left;
                m_heap[hole] = m_heap[child];
                hole = child;
            } else {
                if (left < m_heap.size()) {
                    m_heap[hole] = m_heap[left];
                    hole = left;
                }
                break;
            }
        }
        m_heap[hole] = last;
        rise(hole);
        return top;
    }

private:
    void rise(std::size_t i) {
        while (i > 0) {
            const std::size_t parent = (i - 1) / 2;
            if (!(m_heap[parent].f > m_heap[i].f)) break;
            std::swap(m_heap[parent], m_heap[i]);
            i = parent;
        }
    }

    std::vector<Node> m_heap;
};

}  // namespace

std::optional<std::pair<std::int32_t, std::int32_t>> step_delta(std::uint8_t code) {
    if (code < 1 || code > 8) return std::nullopt;
    return std::pair{deltas[code - 1].dx, deltas[code - 1].dy};
}

std::uint32_t heuristic(world::Position a, world::Position b, std::uint32_t factor) {
    const auto dx = static_cast<std::uint32_t>(std::abs(int{a.x} - int{b.x}));
    const auto dy = static_cast<std::uint32_t>(std::abs(int{a.y} - int{b.y}));
    return saturating_mul(std::max(dx, dy), factor);
}

std::uint32_t min_ground_speed(const dat::Things& things) {
    std::uint32_t best = default_factor;
    for (const dat::ThingType& type : things.lists[static_cast<std::size_t>(dat::ThingCategory::Item)]) {
        if (type.placeholder || !type.ground_speed || *type.ground_speed == 0) continue;
        if (type.has_flag(dat::flag::blocks_walking)) continue;
        best = std::min<std::uint32_t>(best, *type.ground_speed);
    }
    return best;
}

std::vector<std::uint8_t> reconstruct(const ParentMap& parents, world::Position goal) {
    // 1. Goal back to the start. A parent is only ever replaced by a strictly cheaper one, so the chain
    // cannot loop; the bound keeps that a fact here too.
    std::vector<world::Position> squares{goal};
    for (auto it = parents.find(goal); it != parents.end() && squares.size() <= parents.size();
         it = parents.find(it->second)) {
        squares.push_back(it->second);
    }
    // 2. and 3. Start to goal, one code per single step.
    std::reverse(squares.begin(), squares.end());
    std::vector<std::uint8_t> codes;
    for (std::size_t i = 1; i < squares.size() && codes.size() < max_steps; ++i) {
        const std::int32_t dx = std::int32_t{squares[i].x} - squares[i - 1].x;
        const std::int32_t dy = std::int32_t{squares[i].y} - squares[i - 1].y;
        for (std::uint8_t code = 1; code <= 8; ++code) {
            if (deltas[code - 1].dx == dx && deltas[code - 1].dy == dy) {
                codes.push_back(code);
                break;
            }
        }
    }
    return codes;
}

std::optional<std::vector<std::uint8_t>> pathfind_cost(world::Position start, world::Position goal,
                                                       const CostFn& cost, std::uint32_t factor,
                                                       std::size_t node_limit) {
    // 1. Nothing to search for.
    if (start.z != goal.z || (start.x == goal.x && start.y == goal.y)) return std::nullopt;
    if (!cost(goal)) return std::nullopt;

    // 2. The start costs nothing.
    OpenSet open;
    std::unordered_map<world::Position, std::uint32_t, world::PositionHash> best;
    ParentMap parents;
    open.push({heuristic(start, goal, factor), start});
    best[start] = 0;
    std::size_t expanded = 0;

    while (!open.empty()) {
        // 3. and 4. The cheapest candidate; done at the goal.
        const Node node = open.pop();
        if (node.position == goal) return reconstruct(parents, goal);
        // 5. The limit counts every expansion, stale duplicates included.
        if (++expanded > node_limit) return std::nullopt;
        // 6. and 7. Relax the neighbours in code order; only a strictly cheaper route replaces a parent.
        const auto recorded = best.find(node.position);
        assert(recorded != best.end());  // every pushed square has a recorded cost
        const std::uint32_t g = recorded->second;
        for (std::size_t k = 0; k < 8; ++k) {
            const std::int32_t nx = std::int32_t{node.position.x} + deltas[k].dx;
            const std::int32_t ny = std::int32_t{node.position.y} + deltas[k].dy;
            if (nx < 0 || nx > 65535 || ny < 0 || ny > 65535) continue;
            const world::Position next{static_cast<std::uint16_t>(nx), static_cast<std::uint16_t>(ny), goal.z};
            const std::optional<std::uint32_t> price = cost(next);
            if (!price) continue;
            const bool diagonal = deltas[k].dx != 0 && deltas[k].dy != 0;
            const std::uint32_t tentative = saturating_add(g, saturating_mul(*price, diagonal ? 3 : 1));
            const auto known = best.find(next);
            if (tentative >= (known != best.end() ? known->second : cost_max)) continue;
            parents[next] = node.position;
            best[next] = tentative;
            open.push({saturating_add(tentative, heuristic(next, goal, factor)), next});
        }
    }
    return std::nullopt;
}

}  // namespace kemu::game::path
