/*
 * Mounts a window of rows from the application's items and paints the list, its rows, headings and
 * scrollbar. structure() clamps the first row and decides what to mount; measure(), the scrollbar
 * and the wheel work from the count it stored, and paint() stores the height a later structure
 * pass uses. The wheel moves the first row, and the next structure pass mounts the new window.
 */
#include "ui/widgets/list.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "base/numeric.hpp"
#include "ui/text.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/scrollbar.hpp"

namespace kemu::ui::widgets::list {
namespace {

// Theme tokens.
constexpr std::size_t SELECTED_FILL = 56, HOVER_FILL = 55, SELECTED_INK = 57;
constexpr std::size_t HEADER_RULE = 52, HEADER_INK = 54;
constexpr std::size_t GROUP_FILL = 52, GROUP_TITLE = 89, GROUP_DETAIL = 88;
constexpr float GROUP_INSET = 6, GROUP_TOP = 3;

// Counts complete rows: 100 px of 16 px rows gives 6.
std::size_t rows_in(float height, float row) { return base::saturating_cast<std::size_t>(std::floor(height / row)); }

std::size_t saturating_add(std::size_t a, std::size_t b) { return base::checked_add(a, b).value_or(SIZE_MAX); }

}  // namespace

std::optional<std::vector<tree::Child>> ListWidget::structure(AppRef app, const std::vector<id::Segment>& current) {
    // 1. The items and the window of rows in view.
    std::vector<ListItem> all = items ? items(app) : std::vector<ListItem>{};
    const std::size_t n = all.size();
    count = n;
    // Runs before the clamp below, so a position past the end is still brought into range.
    if (scroll_to) first = scroll_to(app);
    std::size_t end = n;
    if (row_height) {
        const float h = *row_height;
        // Computed from the item count, because the height of the last paint would be out of date
        // once items come or go. Three rows of 16 px give 48.
        if (auto_height) view_height = static_cast<float>(std::min(n, cap_rows)) * h;
        const std::size_t per_view = rows_in(view_height, h);
        // Stops at the last full view: 20 items with 6 per view allow a first row of at most 14. A
        // list that has become shorter pulls its window back here.
        first = std::min(first, per_view >= n ? 0 : n - per_view);
        if (h > 0) {
            // Rounds up so that a partly visible row is mounted too: 100 px of 16 px rows shows 7,
            // not 6. The minimum of 1 mounts a row even while the height is still 0 before the
            // first paint.
            const std::size_t shown =
                std::max(base::saturating_cast<std::size_t>(std::ceil(view_height / h)), std::size_t{1});
            end = std::min(n, saturating_add(first, shown));
        }
    } else {
        first = 0;
    }
    // 2. Nothing to do while the visible keys stay the same, in the same order.
    std::vector<std::string> visible;
    visible.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) visible.push_back(all[i].key);
    // Compares the keys before any row builder runs, so an unchanged window builds nothing.
    if (last_keys && *last_keys == visible) return std::nullopt;
    last_keys = visible;
    // 3. Keep the rows already mounted, build the others. Of two items with one key only the first is shown.
    std::unordered_set<std::string_view> mounted;
    for (const id::Segment& s : current) {
        if (std::holds_alternative<id::Segment::Key>(s.value)) mounted.insert(s.text());
    }
    // Holds views into the keys of `all`, which must stay unmoved until the loop ends.
    std::unordered_set<std::string_view> listed;
    std::vector<tree::Child> out;
    out.reserve(visible.size());
    for (std::size_t i = first; i < end; ++i) {
        const std::string& key = all[i].key;
        if (!listed.insert(key).second) continue;
        // A kept row is not rebuilt: whatever its builder copied from the item stays as it was
        // when mounted, even if the item changes under the same key.
        if (mounted.contains(key)) {
            out.push_back(tree::Child::keep(id::Segment::key(key)));
        } else {
            tree::Element row = all[i].row();
            // Replaces any key the row builder set, so that the next pass can find this row among
            // the mounted ones.
            row.common.key = id::Segment::key(key);
            out.push_back(tree::Child::make(std::move(row)));
        }
    }
    return out;
}

// Needs the count from a structure pass. With 16 px rows, 8 items measure 128 px, or 80 px under a
// cap of 5.
std::pair<float, float> ListWidget::measure(const layout::MeasureCx&) const {
    if (!row_height || !auto_height) return {0, 0};
    return {0, static_cast<float>(std::min(count, cap_rows)) * *row_height};
}

void ListWidget::paint(paint::PaintCx&, const graphics::Rect& r) {
    // Read by the next structure pass and by the wheel, so a resized list adjusts its mounted rows
    // after the paint, not during it.
    view_height = r.h;
}

