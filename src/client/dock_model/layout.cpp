/*
 * Computes where docked items stand and plans how to relieve a column that is too full. Layout
 * runs in one direction: items are distributed into columns and Big Slots, sorted by order,
 * stacked with gaps, then clipped to their span, and a memo keeps the last result. The fitting
 * functions share one set of height measurements (available, taken, occupied, room) and work on
 * const input or a private copy, so they return a plan of moves, heights and hidden items that the
 * caller has to apply. A drop runs the other way, from pointer to column and slot, and renumbering
 * then writes the new order into the list.
 */
#include "client/dock_model/layout.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "ui/widgets/window.hpp"

namespace vandel::dock_model {

namespace {

// Exclusive upper end of the Big Slot numbers. The right slot's range comes first and the left
// slot's range runs from left_big_slot_first up to here, so one comparison tells the sides apart.
constexpr std::uint64_t big_slot_end = unplaced_column;

// The empty case keeps size() - 1 from wrapping around. The 0 it gives is no valid index then, so
// callers test for empty rects before they index with it.
std::size_t last_of(Columns columns) { return columns.rects.empty() ? 0 : columns.rects.size() - 1; }

float top_of(Columns columns, std::size_t c) {
    return c < columns.tops.size() ? columns.tops[c] : columns.rects[c].y;
}

// Measured from where the items start, not from the rectangle's top: a column at y 100 with height
// 400 whose items start at 130 has 370 available. A start below the bottom edge gives 0, not a
// negative height.
float available(Columns columns, std::size_t c) {
    const Rect& r = columns.rects[c];
    return std::max(0.0f, r.y + r.h - top_of(columns, c));
}

// Big Slot items take no height from a regular column, so they are ruled out before the clamp,
// which would otherwise count them in the last column.
bool member_of(const DockItem& item, std::size_t c, std::size_t last) {
    if (item.floating) return false;
    if (item.column >= right_big_slot_first && item.column < big_slot_end) return false;
    return std::min<std::uint64_t>(item.column, last) == c;
}

// The sizes of the positive-sized members of column c, leaving out the items `skip` answers true for,
// plus a gap for each.
template <typename Skip>
float taken(std::span<const DockItem> items, Columns columns, std::size_t c, Skip skip) {
    const std::size_t last = last_of(columns);
    float sum = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (skip(i) || !member_of(items[i], c, last)) continue;
        const float s = item_size(items[i]);
        // Items without size add neither height nor gap, just as pack_column leaves its cursor in
        // place for them.
        if (s > 0) sum += s + item_gap;
    }
    return sum;
}

// Drops the gap after the lowest item, since nothing follows it: items of 100 and 50 give taken =
// 166 but occupied = 158.
float occupied(std::span<const DockItem> items, Columns columns, std::size_t c) {
    const float with_gaps = taken(items, columns, c, [](std::size_t) { return false; });
    return with_gaps > 0 ? with_gaps - item_gap : 0;
}

// The room item i would have in column t: it brings one more gap.
float room(std::span<const DockItem> items, Columns columns, std::size_t i, std::size_t t) {
    // With 370 available and other items of 100 and 50, the room is 370 - 166 = 204, and 100 + 8 +
    // 50 + 8 + 204 fills the column exactly. The result is negative when the others already
    // overflow. Item i is skipped so that it does not compete with itself in its own column.
    return available(columns, t) - taken(items, columns, t, [i](std::size_t j) { return j == i; });
}

// The members of column c with a positive size, bottom first (descending order, equal orders in list order).
std::vector<std::size_t> bottom_first(std::span<const DockItem> items, Columns columns, std::size_t c) {
    // The result is a separate list of indices, so callers may resize, move or hide items while
    // they walk it.
    const std::size_t last = last_of(columns);
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (member_of(items[i], c, last) && item_size(items[i]) > 0) out.push_back(i);
    }
    std::ranges::stable_sort(out, [&](std::size_t a, std::size_t b) { return items[a].order > items[b].order; });
    return out;
}

