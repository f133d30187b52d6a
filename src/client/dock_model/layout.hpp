#pragma once
// The dock's layout engine: free functions over the item list and the column geometry. It resolves the
// items into rectangles (behind a memo, so an unchanged dock costs one comparison), measures a column's
// free height, decides what happens to an item or a column that no longer fits, keeps slot orders dense
// and turns a pointer position into a drop target. Apart from the memo it keeps no state; every item
// index in a result refers to the list the caller passed. UI thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "client/dock_model/dock.hpp"
#include "graphics/color.hpp"

namespace vandel::dock_model {

using kemu::graphics::Rect;

// A collapsed item is its title bar (18 px at 100 %, taller as the title's text grows with the text size);
// every item with a size is followed by a gap.
float collapsed_height();
inline constexpr float item_gap = 8;

// The column geometry every call is measured against: one rectangle per regular column (the left side's
// first), the y at which each column's items start (a column past the list starts at its rectangle's y),
// and the left and right Big Slot rectangles.
struct Columns {
    std::span<const Rect> rects;
    std::span<const float> tops;
};
using BigSlots = std::array<std::optional<Rect>, 2>;

// An item's frame and the rectangle it is clipped to (the same for a panel; a container keeps its
// unclipped frame).
struct ItemFrame {
    Rect frame;
    Rect clip;
    bool operator==(const ItemFrame&) const = default;
};

struct Placed {
    Rect rect;
    std::size_t item = 0;
    bool operator==(const Placed&) const = default;
};

struct ColumnSpace {
    float x = 0;
    float top = 0;
    float width = 0;
    float available = 0;
    float used = 0;  // the lowest placed bottom below the top
    bool operator==(const ColumnSpace&) const = default;
};

// Entries run column by column, each top to bottom, then the left Big Slot, then the right one. Floating
// and unplaced items appear in none of the lists.
struct DockLayout {
    std::vector<Placed> visible;       // clipped to their column's span; an item without size has height 0
    std::vector<std::size_t> cut_off;  // wholly outside their span
    std::vector<Placed> placed;        // unclipped
    std::vector<ColumnSpace> columns;  // one per regular column
    bool operator==(const DockLayout&) const = default;
};

// The last inputs and their layout: equal inputs (floats by value, so a NaN never matches) return the
// stored layout without resolving again. The layout returned stays valid until the next resolve.
class LayoutMemo {
public:
    const DockLayout& resolve(std::vector<DockItem> items, std::vector<Rect> rects, std::vector<float> tops,
                       BigSlots big);
    // How many times the memo resolved: a dock that did not change does not add to it.
    std::uint64_t resolves() const { return m_resolves; }

private:
    struct Inputs {
        std::vector<DockItem> items;
        std::vector<Rect> rects;
        std::vector<float> tops;
        BigSlots big;
        float collapsed = 0;  // a collapsed item's height, which the text size sets
        bool operator==(const Inputs&) const = default;
    };
    std::optional<Inputs> m_inputs;
    DockLayout m_layout;
    std::uint64_t m_resolves = 0;
};

struct ColumnFit {
    std::vector<std::pair<std::size_t, float>> resized;
    std::vector<std::pair<std::size_t, std::size_t>> moved;  // item index, target column
    std::vector<std::size_t> hidden;
    bool operator==(const ColumnFit&) const = default;
};

struct ItemFit {
    std::optional<std::size_t> moved_to;
    std::vector<std::size_t> hidden;
    std::optional<float> height;
    bool operator==(const ItemFit&) const = default;
};

// The title bar's height for a collapsed item, else its height.
float item_size(const DockItem& item);
// A number in either Big Slot's range.
bool in_big_slot(std::uint64_t column);

DockLayout resolve_layout_slot(std::span<const DockItem> items, Columns columns, const BigSlots& big);

// Stacks the entries (item index, item) from `top` in the order given.
std::vector<Placed> pack_column(std::span<const std::pair<std::size_t, DockItem>> entries, float x, float width,
                                float top);

// The free height of a column (the last one for an index past it); 0 without columns.
float column_free_space(std::span<const DockItem> items, Columns columns, std::size_t column);

// What a new item would find in a column (the last one for an index past it): its available height less
// every sized member and a gap for each; it may be negative. 0 without columns.
float column_room(std::span<const DockItem> items, Columns columns, std::size_t column);

// Fits one item that was shown, opened, moved or expanded: it may move to a column with room, shrink to
// the room left (not below its minimum), or containers below it make way.
ItemFit fit_item_in(float minimum, std::span<const DockItem> items, Columns columns, std::size_t index,
                    bool may_move, std::span<const std::size_t> try_columns);

// Relieves an overfull column in passes: move, shrink, move again, hide containers. The pinned item never
// moves or hides (it may shrink), fixed items never move, panels never hide, nothing shrinks below its
// minimum (`minimums` per item index; a missing entry counts as 0).
ColumnFit fit_column_pinned(std::span<const DockItem> items, Columns columns, std::size_t column,
                            std::span<const float> minimums, std::optional<std::size_t> pinned,
                            std::span<const std::size_t> fixed, std::span<const std::size_t> try_columns);

// What still overflows a column once it was relieved, so that no item is left cut short at its bottom. In turn
// the other items, the pinned one (when `pinned_moves`) and the fixed ones, each group bottom first, move to the
// first column to try where they fit once the items there shrink towards their minimums (as much as it needs,
// the moved item first); what still does not fit is hidden: the other container windows first, then the pinned
// item, then the other panels, the fixed ones last. Otherwise the same arguments as fit_column_pinned.
ColumnFit fit_overflow(std::span<const DockItem> items, Columns columns, std::size_t column,
                       std::span<const float> minimums, std::optional<std::size_t> pinned, bool pinned_moves,
                       std::span<const std::size_t> fixed, std::span<const std::size_t> try_columns);

// The column under the pointer's x and the slot among its placed items (Big Slot items left out) that the
// pointer's y falls before.
std::optional<std::pair<std::size_t, std::uint32_t>> drop_target(float x, float y, const DockLayout& layout,
                                                                  std::span<const Rect> rects,
                                                                  std::span<const DockItem> items);

// Moves the item into `column` at `slot` (at most the column's count) and renumbers the column 0, 1, ...
// The item's floating position is left alone; callers clear it.
void renumber_for_insert(std::vector<DockItem>& items, std::size_t index, std::uint64_t column, std::uint32_t slot);

}  // namespace vandel::dock_model
