/*
 * Turns the set of open roots into renderer layers and ranks those layers by paint order. allocate
 * first builds one bottom-to-top list of the stacked roots, then maps each root's place in it to a
 * window layer, while base and overlay roots bypass the list. paint_position gives layers a
 * comparable number, on which BandRange tests membership.
 */
#include "ui/band.hpp"

#include <algorithm>

#include "ui/input.hpp"

namespace kemu::ui::band {

using Tag = tree::RootKind::Tag;

namespace {
bool contains(const std::vector<std::string_view>& order, std::string_view key) {
    return std::find(order.begin(), order.end(), key) != order.end();
}
}  // namespace

void push_dialogs(std::string_view parent, const std::vector<RootBand>& roots, std::vector<std::string_view>& order) {
    for (const RootBand& r : roots) {
        // Skipping keys already listed also ends the recursion when two dialogs name each other as
        // parent.
        if (r.kind.tag != Tag::Dialog || r.kind.parent != parent || contains(order, r.key)) continue;
        order.push_back(r.key);
        // Depth first: window w with dialogs a and b, where a has its own dialog c, gives w, a, c,
        // b.
        push_dialogs(r.key, roots, order);
    }
}

std::vector<std::pair<std::string_view, graphics::Layer>> allocate(const std::vector<RootBand>& roots,
                                                                   std::size_t* stacked) {
    // 1. The stacking order: bars, windows each followed by their dialogs, stray dialogs, modals.
    std::vector<std::string_view> order;
    for (const RootBand& r : roots) {
        if (r.kind.tag == Tag::Bar) order.push_back(r.key);
    }
    for (const RootBand& r : roots) {
        if (r.kind.tag != Tag::Window) continue;
        order.push_back(r.key);
        push_dialogs(r.key, roots, order);
    }
    // Picks up dialogs whose parent is not among the open roots, which the window pass never
    // reached.
    for (const RootBand& r : roots) {
        if (r.kind.tag == Tag::Dialog && !contains(order, r.key)) order.push_back(r.key);
    }
    for (const RootBand& r : roots) {
        if (r.kind.tag == Tag::Modal) order.push_back(r.key);
    }
    // The full count, not capped at STACKED_BANDS, so it can exceed the number of distinct layers.
    if (stacked) *stacked = order.size();
    // 2. One layer per root; the stacked ones past the 30th share the top window layer.
    std::vector<std::pair<std::string_view, graphics::Layer>> out;
    out.reserve(roots.size());
    for (const RootBand& r : roots) {
        graphics::Layer layer;
        if (r.kind.tag == Tag::Base) {
            layer = graphics::Layer::base0();
        } else if (r.kind.tag == Tag::Overlay) {
            layer = graphics::Layer::overlay();
        } else {
            const auto it = std::find(order.begin(), order.end(), r.key);
            const std::size_t p = it == order.end() ? 0 : static_cast<std::size_t>(it - order.begin());
            // Place 0 gets Window(1), place 30 gets Window(31), and place 35 is capped to
            // Window(31) as well. Window(0) is never given out here.
            layer = graphics::Layer::window(static_cast<std::uint8_t>(std::min<std::size_t>(p, STACKED_BANDS - 1) + 1));
        }
        out.emplace_back(r.key, layer);
    }
    return out;
}

}  // namespace kemu::ui::band

namespace kemu::ui::input {

std::size_t paint_position(graphics::Layer layer) {
    // The renderer's paint order: Base0, Base1, Window(0) to Window(31), Overlay, Top.
    switch (layer.tag) {
        case graphics::Layer::Tag::Base0: return 1;
        case graphics::Layer::Tag::Base1: return 2;
        // Window(0) to Window(31) take 3 to 34, just below Overlay's 35. A larger index gives 0,
        // which lies below every real layer.
        case graphics::Layer::Tag::Window: return layer.index < 32 ? 3u + layer.index : 0u;
        case graphics::Layer::Tag::Overlay: return 35;
        case graphics::Layer::Tag::Top: return 36;
    }
    return 0;
}

bool BandRange::contains(graphics::Layer layer) const {
    const std::size_t x = paint_position(layer);
    // Both ends are included; a range whose `lo` paints above its `hi` contains nothing.
    return paint_position(lo) <= x && x <= paint_position(hi);
}

}  // namespace kemu::ui::input