// The order of try_columns is the order of preference: the first column with enough room wins, not
// the roomiest. The item's own column and indices past the last column are passed over.
std::optional<std::size_t> first_with_room(std::span<const DockItem> items, Columns columns, std::size_t i,
                                           std::size_t c, std::span<const std::size_t> try_columns, float need) {
    for (const std::size_t t : try_columns) {
        if (t != c && t < columns.rects.size() && room(items, columns, i, t) >= need) return t;
    }
    return std::nullopt;
}

// Sorts an entry list by order, equal orders keeping their list order.
void sort_by_order(std::vector<std::pair<std::size_t, DockItem>>& entries) {
    std::ranges::stable_sort(entries, {}, [](const auto& e) { return e.second.order; });
}

// Appends packed rectangles to the layout, clipping them to [top, bottom].
void classify(DockLayout& out, const std::vector<Placed>& packed, float top, float bottom) {
    for (const Placed& p : packed) {
        out.placed.push_back(p);
        const Rect& r = p.rect;
        // An item without size stays in the visible list at height 0, with its y clamped into the
        // span, and is never reported as cut off.
        if (r.h <= 0) {
            out.visible.push_back({{r.x, std::max(top, std::min(r.y, bottom)), r.w, 0}, p.item});
            continue;
        }
        // With a span of 130 to 500, an item at 480 with height 60 is shown from 480 to 500,
        // height 20. One that starts exactly at 500 leaves y0 equal to y1 and counts as cut off.
        const float y0 = std::max(r.y, top), y1 = std::min(r.y + r.h, bottom);
        if (y0 < y1) {
            out.visible.push_back({{r.x, y0, r.w, y1 - y0}, p.item});
        } else {
            out.cut_off.push_back(p.item);
        }
    }
}

}  // namespace

// Asked for anew on each call because the title strip can change height; LayoutMemo therefore
// stores the value as part of its inputs.
float collapsed_height() { return kemu::ui::widgets::window::title_strip_height(); }

float item_size(const DockItem& item) { return item.collapsed ? collapsed_height() : item.height; }

bool in_big_slot(std::uint64_t column) { return column >= right_big_slot_first && column < big_slot_end; }

// The cursor moves on by height plus gap for a collapsed or sized item. Any other item gets a
// rectangle of height 0 at the cursor and leaves it there, so the next item starts at the same y.
std::vector<Placed> pack_column(std::span<const std::pair<std::size_t, DockItem>> entries, float x, float width,
                                float top) {
    std::vector<Placed> out;
    out.reserve(entries.size());
    float cursor = top;
    for (const auto& [index, item] : entries) {
        if (item.collapsed) {
            out.push_back({{x, cursor, width, collapsed_height()}, index});
            cursor += collapsed_height() + item_gap;
        } else if (item.height > 0) {
            out.push_back({{x, cursor, width, item.height}, index});
            cursor += item.height + item_gap;
        } else {
            out.push_back({{x, cursor, width, 0}, index});
        }
    }
    return out;
}

