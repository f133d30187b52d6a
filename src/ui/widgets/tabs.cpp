/*
 * Builds page switchers out of tab widgets and lays out, paints and handles clicks on those tabs.
 * The build functions give each tab its own message from select(i) and a boolean from
 * is_current(), which compares the application's page number with the tab's index. A click only
 * returns the message; the look changes when the application's answer does, at the next evaluation
 * of that boolean. tab_width() and TabWidget::paint() walk the same pieces with the same gaps and
 * have to be changed together, or texts leave their tab or overlap.
 */
#include "ui/widgets/tabs.hpp"

#include <algorithm>
#include <cmath>

#include "ui/text.hpp"
#include "ui/widgets/new_marker.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/side_list.hpp"

namespace kemu::ui::widgets::tabs {

namespace {
constexpr std::size_t STRIP_MAX = 6;
constexpr float TAB_HEIGHT = 18, ICON_TAB_HEIGHT = 34, STRIP_GAP = 2;
// The two starts are shared by tab_width() and TabWidget::paint(): a label begins 39 px in beside
// an icon and 8 px in without one.
constexpr float ICON_START = 39, TEXT_START = 8, END_PAD = 8, DOT_ROOM = 10;
constexpr float BADGE_GAP = 4, MARKER_GAP = 3, CLOSE_PAD = 6;
constexpr scale::TextSize LABEL{10}, SMALL{9}, CYC_LABEL{12};
constexpr std::string_view MARKER = "*", CLOSE = "\u00d7";
constexpr std::size_t SELECTED_FILL = 56, SELECTED_TEXT = 57, FILL = 72, FILL_HOT = 73, LIGHT = 1, DARK = 2,
                      TEXT = 88, BADGE = 90, MARKER_TOKEN = 54;
constexpr float CYC_SIDE = 34, CYC_SELECTED_WIDTH = 150, CYC_TEXT_START = 38, CYC_TEXT_END = 4;

std::optional<paint::Interaction> forced_hover(bool highlight) {
    if (!highlight) return std::nullopt;
    return paint::Interaction{true, false, false};
}

// The unselected tab face: fill (lighter under the pointer) and a one-pixel raised border.
void paint_face(paint::PaintCx& cx, const graphics::Rect& r) {
    cx.fill(r, cx.theme[cx.interaction.hovered ? FILL_HOT : FILL]);
    cx.inset(r, cx.theme[LIGHT], cx.theme[DARK], 1);
}

std::optional<Msg> left(const Msg& msg, const input::WidgetEvent& e) {
    if (picture::is_left_click(e)) return msg;
    return std::nullopt;
}
}  // namespace

// A label 40 px wide with a 10 px badge gives 10 + 4 + 40 + 8 + 8 = 70; parts the page lacks add
// nothing. The sum is rounded up, so a fractional text width does not lose its last part.
float tab_width(const text::TextMetrics& m, const Page& page, bool closable) {
    const float label = m.measure(page.label.resolve().view(), LABEL.px());
    const float badge = page.badge ? m.measure(page.badge->resolve().view(), SMALL.px()) + BADGE_GAP : 0;
    const float marker = page.marker ? m.measure(MARKER, LABEL.px()) + MARKER_GAP : 0;
    const float close = closable ? m.measure(CLOSE, SMALL.px()) + CLOSE_PAD : 0;
    return std::ceil(close + marker + badge + label + (page.icon ? ICON_START : TEXT_START) +
                     (page.dot ? DOT_ROOM : 0) + END_PAD);
}

bind::Prop<bool> is_current(CurrentFn current, std::size_t index) {
    return bind::Prop<bool>::from([current = std::move(current), index](AppRef app) {
        const std::int64_t c = (*current)(app);
        // A negative page number is ruled out before the cast, which would turn -1 into 2^64 - 1.
        return c >= 0 && static_cast<std::uint64_t>(c) == index;
    });
}

std::pair<float, float> TabWidget::measure(const layout::MeasureCx& mcx) const {
    return {tab_width(*mcx.metrics, page, closable), TAB_HEIGHT};
}

void TabWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    const bool sel = is_selected();
    if (sel) cx.fill(r, cx.theme[SELECTED_FILL]);
    else paint_face(cx, r);
    const tokens::Srgb8 text = cx.theme[sel ? SELECTED_TEXT : TEXT];
    float start = r.x + TEXT_START;
    if (page.icon) {
        const auto iw = static_cast<float>(page.icon->width), ih = static_cast<float>(page.icon->height);
        cx.art(*page.icon, {r.x + 1, r.y + std::floor((r.h - ih) / 2), iw, ih});
        // Does not follow the icon's own width, so an icon wider than 38 px would run under the
        // label.
        start = r.x + ICON_START;
    }
    const float ty = r.y + std::floor((r.h - LABEL.px()) / 2);
    const strings::Resolved label = page.label.resolve();
    cx.text_str(label.view(), LABEL, false, text, start, ty);
    // From here the cursor moves past each piece drawn, so a piece that is absent leaves no gap.
    float cursor = start + cx.metrics.measure(label.view(), LABEL.px());
    if (page.badge) {
        cursor += BADGE_GAP;
        const strings::Resolved badge = page.badge->resolve();
        // Lowers the smaller badge by the difference of the two ascents, so both texts stand on
        // one baseline: with ascents of 9 and 8 it sits 1 px lower.
        cx.text_str(badge.view(), SMALL, false, cx.theme[sel ? SELECTED_TEXT : BADGE], cursor,
                    ty + cx.metrics.ascent(LABEL.px()) - cx.metrics.ascent(SMALL.px()));
        cursor += cx.metrics.measure(badge.view(), SMALL.px());
    }
    if (page.marker) {
        cursor += MARKER_GAP;
        cx.text_str(MARKER, LABEL, false, cx.theme[MARKER_TOKEN], cursor, ty);
        cursor += cx.metrics.measure(MARKER, LABEL.px());
    }
    if (page.dot) new_marker::paint_dot(cx, cursor + 4, r.y + std::floor((r.h - 6) / 2));
}

