/*
 * Builds the list's element tree and paints its rows. Only rows overlapping the view become
 * elements, each placed at its scrolled top, while the list is told the height of all rows. A row
 * widget carries its index and the shared row source rather than the data, and painting works from
 * the snapshot held in `shown`. The view height used to pick rows is derived from the frame's
 * height.
 */
#include "client/app/vip/vip_root.hpp"

#include <algorithm>
#include <cmath>

#include "client/app/vip/vip_msg.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "client/chrome/dock_panel/list_rows.hpp"
#include "ui/paint.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/marks.hpp"
#include "ui/widgets/state_view.hpp"
#include "ui/widgets/title_button.hpp"

namespace vandel::app::vip {

namespace kw = ku::widgets;
using kemu::graphics::Rect;
using ku::layout::Edge;
using ku::layout::Size;
using ku::tree::Element;

namespace {

constexpr std::size_t hover_token = 55, text_token = 88;
constexpr kw::title_button::IconRect person[] = {{3, 0, 3, 1}, {2, 1, 5, 3}, {3, 4, 3, 1}, {1, 6, 7, 1}, {0, 7, 9, 2}};

}  // namespace

std::span<const kw::title_button::IconRect> add_person_mark() { return person; }

float view_height(float frame_height) { return std::max(frame_height - 22 - 2, 0.0f); }

Element vip_root(const VipBody& body) {
    chrome::dock_panel::PanelList list;
    list.panel = dock_model::vip_panel;
    list.scroll = body.scroll;
    // The full height, including rows not built: 30 rows make 480.
    list.content = static_cast<float>(body.count) * row_height;
    Element rows = Element::make(std::move(list)).named("rows");
    rows.common.clip = true;
    rows.common.layout.width = Size::fill();
    rows.common.layout.height = Size::fill();
    if (body.count == 0) {
        rows.common.children.push_back(kw::state_view::StateView::empty(
            ku::strings::str::no_vips_yet, kw::button::Button::label(ku::strings::str::add_vip, ui_bridge::UiMsg{OpenVipAdd{}}).named("add_vip")));
    } else {
        // A frame 200 wide leaves rows of 187; the clamp comes before the 9 is taken off, so a
        // very narrow frame gives a negative width.
        const float width = std::max(body.width - 4, 0.0f) - 9;
        for (const auto& [index, top] : vip_rows_in_view(body.count, body.scroll, view_height(body.height))) {
            VipRowWidget widget;
            widget.index = index;
            widget.source = body.rows;
            rows.common.children.push_back(chrome::dock_panel::list_row(Element::make(std::move(widget)), index, width, row_height, top));
        }
    }
    Element box = Element::make(chrome::dock_panel::PanelBox{}).named("body");
    box.common.layout.width = Size::fill();
    box.common.layout.height = Size::fill();
    return std::move(box).child(std::move(rows));
}

void VipRowWidget::paint(ku::paint::PaintCx& cx, const Rect& r) {
    // The snapshot may be empty, and everything below dereferences it.
    if (!shown) return;
    if (cx.interaction.hovered) cx.fill(r, cx.theme[hover_token]);
    kw::marks::DotWidget dot;
    dot.colour = shown->online ? kw::marks::DOT_GREEN : kw::marks::DOT_RED;
    dot.paint(cx, {r.x + 6, r.y + 5, 6, 6});
    // The picture's id is the base plus the icon, so icon 3 asks for 0x04000003; icon 0 has no
    // picture.
    if (shown->icon != 0) cx.host(0x04000000u + shown->icon, {r.x + 16, r.y + 2, 12, 12});
    const ku::scale::TextSize size{10};
    const auto name = cx.metrics.truncate(shown->name, size, std::max(r.w - 32 - 6, 0.0f));
    const auto ink = cx.metrics.ink_rows("H", size.px());
    // Centres the ink of a capital H rather than the name's own letters, so names with and without
    // descenders share one baseline. With ink 8 high starting 2 down, the text goes at r.y + 2.
    const float top = ink ? std::round(r.y + (16 - ink->height) * 0.5f - ink->top) : r.y + 3;
    cx.text_str(name.text, size, false, cx.theme[text_token], r.x + 32, top);
}

}  // namespace vandel::app::vip