// Works on copies of the items, so the stretching in step 4 shows in the returned rectangles but
// never in the caller's heights.
DockLayout resolve_layout_slot(std::span<const DockItem> items, Columns columns, const BigSlots& big) {
    DockLayout out;
    // 1. Without columns every laid-out item is cut off.
    if (columns.rects.empty()) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].floating && items[i].column < unplaced_column) out.cut_off.push_back(i);
        }
        return out;
    }

    // 2. Distribute: a Big Slot number joins its slot when the side has one, anything else its column.
    const std::size_t last = last_of(columns);
    std::vector<std::vector<std::pair<std::size_t, DockItem>>> lists(columns.rects.size());
    std::array<std::vector<std::pair<std::size_t, DockItem>>, 2> slots;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DockItem& item = items[i];
        if (item.floating || item.column >= unplaced_column) continue;
        const bool left_slot = item.column >= left_big_slot_first;
        // The side index matches BigSlots: 0 is left, 1 is right. An item whose side has no slot
        // falls through to the regular columns, where its number is clamped to the last one.
        if (in_big_slot(item.column) && big[left_slot ? 0 : 1]) {
            slots[left_slot ? 0 : 1].emplace_back(i, item);
        } else {
            lists[std::min<std::uint64_t>(item.column, last)].emplace_back(i, item);
        }
    }

    // 3. Each column packs from its top and is clipped to its span.
    for (std::size_t c = 0; c < lists.size(); ++c) {
        sort_by_order(lists[c]);
        const Rect& r = columns.rects[c];
        const float top = top_of(columns, c);
        const auto packed = pack_column(lists[c], r.x, r.w, top);
        // Measured on the unclipped rectangles, so used can exceed the available height; that is
        // how an overfull column shows in the result.
        float used = 0;
        for (const Placed& p : packed) {
            if (p.rect.h > 0) used = std::max(used, p.rect.y + p.rect.h - top);
        }
        const float avail = available(columns, c);
        out.columns.push_back({r.x, top, r.w, avail, used});
        classify(out, packed, top, top + avail);
    }

    // 4. Each Big Slot: its last sized item stretches to the slot's bottom edge (never below a collapsed item's height) unless
    //    it is collapsed or sized by the user.
    for (std::size_t side = 0; side < 2; ++side) {
        if (!big[side]) continue;
        const Rect b = *big[side];
        auto& list = slots[side];
        sort_by_order(list);
        std::optional<std::size_t> stretch;
        // Finds the last item that takes up height. Items without size after it do not stop it
        // from stretching, as they need no room.
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (list[k].second.collapsed || list[k].second.height > 0) stretch = k;
        }
        if (stretch) {
            // Repeats pack_column's steps for the items above, so the stretched item ends exactly
            // on the slot's bottom edge. In a slot at y 0 with height 600, an item of 200 above
            // puts the cursor at 208 and leaves 392.
            float cursor = b.y;
            for (std::size_t k = 0; k < *stretch; ++k) {
                const DockItem& item = list[k].second;
                if (item.collapsed) {
                    cursor += collapsed_height() + item_gap;
                } else if (item.height > 0) {
                    cursor += item.height + item_gap;
                }
            }
            DockItem& last_item = list[*stretch].second;
            if (!last_item.collapsed && !last_item.sized_by_user) {
                // The lower bound matters when the items above fill the slot: a height of 0 or
                // less would make pack_column treat the item as one without size.
                last_item.height = std::max(b.y + b.h - cursor, collapsed_height());
            }
        }
        classify(out, pack_column(list, b.x, b.w, b.y), b.y, b.y + b.h);
    }
    return out;
}

// Takes its arguments by value so that they can be moved into the stored key.
const DockLayout& LayoutMemo::resolve(std::vector<DockItem> items, std::vector<Rect> rects, std::vector<float> tops,
                               BigSlots big) {
    Inputs inputs{std::move(items), std::move(rects), std::move(tops), big, collapsed_height()};
    if (m_inputs && *m_inputs == inputs) return m_layout;
    // The column spans point into the local inputs, so these may only be moved into m_inputs once
    // the layout is done. The layout itself holds no spans and outlives them.
    m_layout = resolve_layout_slot(inputs.items, {inputs.rects, inputs.tops}, inputs.big);
    m_inputs = std::move(inputs);
    ++m_resolves;
    return m_layout;
}

// The height left under the lowest item, without the gap a further item would bring. With 370
// available and items of 100 and 50 this is 212, while column_room gives 204.
float column_free_space(std::span<const DockItem> items, Columns columns, std::size_t column) {
    if (columns.rects.empty()) return 0;
    const std::size_t c = std::min(column, last_of(columns));
    return std::max(available(columns, c) - occupied(items, columns, c), 0.0f);
}

float column_room(std::span<const DockItem> items, Columns columns, std::size_t column) {
    if (columns.rects.empty()) return 0;
    // The index items.size() matches no item, so nothing is skipped and every sized member counts.
    return room(items, columns, items.size(), std::min(column, last_of(columns)));
}

