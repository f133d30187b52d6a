/*
 * Builds the element tree of a scrolled list of skill rows and turns a left click on a row into a
 * message. row_shapes reduces the stored rows to what the tree's structure needs; skills_body
 * stacks those shapes by the given metrics and mounts the ones in view. Texts, colours and bar
 * fills are bound to the caller's source, which finds a row by id, so new values need no new tree.
 */
#include "client/app/panels/skills_panel.hpp"

#include <algorithm>

#include "client/chrome/dock_panel/dock_panel.hpp"
#include "client/chrome/dock_panel/panel_msg.hpp"
#include "client/dock_model/dock.hpp"
#include "ui/paint.hpp"
#include "ui/widgets/bar.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/picture.hpp"

namespace vandel::app::panels {

namespace kw = ku::widgets;
using ku::layout::Edge;
using ku::layout::Size;

namespace {

constexpr std::size_t hover_token = 55;
constexpr ku::tokens::Srgb8 label_colour{188, 184, 172, 255}, value_colour{204, 198, 182, 255}, low_colour{178, 34, 34, 255};

}  // namespace

// Value, percent and the low flag are left out on purpose: skills_content_key hashes these shapes,
// so a changed value leaves the key alone while hiding a bar changes it.
std::vector<RowShape> row_shapes(const std::vector<SkillRow>& rows, const HiddenBars& hidden) {
    std::vector<RowShape> out;
    for (const SkillRow& row : rows) out.push_back({row.id, row.tone, bar_shown(row, hidden), row.label});
    return out;
}

ku::tree::Element skills_body(const std::vector<RowShape>& shapes, float w, float h, float scroll, RowSource source,
                              RowMetrics metrics) {
    // Rows out of view count too, because the list scrolls over the full height. With 12 px text,
    // one row with a bar and two without give 4 + 21 + 15 + 15 = 55.
    float content = 4;
    for (const RowShape& shape : shapes) content += metrics.height(shape.bar);
    chrome::dock_panel::PanelList list;
    list.panel = dock_model::skills_panel;
    list.scroll = scroll;
    list.content = content;
    ku::tree::Element body = ku::tree::Element::make(std::move(list));
    body.common.layout.width = Size::fill();
    body.common.layout.height = Size::fill();

    const float viewport = std::max(0.0f, h - 22 - 2);
    const float row_width = std::max(0.0f, w - 4) - 9;
    float y = -scroll;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const RowShape& shape = shapes[i];
        const float rh = metrics.height(shape.bar);
        const float top = y;
        y += rh;
        // Rows cut by an edge stay, rows wholly outside go. With scroll 30, viewport 100 and 21 px
        // rows, row 0 (-30 to -9) is skipped, rows 1 (from -9) to 6 (from 96) are mounted, and row
        // 7 (from 117) is skipped.
        if (!(top < viewport && top + rh > 0)) continue;
        SkillRowWidget widget;
        widget.id = shape.id;
        ku::tree::Element row = ku::tree::Element::make(std::move(widget));
        // The key is the index among all shapes, not among the mounted ones, so a row keeps its
        // key while scrolling drops others above it.
        row.common.key = ku::id::Segment::key(std::to_string(i));
        row.common.layout.width = Size::fixed(row_width);
        row.common.layout.height = Size::fixed(rh);
        row.common.layout.left = kw::to_parent(Edge::Left, 0);
        row.common.layout.top = kw::to_parent(Edge::Top, top);
        row.common.children.push_back(
            kw::label::Label::of(ku::strings::Text(shape.label)).text_size(10).colour(label_colour)
                .size(Size::fixed(std::max(0.0f, row_width - 6)), Size::fixed(metrics.text))
                .left(kw::to_parent(Edge::Left, 6)).top(kw::to_parent(Edge::Top, 2)));
        // The functions below run after this loop has ended, so they capture copies of the id and
        // the source, not the shape reference.
        const SkillRowId id = shape.id;
        auto value = kw::label::Label::of(ku::strings::Text::literal(""))
                         .text_size(10)
                         .right_aligned()
                         .keyed("value")
                         .size(Size::fixed(std::max(0.0f, row_width - 6)), Size::fixed(metrics.text))
                         .right(kw::to_parent(Edge::Right, 0))
                         .top(kw::to_parent(Edge::Top, 2));
        value.widget.text = ku::bind::Prop<ku::strings::Text>::from([source, id](ku::AppRef app) {
            const auto stored = source(app, id);
            return ku::strings::Text::literal(stored ? stored->value : std::string{});
        });
        value.widget.colour = ku::bind::Prop<ku::tokens::Srgb8>::from([source, id](ku::AppRef app) {
            const auto stored = source(app, id);
            return stored && stored->low ? low_colour : value_colour;
        });
        row.common.children.push_back(std::move(value));
        if (shape.bar) {
            const auto colour = shape.tone == BarTone::Level ? kw::bar::BarColour::Crimson : kw::bar::BarColour::Green;
            auto bar = kw::bar::Bar::fixed(0, colour)
                           .keyed("bar")
                           .size(Size::fixed(std::max(0.0f, row_width - 6)), Size::fixed(4))
                           .left(kw::to_parent(Edge::Left, 6))
                           .top(kw::to_parent(Edge::Top, metrics.bar_top()));
            bar.widget.fixed.reset();
            bar.widget.read = [source, id](ku::AppRef app) {
                const auto stored = source(app, id);
                // A percent of 45 fills 0.45; a row that is no longer stored, or has no tone,
                // reads as an empty bar.
                return stored && stored->tone ? static_cast<float>(stored->percent) / 100.0f : 0.0f;
            };
            row.common.children.push_back(std::move(bar));
        }
        body.common.children.push_back(std::move(row));
    }
    return body;
}

void SkillRowWidget::paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) {
    if (cx.interaction.hovered) cx.fill(r, cx.theme[hover_token]);
}

std::uint8_t SkillRowWidget::hit() const { return ku::input::Solid; }

std::optional<ku::Msg> SkillRowWidget::event(const ku::input::WidgetEvent& e) {
    if (!kw::picture::is_left_click(e)) return std::nullopt;
    using chrome::dock_panel::PanelMsg;
    // The id travels as one number: kind 8 with index 3 packs to 8 + 3 * 256 = 776.
    return ku::Msg(ui_bridge::UiMsg{PanelMsg{PanelMsg::Kind::ToggleSkillRow, id.packed()}});
}

}  // namespace vandel::app::panels
