/*
 * Builds the element trees of the quest tracker and the bestiary tracker from their keys. Both
 * start from tracker_frame and fill its body with a clipped box whose content is moved up by the
 * scroll offset. The quest tracker places one element that holds all missions, while the bestiary
 * tracker creates a widget per visible row and adds its own scrollbar. Nothing is remembered
 * between calls: scroll, frame and collapsed state come from the key.
 */
#include "client/app/hud_frame/tracker_roots.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/app/cyclopedia/bestiary/tracker_rows.hpp"
#include "client/app/hud_frame/quest_missions.hpp"
#include "client/app/quests/quest_tracker.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "client/chrome/dock_panel/panel_msg.hpp"
#include "client/dock_model/dock.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/scrollbar.hpp"
#include "ui/widgets/state_view.hpp"

namespace vandel::app::hud_frame {

namespace {

namespace ku = kemu::ui;
using chrome::dock_panel::DockPanel;
using chrome::dock_panel::PanelMsg;

// Wraps a panel action as a UI message; the panel number tells the receiver which dock panel is
// meant.
ku::Msg panel_msg(PanelMsg::Kind kind, std::uint64_t panel) { return ui_bridge::UiMsg{PanelMsg{kind, panel}}; }

// The common frame of both trackers: titled, tracker-styled, with a grip, collapsing and closing its panel.
DockPanel tracker_frame(std::uint64_t panel, std::string_view key, ku::strings::Str title,
                        const kemu::graphics::Rect& frame, bool collapsed) {
    DockPanel dock_panel;
    dock_panel.title = ku::strings::Text(title);
    // The panel number goes into both messages and into the dock kind, so the header's buttons act
    // on the same panel that the dock knows.
    dock_panel.on_collapse = panel_msg(PanelMsg::Kind::TogglePanelCollapsed, panel);
    dock_panel.on_close = panel_msg(PanelMsg::Kind::ClosePanel, panel);
    dock_panel.kind = dock_model::DockKind::panel(panel);
    dock_panel.key = key;
    dock_panel.frame = frame;
    dock_panel.collapsed = collapsed;
    dock_panel.grip = true;
    dock_panel.tracker_style = true;
    return dock_panel;
}

// Makes a clipped box with `count` equally high rows, each moved up by the scroll. A count of 0
// gives the bare box, to which bestiary_tracker_root adds its own rows.
ku::tree::Element rows_box(std::size_t count, float row_h, float scroll) {
    ku::tree::Element rows = ku::tree::Element::make(chrome::dock_panel::PanelBox{}).named("rows");
    rows.common.clip = true;
    rows.common.layout.width = ku::layout::Size::fill();
    rows.common.layout.height = ku::layout::Size::fill();
    for (std::size_t i = 0; i < count; ++i) {
        ku::tree::Element row = ku::tree::Element::make(chrome::dock_panel::PanelBox{});
        // The key is the position in the list, so a row's identity belongs to its place and not to
        // what it shows.
        row.common.key = ku::id::Segment::key(static_cast<std::int64_t>(i));
        row.common.layout.top = ku::widgets::to_parent(ku::layout::Edge::Top, static_cast<float>(i) * row_h - scroll);
        row.common.layout.height = ku::layout::Size::fixed(row_h);
        row.common.layout.width = ku::layout::Size::fill();
        rows.common.children.push_back(std::move(row));
    }
    return rows;
}

// The body's 6 px scrollbar along its right edge.
struct RowsScrollbar final : ku::tree::Widget {
    float offset = 0, view = 0, content = 0;
    std::string_view kind() const override { return "scrollbar"; }
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override {
        // Negative values become 0 first, because converting a negative float to an unsigned type
        // is undefined. The offset is rounded and the two lengths are cut: an offset of 100.6
        // becomes 101, a view of 100.6 becomes 100.
        const auto whole = [](float v) { return static_cast<std::size_t>(std::max(v, 0.0f)); };
        ku::widgets::scrollbar::paint_scrollbar(cx, r, whole(std::round(offset)), whole(view), whole(content));
    }
};

// The strip is as high as its parent and fixed to the right edge, so it stays in place while the
// rows move. All three lengths must be in the same unit, as the scrollbar relates them to each
// other.
ku::tree::Element scrollbar_strip(float offset, float view, float content) {
    ku::tree::Common common;
    common.layout.right = ku::widgets::to_parent(ku::layout::Edge::Right, 0);
    common.layout.top = ku::widgets::to_parent(ku::layout::Edge::Top, 0);
    common.layout.width = ku::layout::Size::fixed(6);
    common.layout.height = ku::layout::Size::fill();
    RowsScrollbar bar;
    bar.offset = offset;
    bar.view = view;
    bar.content = content;
    return ku::tree::Element::make(std::move(bar), std::move(common));
}

}  // namespace

ku::tree::Element quest_tracker_root(const QuestTrackerKey& key) {
    auto panel = tracker_frame(dock_model::quest_tracker_panel, "quest_tracker", 110, key.frame, key.collapsed);
    std::vector<std::size_t> counts;
    // The layout needs only the number of lines per mission, in mission order, and returns each
    // mission's top along with the total height.
    for (const auto& m : key.missions) counts.push_back(m.lines.size());
    auto [tops, total] = quests::quest_tracker_layout(counts);
    Missions missions;
    // The missions are copied because the key is only borrowed, while the element has to own what
    // it paints. The tops must stay in the same order as the missions.
    missions.missions = key.missions;
    missions.tops = std::move(tops);
    ku::tree::Element lines = ku::tree::Element::make(std::move(missions)).named("missions");
    lines.common.layout.width = ku::layout::Size::fill();
    // With no missions the total could be 0; the element then still gets a height of 1 px.
    lines.common.layout.height = ku::layout::Size::fixed(std::max(total, 1.0f));
    // A scroll of 40 puts the top at -40, so the content moves up while the body stays where it
    // is.
    lines.common.layout.top = ku::widgets::to_parent(ku::layout::Edge::Top, -key.scroll);
    // The missions scroll inside the body, which the frame clips to its place: none of their lines paints over
    // the frame's edge below it.
    ku::tree::Element body = ku::tree::Element::make(chrome::dock_panel::PanelBox{}).named("body");
    body.common.clip = true;
    body.common.children.push_back(std::move(lines));
    panel.body = std::move(body);
    return std::move(panel).element();
}

ku::tree::Element bestiary_tracker_root(const BestiaryTrackerKey& key) {
    auto panel = tracker_frame(dock_model::bestiary_tracker_panel, "bestiary_tracker", 111, key.frame, key.collapsed);
    // The height left for rows: a frame 224 high leaves 200, and one lower than 24 leaves 0
    // instead of a negative height.
    const float view = std::max(0.0f, key.frame.h - 22.0f - 2.0f);
    ku::tree::Element rows = rows_box(0, row_height, key.scroll);
    // The loop below adds nothing in this case, so the empty state is alone in the box with the
    // scrollbar strip.
    if (key.rows.empty()) {
        // Nothing to follow: the empty state, with a way to the bestiary.
        auto open = ku::widgets::button::Button::label(ku::strings::Text(ku::strings::str::open_bestiary), panel_msg(PanelMsg::Kind::OpenBestiaryFromTracker, 0))
                        .named("open_bestiary");
        rows.common.children.push_back(ku::widgets::state_view::StateView::empty(ku::strings::Text(ku::strings::str::no_creatures_tracked), std::move(open)).named("empty"));
    }
    // Only the rows that meet the body's view are mounted.
    const float width = cyclopedia::bestiary::row_width(key.frame.w);
    for (std::size_t i = 0; i < key.rows.size(); ++i) {
        const float y = static_cast<float>(i) * row_height - key.scroll;
        // Rows that only touch an edge are left out. With a view of 200 and a scroll of 50, row 0
        // ends at -14 and is skipped, row 1 reaches from -14 to 22 and is mounted, row 6 starts at
        // 166 and is mounted, and row 7 starts at 202 and is skipped.
        if (!(y < view && y + row_height > 0)) continue;
        cyclopedia::bestiary::TrackerRowWidget widget;
        widget.row = key.rows[i];
        // Index and key count in the full list and not among the mounted rows, so a row keeps both
        // while others scroll in and out of view.
        widget.index = i;
        ku::tree::Common common;
        common.key = ku::id::Segment::key(static_cast<std::int64_t>(i));
        common.layout.left = ku::widgets::to_parent(ku::layout::Edge::Left, 0);
        common.layout.top = ku::widgets::to_parent(ku::layout::Edge::Top, y);
        common.layout.width = ku::layout::Size::fixed(width);
        common.layout.height = ku::layout::Size::fixed(row_height);
        rows.common.children.push_back(ku::tree::Element::make(std::move(widget), std::move(common)));
    }
    // The content height comes from all rows, mounted or not: 10 creatures give 360. Counting just
    // the mounted ones would make the scrollbar show the wrong extent.
    rows.common.children.push_back(scrollbar_strip(key.scroll, view, row_height * static_cast<float>(key.rows.size())));
    panel.body = std::move(rows);
    return std::move(panel).element();
}

}  // namespace vandel::app::hud_frame