// Tries the mildest change first: stay, move whole, shrink in place, move and shrink, then hide
// containers. An empty result means either that nothing has to change or that nothing helped.
ItemFit fit_item_in(float minimum, std::span<const DockItem> items, Columns columns, std::size_t index,
                    bool may_move, std::span<const std::size_t> try_columns) {
    ItemFit fit;
    // 1. Nothing to fit.
    if (columns.rects.empty() || index >= items.size()) return fit;
    const DockItem& item = items[index];
    const float need = item_size(item);
    if (need <= 0 || item.floating || in_big_slot(item.column)) return fit;

    // 2-3. It fits where it is.
    const float floor = item.collapsed ? need : std::min(minimum, need);
    const std::size_t c = std::min<std::uint64_t>(item.column, last_of(columns));
    const float here = room(items, columns, index, c);
    if (here >= need) return fit;

    // 4. Another column holds it whole.
    if (may_move && !try_columns.empty()) {
        if (const auto t = first_with_room(items, columns, index, c, try_columns, need)) {
            fit.moved_to = t;
            return fit;
        }
    }

    // 5. It shrinks to the room of its column, or of another column that holds at least its floor.
    if (!item.collapsed) {
        if (here >= floor) {
            // Rounded down so that the new height cannot exceed the room: 204.7 becomes 204.
            fit.height = std::floor(here);
            return fit;
        }
        if (may_move) {
            if (const auto t = first_with_room(items, columns, index, c, try_columns, floor)) {
                fit.moved_to = t;
                fit.height = std::floor(room(items, columns, index, *t));
                return fit;
            }
        }
    }

    // 6. Containers below make way, bottom first, until the floor fits; nothing changes when they cannot.
    std::vector<std::size_t> gone;
    // Walks every sized container of the column, including any above the item. With 370 available,
    // a needed 200 and containers of 100 and 150, the room is only 104; hiding the lower one, of
    // 150, raises it to 262 and the item keeps its full height.
    for (const std::size_t k : bottom_first(items, columns, c)) {
        if (k == index || !items[k].kind.is_container()) continue;
        gone.push_back(k);
        const float r = available(columns, c) - taken(items, columns, c, [&](std::size_t j) {
                            return j == index || std::ranges::find(gone, j) != gone.end();
                        });
        if (r >= floor) {
            // The hidden list is handed over only once the floor fits, so a failed attempt hides
            // nothing.
            fit.hidden = std::move(gone);
            if (r < need) fit.height = std::floor(r);
            return fit;
        }
    }
    return fit;
}

// Unlike the measuring functions, a column index past the last one gives an empty plan instead of
// being clamped.
ColumnFit fit_column_pinned(std::span<const DockItem> items, Columns columns, std::size_t column,
                            std::span<const float> minimums, std::optional<std::size_t> pinned,
                            std::span<const std::size_t> fixed, std::span<const std::size_t> try_columns) {
    ColumnFit fit;
    if (columns.rects.empty() || column > last_of(columns)) return fit;
    // Each step changes this copy, so later steps measure the column as it stands after the
    // earlier ones.
    std::vector<DockItem> copy(items.begin(), items.end());
    const auto overflow = [&] { return occupied(copy, columns, column) - available(columns, column); };
    if (overflow() <= 0) return fit;

    const auto is_fixed = [&](std::size_t i) { return std::ranges::find(fixed, i) != fixed.end(); };
    const auto minimum = [&](std::size_t i) { return i < minimums.size() ? minimums[i] : 0.0f; };

    // Each pass walks the column's sized members bottom first and stops once the column fits.
    const auto pass = [&](auto&& act) {
        for (const std::size_t i : bottom_first(copy, columns, column)) {
            if (overflow() <= 0) return;
            act(i);
        }
    };
    const auto move = [&](std::size_t i) {
        // Comparing an index with an empty optional is false, so without a pinned item nothing is
        // exempt here.
        if (i == pinned || is_fixed(i)) return;
        const auto t = first_with_room(copy, columns, i, column, try_columns, item_size(copy[i]));
        if (!t) return;
        // One past the highest order puts the item at the bottom of its new column; an empty
        // column starts at 0.
        std::optional<std::uint32_t> highest;
        for (const DockItem& other : copy) {
            if (!other.floating && other.column == *t) highest = std::max(highest.value_or(0), other.order);
        }
        copy[i].column = *t;
        copy[i].order = highest ? *highest + 1 : 0;
        fit.moved.emplace_back(i, *t);
    };
    const auto shrink = [&](std::size_t i) {
        DockItem& item = copy[i];
        if (item.collapsed) return;
        const float spare = item.height - std::min(minimum(i), item.height);
        // Rounding the overflow up keeps the cut in whole units: an overflow of 12.3 with 40 to
        // spare cuts 13. With less to spare, the item gives all of it and the pass goes on to the
        // next one up.
        const float cut = std::max(0.0f, std::min(spare, std::ceil(overflow())));
        if (cut <= 0) return;
        item.height -= cut;
        fit.resized.emplace_back(i, item.height);
    };
    const auto hide = [&](std::size_t i) {
        if (i == pinned || !copy[i].kind.is_container()) return;
        // Both fields must be cleared, because a collapsed item still measures as a title bar
        // whatever its height says.
        copy[i].height = 0;
        copy[i].collapsed = false;
        fit.hidden.push_back(i);
    };
    pass(move);
    pass(shrink);
    // Moving is tried again because an item that was too tall for another column may fit there
    // after shrinking. Such an item then stands in both resized and moved.
    pass(move);
    pass(hide);
    return fit;
}

