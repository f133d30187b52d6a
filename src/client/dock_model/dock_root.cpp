/*
 * Turns a DockKey into the dock's element tree: drop zones over the columns, grips over the
 * panels' title strips, and one column button for each side. Nothing here changes the dock; each
 * interaction becomes a DockMsg for the dock feature to apply. A press on a grip names the panel,
 * a left click ends that drag, and a drop sends the same message wherever it lands. The drag state
 * and the drop preview are bound as functions, because they are not part of the key that decides
 * when the tree is rebuilt.
 */
#include "client/dock_model/dock_root.hpp"

#include "client/dock_model/dock.hpp"
#include "client/dock_model/dock_msg.hpp"
#include "ui/paint.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/button.hpp"

namespace vandel::dock_model {

namespace ku = kemu::ui;
namespace kw = kemu::ui::widgets;
using kemu::graphics::Rect;

namespace {

// Theme entry 65, the preview's outline.
constexpr std::size_t preview_token = 65;
// The string-table entries "Add left column", "Remove left column", "Add right column", "Remove right column".
constexpr ku::strings::Str left_tooltip = 158, right_tooltip = 160;

ku::Msg dock_msg(auto kind) { return ui_bridge::UiMsg{DockMsg{std::move(kind)}}; }

// Places an element by its offset from the parent's left and top edges. The two layers fill the
// root, so the key's rectangles for zones, grips and buttons all count from the root's corner.
ku::layout::Layout at(const Rect& r) {
    ku::layout::Layout l;
    l.width = ku::layout::Size::fixed(r.w);
    l.height = ku::layout::Size::fixed(r.h);
    l.left = kw::to_parent(ku::layout::Edge::Left, r.x);
    l.top = kw::to_parent(ku::layout::Edge::Top, r.y);
    return l;
}

bool dock_panel_payload(ku::AppRef, const ku::dnd::Payload& p) {
    return std::holds_alternative<ku::dnd::Payload::DockPanel>(p.value);
}

ku::tree::Element column_button(const ColumnButton& b, bool left_button) {
    // The arrow points outwards while the side has two columns (the click removes one), else inwards.
    const bool pointing_left = b.two_columns == left_button;
    // Each side's "Remove" text directly follows its "Add" text in the string table, so a left
    // side with two columns shows entry 159.
    const ku::strings::Str tooltip = (left_button ? left_tooltip : right_tooltip) + (b.two_columns ? 1 : 0);
    const std::uint8_t side = left_button ? 1 : 0;
    // The message names only the side; two_columns changes just the arrow and the tooltip here.
    ku::tree::Element e = kw::button::Button::art(column_arrow(pointing_left),
                                                  dock_msg(DockMsg::ToggleSideColumn{side}));
    return std::move(e)
        .named(left_button ? "left_column" : "right_column")
        .tooltip_key(ku::strings::Text(tooltip))
        .with_layout(at(b.rect));
}

}  // namespace

ku::art::PixelArt column_arrow(bool pointing_left) {
    // Rows from the top: the cells from `first` to 3 of the left-pointing triangle.
    constexpr std::uint8_t first[7] = {3, 2, 1, 0, 1, 2, 3};
    ku::art::PixelArt art;
    art.width = 4;
    art.height = 7;
    for (std::uint8_t y = 0; y < 7; ++y) {
        for (std::uint8_t x = 0; x < 4; ++x) {
            // The right-pointing arrow mirrors the column index. Row 0 starts at cell 3, so it
            // sets x = 3 when pointing left and x = 0 when pointing right; row 3 sets all four
            // pixels.
            const std::uint8_t cell = pointing_left ? x : static_cast<std::uint8_t>(3 - x);
            if (cell >= first[y]) art.pixels.push_back({x, y, 255, 255, 255, 255});
        }
    }
    return art;
}

void DockArea::paint_over(ku::paint::PaintCx& cx, const Rect&) {
    const auto* rect = preview.last();
    // Both levels can be empty: the pointer to the bound value and the optional rectangle in it.
    // Either way no outline is drawn.
    if (!rect || !*rect) return;
    const auto colour = cx.theme[preview_token];
    cx.inset(**rect, colour, colour, 1);
}

// The press itself announces the panel, whatever the position within the grip.
std::optional<ku::Msg> DockGrip::press(const Rect&, const ku::layout::MeasureCx&, std::pair<float, float>) {
    return dock_msg(DockMsg::BeginPanelDrag{panel});
}

// A left click sends the counterpart of the message from press; other events and buttons send
// nothing.
std::optional<ku::Msg> DockGrip::event(const ku::input::WidgetEvent& e) {
    const auto* click = std::get_if<ku::input::WidgetEvent::Click>(&e.value);
    if (!click || click->button.kind != kemu::platform::MouseButton::Kind::Left) return std::nullopt;
    return dock_msg(DockMsg::EndPanelDrag{});
}

ku::tree::Element dock_root(const DockKey& key, std::function<std::optional<Rect>(ku::AppRef)> preview,
                            std::function<bool(ku::AppRef)> dragging) {
    DockArea area;
    // The preview must be bound before the area is moved into the root element on the next line.
    area.preview = ku::bind::Prop<std::optional<Rect>>::from(std::move(preview));
    ku::tree::Element root = ku::tree::Element::make(std::move(area)).named("dock");
    root.common.layout.width = ku::layout::Size::fixed(key.width);
    root.common.layout.height = ku::layout::Size::fixed(key.height);

    // Drop zones over the columns.
    ku::tree::Element columns = ku::tree::Element::make(DockLayer{}).named("columns");
    columns.common.layout.width = ku::layout::Size::fill();
    columns.common.layout.height = ku::layout::Size::fill();
    for (std::size_t i = 0; i < key.columns.size(); ++i) {
        DockColumn zone;
        // Copied rather than moved, because each zone needs its own copy of the function.
        zone.dragging = ku::bind::Prop<bool>::from(dragging);
        columns.common.children.push_back(
            ku::tree::Element::make(std::move(zone))
                .keyed(static_cast<std::uint64_t>(i))
                .with_layout(at(key.columns[i]))
                .drop_target(dock_panel_payload, [](ku::dnd::Payload) { return dock_msg(DockMsg::DropPanel{}); }));
    }

    // Grips over the panels' title strips, carrying the panel.
    ku::tree::Element panels = ku::tree::Element::make(DockLayer{}).named("panels");
    panels.common.layout.width = ku::layout::Size::fill();
    panels.common.layout.height = ku::layout::Size::fill();
    for (const auto& [number, rect] : key.grips) {
        DockGrip grip;
        grip.panel = number;
        // The key is the panel's name, not its position in the list, so a grip keeps its identity
        // when other grips come or go. Names must therefore differ among the grips; numbers past
        // the name table would all share "panel".
        panels.common.children.push_back(
            ku::tree::Element::make(std::move(grip))
                .keyed(panel_name(number))
                .with_layout(at(rect))
                .drag([number](ku::AppRef) -> std::optional<ku::dnd::Payload> {
                    // The closure holds its own copy of the number, so it does not depend on the
                    // DockKey living on after this call.
                    return ku::dnd::Payload{ku::dnd::Payload::DockPanel{0, number}};
                }));
        // Let go over anything but a column (the dragged panel itself, a Big Slot, the map): the dock
        // decides by the pointer where it lands.
        panels.common.children.back().common.dnd.on_drop_elsewhere = [](ku::dnd::Payload) {
            return dock_msg(DockMsg::DropPanel{});
        };
    }

    return std::move(root)
        .child(std::move(columns))
        .child(std::move(panels))
        .child(column_button(key.left_button, true))
        .child(column_button(key.right_button, false));
}

}  // namespace vandel::dock_model