void ListWidget::paint_over(paint::PaintCx& cx, const graphics::Rect& r) {
    if (!row_height) return;
    // The bar is 6 px wide at the right edge of the 9 px lane, which leaves 3 px between it and
    // the rows.
    const graphics::Rect bar{r.x + r.w - SCROLLBAR_WIDTH, r.y, SCROLLBAR_WIDTH, r.h};
    scrollbar::paint_scrollbar(cx, bar, first, rows_in(r.h, *row_height), count);
}

std::array<float, 4> ListWidget::extra_pad() const {
    if (!row_height) return {0, 0, 0, 0};
    return {0, 0, SCROLLBAR_RESERVE, 0};
}

std::optional<Msg> ListWidget::event(const input::WidgetEvent& e) {
    const auto* wheel = std::get_if<input::WidgetEvent::Wheel>(&e.value);
    // A wheel turned only sideways (or a step that is not a number) scrolls nothing.
    if (!wheel || scroll_to || !(wheel->dy > 0 || wheel->dy < 0)) return std::nullopt;
    // Stays 0 without a row height, which pins the first row at 0.
    std::size_t max_first = 0;
    if (row_height) {
        const std::size_t per_view = rows_in(view_height, *row_height);
        max_first = count > per_view ? count - per_view : 0;
    }
    // Moves one row per event, however large the step; a positive step goes towards the start.
    const std::size_t next = wheel->dy > 0 ? (first > 0 ? first - 1 : 0) : saturating_add(first, 1);
    first = std::min(next, max_first);
    return std::nullopt;
}

List::operator tree::Element() && {
    ListWidget w = std::move(widget);
    const layout::Size height = common.layout.height;
    // A fixed height is known before any paint, so the first structure pass can already mount a
    // full window.
    if (height.tag == layout::Size::Tag::Fixed) w.view_height = height.value;
    if (w.row_height && height.tag == layout::Size::Tag::Auto) {
        w.auto_height = true;
        // A maximum of 100 px with 16 px rows caps the list at 6 rows, so it grows to 96 px and
        // shows no partial row.
        if (common.layout.max_h) w.cap_rows = rows_in(*common.layout.max_h, *w.row_height);
    }
    return tree::Element(std::move(common), std::make_unique<ListWidget>(std::move(w)));
}

bool RowWidget::is_selected() const {
    const auto* c = selected.last();
    return c && *c;
}

void RowWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    // Selection wins over hover.
    if (is_selected()) cx.fill(r, cx.theme[SELECTED_FILL]);
    else if (cx.interaction.hovered) cx.fill(r, cx.theme[HOVER_FILL]);
}

std::optional<tokens::Srgb8> RowWidget::ink(const tokens::Theme& theme) const {
    // Without an ink of its own, an unselected row leaves its labels their colours.
    if (!is_selected()) return std::nullopt;
    return theme[SELECTED_INK];
}

std::optional<Msg> RowWidget::event(const input::WidgetEvent& e) {
    return picture::left_click(msg, e);
}

namespace {
// A full-width row of h px laying its children out along x, 6 px apart.
ListRow row_of(float h) {
    ListRow r = ListRow{}.size(Size::fill(1), Size::fixed(h)).gap(6);
    r.common.layout.direction = layout::Direction::Row;
    return r;
}
}  // namespace

ListRow ListRow::make() { return row_of(16).padding(6, 3, 6, 0).align(Align::Start); }

ListRow ListRow::tall() { return row_of(34).padding(1, 1, 6, 1).align(Align::Center); }

void HeaderWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    cx.fill({r.x, r.y + r.h - 1, r.w, 1}, cx.theme[HEADER_RULE]);
}

std::optional<tokens::Srgb8> HeaderWidget::ink(const tokens::Theme& theme) const { return theme[HEADER_INK]; }

std::uint8_t GroupWidget::bind(AppRef app) {
    // A changed detail asks for a repaint alone, since this widget does not measure its texts.
    return detail && detail->eval(app) ? bind::REPAINT : bind::UNCHANGED;
}

void GroupWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    cx.fill(r, cx.theme[GROUP_FILL]);
    constexpr scale::TextSize TITLE{10}, DETAIL{9};
    cx.text(title, TITLE, true, cx.theme[GROUP_TITLE], r.x + GROUP_INSET, r.y + GROUP_TOP);
    if (!detail || !detail->last()) return;
    const strings::Resolved d = detail->last()->resolve();
    const float w = cx.metrics.measure(d.view(), DETAIL.px());
    // Lowers the smaller text by the difference in ascent so both share a baseline: ascents of 8
    // and 7 would move it down 1 px.
    const float baseline = cx.metrics.ascent(TITLE.px()) - cx.metrics.ascent(DETAIL.px());
    cx.text_str(d.view(), DETAIL, false, cx.theme[GROUP_DETAIL], r.x + r.w - GROUP_INSET - w,
                r.y + GROUP_TOP + baseline);
}

}  // namespace kemu::ui::widgets::list
