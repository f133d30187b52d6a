/*
 * Builds the element trees of the quest and bestiary tracker panels from key values. Each root
 * takes the common frame, sets its body and then turns the panel into an element. The quest body
 * is one element carrying all missions and their tops, while the bestiary body is a clipped box of
 * equally high rows. Both scroll by moving their content up by the scroll value.
 */
#include "client/windows/trackers/trackers.hpp"

#include <algorithm>
#include <string>

#include "client/dock/dock.hpp"
#include "client/hud/dock_panel/dock_panel.hpp"
#include "client/ui_host/msg.hpp"
#include "client/windows/trackers/quest_missions.hpp"
#include "client/windows/trackers/quest_tracker.hpp"
#include "ui/widgets/builder.hpp"

namespace vandel::windows {

namespace {

namespace ku = kemu::ui;
using hud::dock_panel::DockPanel;

ku::Msg panel_msg(ui_host::PanelMsg::Kind kind, std::uint64_t panel) {
    ui_host::PanelMsg msg;
    msg.kind = kind;
    msg.value = panel;
    return ui_host::UiMsg{msg};
}

// The common frame of both trackers: titled, tracker-styled, with a grip, collapsing and closing its panel.
DockPanel tracker_frame(std::uint64_t panel, std::string_view key, ku::strings::Str title,
                        const kemu::graphics::Rect& frame, bool collapsed) {
    DockPanel dock_panel;
    dock_panel.title = ku::strings::Text(title);
    // The same panel id goes into both messages and the dock kind, so the buttons act on the panel
    // that is docked.
    dock_panel.on_collapse = panel_msg(ui_host::PanelMsg::Kind::TogglePanelCollapsed, panel);
    dock_panel.on_close = panel_msg(ui_host::PanelMsg::Kind::ClosePanel, panel);
    dock_panel.kind = dock::DockKind::panel(panel);
    dock_panel.key = key;
    dock_panel.frame = frame;
    dock_panel.collapsed = collapsed;
    dock_panel.grip = true;
    dock_panel.tracker_style = true;
    return dock_panel;
}

ku::tree::Element rows_box(std::size_t count, float row_h, float scroll) {
    ku::tree::Element rows = ku::tree::Element::make(hud::dock_panel::PanelBox{}).named("rows");
    // Clipping is needed because scrolled rows keep their place in the tree and may lie partly or
    // wholly outside the box.
    rows.common.clip = true;
    rows.common.layout.width = ku::layout::Size::fill();
    rows.common.layout.height = ku::layout::Size::fill();
    for (std::size_t i = 0; i < count; ++i) {
        ku::tree::Element row = ku::tree::Element::make(hud::dock_panel::PanelBox{});
        // The key is the row's index, so a row's identity follows its position and not the entry
        // shown there.
        row.common.key = ku::id::Segment::key(static_cast<std::int64_t>(i));
        // With a row height of 20 and a scroll of 30, row 0 sits at -30 and row 2 at 10.
        row.common.layout.top = ku::widgets::to_parent(ku::layout::Edge::Top, static_cast<float>(i) * row_h - scroll);
        row.common.layout.height = ku::layout::Size::fixed(row_h);
        row.common.layout.width = ku::layout::Size::fill();
        rows.common.children.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

ku::tree::Element quest_tracker::quest_tracker_root(const QuestTrackerKey& key) {
    auto panel = tracker_frame(dock::quest_tracker_panel, "quest_tracker", 110, key.frame, key.collapsed);
    // One line count per mission, in mission order, is all the layout gets to work out the tops
    // and the total height.
    std::vector<std::size_t> counts;
    for (const auto& m : key.missions) counts.push_back(m.lines.size());
    auto [tops, total] = quest_tracker_layout(counts);
    Missions missions;
    missions.missions = key.missions;
    missions.tops = std::move(tops);
    ku::tree::Element body = ku::tree::Element::make(std::move(missions)).named("missions");
    body.common.layout.width = ku::layout::Size::fill();
    // With no missions the total may be 0; the body still gets a height of at least 1.
    body.common.layout.height = ku::layout::Size::fixed(std::max(total, 1.0f));
    body.common.layout.top = ku::widgets::to_parent(ku::layout::Edge::Top, -key.scroll);
    panel.body = std::move(body);
    return std::move(panel).element();
}

ku::tree::Element bestiary_tracker::bestiary_tracker_root(const BestiaryTrackerKey& key) {
    auto panel = tracker_frame(dock::bestiary_tracker_panel, "bestiary_tracker", 111, key.frame, key.collapsed);
    panel.body = rows_box(key.rows.size(), row_height, key.scroll);
    return std::move(panel).element();
}

}  // namespace vandel::windows