std::optional<tokens::Srgb8> TabWidget::ink(const tokens::Theme& theme) const {
    return theme[is_selected() ? SELECTED_TEXT : TEXT];
}

std::optional<Msg> TabWidget::event(const input::WidgetEvent& e) {
    const auto* click = std::get_if<input::WidgetEvent::Click>(&e.value);
    if (!click) return std::nullopt;
    if (click->button.kind == platform::MouseButton::Kind::Left) return select_message;
    if (click->button.kind == platform::MouseButton::Kind::Right) return alt_message;
    return std::nullopt;
}

tree::WidgetState TabWidget::state() const {
    tree::WidgetState s;
    s.text = page.label.resolve().str();
    s.selected = is_selected();
    return s;
}

// Equals the close term in tab_width(), which is how a closable tab comes to have room for this
// area.
std::pair<float, float> TabClose::measure(const layout::MeasureCx& mcx) const {
    return {mcx.metrics->measure(CLOSE, SMALL.px()) + CLOSE_PAD, TAB_HEIGHT};
}

void TabClose::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    cx.text_str(CLOSE, SMALL, false, cx.ink ? *cx.ink : cx.theme[TEXT], r.x + 3,
                r.y + std::floor((r.h - SMALL.px()) / 2));
}

std::optional<Msg> TabClose::event(const input::WidgetEvent& e) { return left(msg, e); }

Tab Tab::base(Page page, Msg select_message) {
    Tab t;
    t.common.layout.height = Size::fixed(TAB_HEIGHT);
    // The highlight flag is read before the page is moved from on the next line.
    t.common.forced = forced_hover(page.highlight);
    t.widget.page = std::move(page);
    t.widget.select_message = std::move(select_message);
    return t;
}

// Sets closable, so that tab_width() counts the room, and adds the TabClose child that uses it,
// pinned to the tab's top and bottom and 5 px from its right edge. Doing one without the other
// would leave an empty gap or put the cross over the tab's own content.
Tab Tab::close(Msg msg, strings::Str tooltip) && {
    widget.closable = true;
    auto w = std::make_unique<TabClose>();
    w->msg = std::move(msg);
    Common c;
    c.key = id::Segment::name("close");
    c.tooltip = strings::Text(tooltip);
    c.layout.right = to_parent(Edge::Right, 5);
    c.layout.top = to_parent(Edge::Top, 0);
    c.layout.bottom = to_parent(Edge::Bottom, 0);
    common.children.emplace_back(std::move(c), std::move(w));
    return self();
}