// Shrinks items only in the columns it moves something into, not in the overfull one, so that
// column should have been through fit_column_pinned first. Unlike there, panels and the pinned
// item can be hidden.
ColumnFit fit_overflow(std::span<const DockItem> items, Columns columns, std::size_t column,
                       std::span<const float> minimums, std::optional<std::size_t> pinned, bool pinned_moves,
                       std::span<const std::size_t> fixed, std::span<const std::size_t> try_columns) {
    ColumnFit fit;
    if (columns.rects.empty() || column > last_of(columns)) return fit;
    std::vector<DockItem> copy(items.begin(), items.end());
    const auto overflow = [&](std::size_t c) { return occupied(copy, columns, c) - available(columns, c); };
    if (overflow(column) <= 0) return fit;

    const auto is_fixed = [&](std::size_t i) { return std::ranges::find(fixed, i) != fixed.end(); };
    const auto minimum = [&](std::size_t i) { return i < minimums.size() ? minimums[i] : 0.0f; };
    const auto spare = [&](std::size_t i) {
        return copy[i].collapsed ? 0.0f : copy[i].height - std::min(minimum(i), copy[i].height);
    };
    // What column t's items can give up by shrinking to their minimums.
    const auto give = [&](std::size_t t) {
        float sum = 0;
        for (const std::size_t j : bottom_first(copy, columns, t)) sum += spare(j);
        return sum;
    };
    // Column t shrinks bottom first, each item by no more than its overflow rounded up, until it fits.
    const auto shrink = [&](std::size_t t) {
        for (const std::size_t j : bottom_first(copy, columns, t)) {
            const float over = overflow(t);
            if (over <= 0) return;
            const float cut = std::max(0.0f, std::min(spare(j), std::ceil(over)));
            if (cut <= 0) continue;
            copy[j].height -= cut;
            // Several items may move into the same column and shrink it repeatedly, so an existing
            // entry is updated and each item keeps one entry with its final height.
            const auto entry = std::ranges::find(fit.resized, j, &std::pair<std::size_t, float>::first);
            if (entry == fit.resized.end()) {
                fit.resized.emplace_back(j, copy[j].height);
            } else {
                entry->second = copy[j].height;
            }
        }
    };
    // The column's sized items bottom first, grouped: the groups in the order given, each bottom first.
    const auto in_groups = [&](std::initializer_list<std::function<bool(std::size_t)>> groups) {
        // The members are listed once per call, so moves made while walking the result do not
        // disturb it. The groups passed in must not overlap, or an item would be handled twice.
        const auto members = bottom_first(copy, columns, column);
        std::vector<std::size_t> out;
        for (const auto& group : groups) std::ranges::copy_if(members, std::back_inserter(out), group);
        return out;
    };
    const auto other = [&](std::size_t i) { return i != pinned && !is_fixed(i); };
    const auto is_pinned = [&](std::size_t i) { return i == pinned; };
    const auto fixed_other = [&](std::size_t i) { return i != pinned && is_fixed(i); };

    // 1. Moves: the other items, then the pinned one when it may move, then the fixed ones; each goes to the first
    //    column to try where it fits once the items there shrink.
    const auto pinned_group = [&](std::size_t i) { return pinned_moves && is_pinned(i); };
    for (const std::size_t i : in_groups({other, pinned_group, fixed_other})) {
        if (overflow(column) <= 0) return fit;
        // The least height the item can take: its full title bar when collapsed, otherwise its
        // height less what it can spare.
        const float floor = copy[i].collapsed ? collapsed_height() : copy[i].height - spare(i);
        for (const std::size_t t : try_columns) {
            // An item of height 200 with minimum 120 fits a column with room 60 whose items can
            // give 80, since 140 covers the 120. It enters at 200 and overflows by 140; shrink
            // takes 80 from it and 60 from the others.
            if (t == column || t >= columns.rects.size() || room(copy, columns, i, t) + give(t) < floor) continue;
            std::optional<std::uint32_t> highest;
            for (const DockItem& item : copy) {
                if (!item.floating && item.column == t) highest = std::max(highest.value_or(0), item.order);
            }
            copy[i].column = t;
            // Being last in order also makes the moved item the first that shrink reaches, so it
            // gives up its own spare height before the items already there.
            copy[i].order = highest ? *highest + 1 : 0;
            fit.moved.emplace_back(i, t);
            shrink(t);
            break;
        }
    }

    // 2. Hiding what still does not fit: the other container windows, the pinned item, the other panels, the fixed
    //    ones last.
    const auto container = [&](std::size_t i) { return other(i) && copy[i].kind.is_container(); };
    const auto panel = [&](std::size_t i) { return other(i) && !copy[i].kind.is_container(); };
    for (const std::size_t i : in_groups({container, is_pinned, panel, fixed_other})) {
        if (overflow(column) <= 0) break;
        copy[i].height = 0;
        copy[i].collapsed = false;
        fit.hidden.push_back(i);
    }
    return fit;
}

std::optional<std::pair<std::size_t, std::uint32_t>> drop_target(float x, float y, const DockLayout& layout,
                                                                  std::span<const Rect> rects,
                                                                  std::span<const DockItem> items) {
    // 1. The first column whose span holds the pointer's x.
    std::optional<std::size_t> column;
    for (std::size_t c = 0; c < rects.size(); ++c) {
        // Both edges count as inside, so a pointer on an edge shared by two columns goes to the
        // one listed first.
        if (rects[c].x <= x && x <= rects[c].x + rects[c].w) {
            column = c;
            break;
        }
    }
    if (!column) return std::nullopt;

    // 2-3. Its placed items top to bottom; the slot is the first whose middle lies below the pointer.
    const Rect& r = rects[*column];
    std::vector<Rect> entries;
    for (const Placed& p : layout.placed) {
        // Layout entries carry no column number, so they are matched by their left edge.
        if (p.rect.x < r.x || p.rect.x > r.x + r.w) continue;
        if (p.item < items.size() && in_big_slot(items[p.item].column)) continue;
        entries.push_back(p.rect);
    }
    // A total order over floats keeps the sort well defined even for a NaN, where a plain
    // less-than would not be.
    std::ranges::stable_sort(entries, [](const Rect& a, const Rect& b) { return std::strong_order(a.y, b.y) < 0; });
    // For items at 100 with height 100 and at 208 with height 50, the middles are 150 and 233: a
    // pointer at 160 gives slot 1, and one at 240 gives slot 2, past the last item. A pointer
    // exactly on a middle falls after that item.
    std::uint32_t slot = 0;
    while (slot < entries.size() && !(y < entries[slot].y + entries[slot].h / 2)) ++slot;
    return std::pair{*column, slot};
}

void renumber_for_insert(std::vector<DockItem>& items, std::size_t index, std::uint64_t column, std::uint32_t slot) {
    if (index >= items.size()) return;
    items[index].column = column;
    // The pointers stay valid because the list is neither resized nor reordered; only the items'
    // fields change.
    std::vector<DockItem*> members;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != index && !items[i].floating && items[i].column == column) members.push_back(&items[i]);
    }
    std::ranges::stable_sort(members, {}, [](const DockItem* item) { return item->order; });
    // A slot past the end appends. With members of orders 2, 5 and 9, inserting at slot 1 gives
    // them 0, 2 and 3, and the inserted item 1. The column the item came from is not renumbered.
    members.insert(members.begin() + std::min<std::size_t>(slot, members.size()), &items[index]);
    std::uint32_t order = 0;
    for (DockItem* item : members) item->order = order++;
}

}  // namespace vandel::dock_model