Element Tabs::build(std::string_view name, std::vector<Page> pages, CurrentFn current, SelectFn select) {
    // Six pages still make a strip; with seven only the labels are moved out, and badges, icons,
    // markers, dots and highlights are dropped.
    if (pages.size() > STRIP_MAX) {
        std::vector<strings::Text> labels;
        labels.reserve(pages.size());
        for (Page& p : pages) labels.push_back(std::move(p.label));
        return side_list::SideList::build(name, std::move(labels), std::move(current), std::move(select));
    }
    // One page with an icon makes the whole strip 34 px high, replacing the 18 px that base() set,
    // so all its tabs stay level.
    bool icons = false;
    for (const Page& p : pages) icons = icons || p.icon;
    const float height = icons ? ICON_TAB_HEIGHT : TAB_HEIGHT;
    flex::Row strip = flex::Row{}.gap(STRIP_GAP).named(name);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Tab t = Tab::base(std::move(pages[i]), select(i));
        t.widget.selected = is_current(current, i);
        strip = std::move(strip).child(std::move(t).height(Size::fixed(height)).keyed(std::uint64_t{i}));
    }
    return strip;
}

// An unselected tab is a 34 px square. A selected one with a 120 px label needs 38 + 120 + 4 = 162
// px and gets them; a 100 px label needs 142 and stays at 150.
std::pair<float, float> CycTab::measure(const layout::MeasureCx& mcx) const {
    if (!selected.value_or(false)) return {CYC_SIDE, CYC_SIDE};
    // The shown tab is 150 px wide and widens where a larger text size needs more room for its label whole; a
    // picture as wide as the tab carries its own label.
    if (mcx.metrics == nullptr || (page.selected_art && page.selected_art->width > CYC_TEXT_START)) return {CYC_SELECTED_WIDTH, CYC_SIDE};
    const strings::Resolved label = page.label.resolve();
    const float needed = std::ceil(CYC_TEXT_START + mcx.metrics->measure_styled(true, label.view(), CYC_LABEL.px()) + CYC_TEXT_END);
    return {std::max(CYC_SELECTED_WIDTH, needed), CYC_SIDE};
}

void CycTab::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    if (selected.value_or(false)) {
        cx.fill(r, cx.theme[SELECTED_FILL]);
        if (page.selected_art) {
            const auto w = static_cast<float>(page.selected_art->width);
            const auto h = static_cast<float>(page.selected_art->height);
            cx.art(*page.selected_art, {r.x, r.y, w, h});
        }
        // A picture of the icon's size leaves the widened part to the label (cut with "…" where it is longer;
        // the tooltip holds it whole); a picture as wide as the tab carries its own.
        if (!page.selected_art || page.selected_art->width <= CYC_TEXT_START) {
            const strings::Resolved label = page.label.resolve();
            // At a width of 150 px this leaves 150 - 38 - 4 = 108 px, using the same margins that
            // measure() adds.
            const float room = r.w - CYC_TEXT_START - CYC_TEXT_END;
            cx.text_str(cx.metrics.truncate_styled(true, label.view(), room, CYC_LABEL.px()).text, CYC_LABEL, true,
                        cx.theme[SELECTED_TEXT], r.x + CYC_TEXT_START, r.y + std::floor((r.h - CYC_LABEL.px()) / 2));
        }
        return;
    }
    if (page.art) {
        // The picture stacks two states: rows 0 to 33 are the normal face and rows 34 to 67 the
        // hovered one.
        const std::uint8_t first = cx.interaction.hovered ? 34 : 0;
        cx.art_rows(*page.art, {r.x, r.y, static_cast<float>(page.art->width), CYC_SIDE}, first, 34);
    } else {
        paint_face(cx, r);
    }
}

std::optional<Msg> CycTab::event(const input::WidgetEvent& e) { return left(select_message, e); }

std::optional<std::string> CycTab::tooltip(const graphics::Rect&, const layout::MeasureCx&) const {
    return page.label.resolve().str();
}

flex::Row CycTabs::build(std::string_view name, std::vector<CycPage> pages, CurrentFn current, SelectFn select) {
    flex::Row row = flex::Row{}.gap(STRIP_GAP).named(name);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto w = std::make_unique<CycTab>();
        w->select_message = select(i);
        w->selected = is_current(current, i);
        Common c;
        c.forced = forced_hover(pages[i].highlight);
        c.key = id::Segment::key(std::to_string(i));
        // Moved last, because the highlight above is read from the same page.
        w->page = std::move(pages[i]);
        row = std::move(row).child(Element(std::move(c), std::move(w)));
    }
    return row;
}

}  // namespace kemu::ui::widgets::tabs
