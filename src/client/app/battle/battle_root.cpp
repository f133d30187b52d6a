/*
 * Builds the battle panel's body as an element tree and paints its rows. battle_root places the
 * filter strip, or the button that brings it back, and under it a clipped list with children only
 * for the rows in view; clicks leave as BattleMsg. strip_height and viewport_height serve both the
 * layout and max_scroll, so the scroll limit and the choice of rows agree. Each row widget gets an
 * index and the body's row source; its pictures and paint work from `shown` and do nothing while
 * that is empty.
 */
#include "client/app/battle/battle_root.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/app/battle/battle_msg.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "client/chrome/dock_panel/list_rows.hpp"
#include "ui/paint.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/state_view.hpp"
#include "ui/widgets/title_button.hpp"

namespace vandel::app::battle {

namespace kw = ku::widgets;
using kemu::graphics::Rect;
using ku::layout::Edge;
using ku::layout::Size;
using ku::tree::Element;

namespace {

// Theme entries of the rows.
constexpr std::size_t hover_token = 55, distance_token = 90, name_token = 88, bar_outline_token = 69,
                      bar_back_token = 68;
// Strip toggles' left edges.
constexpr float toggle_left[] = {6, 24, 42, 60, 78};
// One past the last index of FILTERS (0 to 4). Adding a filter moves it up and calls for another
// left edge in toggle_left.
constexpr std::uint8_t strip_toggle = 5;  // the ToggleFilter value that shows or hides the strip

ku::Msg filter_msg(std::uint64_t filter) { return ui_bridge::UiMsg{BattleMsg{BattleMsg::Kind::ToggleFilter, filter}}; }

float body_width(float frame_width) { return std::max(0.0f, frame_width - 4); }

// The top of a text that ends where it ends at 100 %: larger text grows upwards, clear of the health bar under it.
float above_bar(float top, ku::scale::TextSize size) { return top - (size.px() - static_cast<float>(size.size)); }

}  // namespace

// The 12 px hold the 10 px high button that battle_root puts in place of the strip.
float strip_height(bool hide_filters) { return hide_filters ? 12.0f : 20.0f; }

// A frame 200 px high leaves 200 - 22 - 2 = 176 px, so 156 with the strip shown and 164 without
// it. The clamps keep a tiny frame at 0 instead of a negative height.
float viewport_height(float frame_height, bool hide_filters) {
    return std::max(0.0f, std::max(0.0f, frame_height - 22 - 2) - strip_height(hide_filters));
}

// Ten rows take 220 px, so a 156 px viewport can scroll by 64. A list that fits gives 0.
float max_scroll(std::size_t count, float frame_height, bool hide_filters) {
    return std::max(0.0f, static_cast<float>(count) * row_height - viewport_height(frame_height, hide_filters));
}

Element battle_root(const BattleBody& body) {
    Element box = Element::make(chrome::dock_panel::PanelBox{}).named("body");
    box.common.layout.width = Size::fill();
    box.common.layout.height = Size::fill();

    // 1. The filter strip, or the small button that brings it back.
    if (!body.hide_filters) {
        for (std::size_t i = 0; i < FILTERS.size(); ++i) {
            const auto& f = FILTERS[i];
            // The on state reads through the body's accessor: this module cannot name the application's type.
            // Square, so that the five stand 2 px apart at every text size instead of running over each other.
            auto toggle_button = kw::button::Button::label(ku::strings::Str{f.label}).icon().named(f.key);
            // The lambda copies the accessor and the index, because it is called later, when the
            // body may be gone. An empty accessor reads as off.
            toggle_button.widget.on = ku::bind::Prop<bool>::from(
                [shown = body.filter_shown, i](ku::AppRef app) { return shown && shown(app, i); });
            Element toggle = std::move(toggle_button)
                                 .on_click(filter_msg(i))
                                 .tooltip_key(ku::strings::Str{f.tooltip})
                                 .left(kw::to_parent(Edge::Left, toggle_left[i]))
                                 .top(kw::to_parent(Edge::Top, 0));
            box.common.children.push_back(std::move(toggle));
        }
        Element hide = kw::title_button::TitleButton::make("filters", kw::title_button::TitleGlyph::Up,
                                                           ku::strings::str::hide_filters)
                           .on_click(filter_msg(strip_toggle))
                           .right(kw::to_parent(Edge::Right, 5))
                           .top(kw::to_parent(Edge::Top, 1));
        box.common.children.push_back(std::move(hide));
    } else {
        // A down-pointing triangle of rows 7, 5, 3 and 1 px wide.
        const auto triangle = chrome::dock_panel::mask_art({{0, 0, 7, 1}, {1, 1, 5, 1}, {2, 2, 3, 1}, {3, 3, 1, 1}});
        const float left = std::floor((body_width(body.width) - 16) / 2);
        Element show = kw::button::Button::mask("filters", triangle)
                           .on_click(filter_msg(strip_toggle))
                           .tooltip_key(ku::strings::str::show_filters)
                           .size(Size::fixed(16), Size::fixed(10))
                           .left(kw::to_parent(Edge::Left, left))
                           .top(kw::to_parent(Edge::Top, 0));
        box.common.children.push_back(std::move(show));
    }

    // 2. The rows below the strip, only those inside the viewport.
    chrome::dock_panel::PanelList list;
    list.panel = dock_model::battle_panel;
    list.scroll = body.scroll;
    // The height of all the rows, though only the visible ones become children below; the children
    // alone would not tell how long the list is.
    list.content = static_cast<float>(body.count) * row_height;
    Element rows = Element::make(std::move(list)).named("rows");
    // Rows cut by the viewport's edge are still built whole, so without clipping the first could
    // paint over the strip.
    rows.common.clip = true;
    rows.common.layout.left = kw::to_parent(Edge::Left, 0);
    rows.common.layout.right = kw::to_parent(Edge::Right, 0);
    rows.common.layout.top = kw::to_parent(Edge::Top, strip_height(body.hide_filters));
    rows.common.layout.bottom = kw::to_parent(Edge::Bottom, 0);
    if (body.count == 0) {
        rows.common.children.push_back(kw::state_view::StateView::empty(ku::strings::str::no_creatures_in_view));
    } else {
        const float view = viewport_height(body.height, body.hide_filters);
        for (std::size_t i = 0; i < body.count; ++i) {
            const float y = static_cast<float>(i) * row_height - body.scroll;
            // With a scroll of 30 and a view of 156, row 0 spans -30 to -8 and is left out, row 1
            // starts at -8 and stays, row 8 at 146 stays and row 9 at 168 does not.
            if (!(y + row_height > 0 && y < view)) continue;
            BattleRowWidget widget;
            widget.index = i;
            widget.source = body.rows;
            rows.common.children.push_back(chrome::dock_panel::list_row(Element::make(std::move(widget)), i,
                                                              body_width(body.width) - 9, row_height, y));
        }
    }
    return std::move(box).child(std::move(rows));
}

// Names the pictures that paint asks for through cx.host, so the ids and ranges must match those
// there. The top byte tells the kind and the rest the row or icon: row 5 is 0x01000005, skull 3 is
// 0x02000003. Masking the index to 24 bits keeps it out of the kind's byte.
std::vector<ku::tree::ShownPicture> BattleRowWidget::pictures() const {
    if (!shown) return {};
    std::vector<ku::tree::ShownPicture> out{ku::tree::ShownPicture::host(0x01000000u + static_cast<std::uint32_t>(index & 0xFFFFFF))};
    if (shown->skull >= 1 && shown->skull <= 6) out.push_back(ku::tree::ShownPicture::host(0x02000000u + shown->skull));
    if (shown->shield >= 1 && shown->shield <= 11) out.push_back(ku::tree::ShownPicture::host(0x03000000u + shown->shield));
    return out;
}

void BattleRowWidget::paint(ku::paint::PaintCx& cx, const Rect& r) {
    if (!shown) return;
    const auto& row = *shown;
    // 1.-3. Hover, the outfit and the target ring.
    if (cx.interaction.hovered) cx.fill(r, cx.theme[hover_token]);
    cx.host(0x01000000u + static_cast<std::uint32_t>(index & 0xFFFFFF), {r.x, r.y + 1, r.w, 20});
    if (row.mark != 0) {
        kw::picture::paint_target(cx, {r.x + 1, r.y, 22, 22},
                                  row.mark == 1 ? kw::picture::Target::Red : kw::picture::Target::Green);
    }
    // 4. The distance, ending 2 px before the right edge.
    const ku::scale::TextSize small{9}, normal{10};
    const std::string distance = fmt::format("{}", row.distance);
    const float distance_w = cx.metrics.measure(distance, small.px());
    cx.text_str(distance, small, false, cx.theme[distance_token], r.x + r.w - 2 - distance_w, above_bar(r.y + 3, small));
    // 5.-6. The name, cut to leave room for the icons after it.
    const bool has_skull = row.skull >= 1 && row.skull <= 6, has_shield = row.shield >= 1 && row.shield <= 11;
    const float icons = static_cast<float>(int{has_skull} + int{has_shield});
    // At a row width of 161, a 6 px distance and one icon, the name gets 161 - 26 - 6 - 8 - 14 =
    // 107 px; a very narrow row gives 0.
    const auto name = cx.metrics.truncate(row.name, normal, std::max(0.0f, r.w - 26 - distance_w - 8 - 14 * icons));
    cx.text_str(name.text, normal, false, cx.theme[name_token], r.x + 26, above_bar(r.y + 2, normal));
    // Measured from the cut name, so the icons follow the text as drawn. A shield without a skull
    // takes the first place.
    float icon_x = r.x + 26 + cx.metrics.measure(name.text, normal.px()) + 3;
    if (has_skull) cx.host(0x02000000u + row.skull, {icon_x, r.y + 2, 11, 11});
    if (has_skull) icon_x += 14;
    if (has_shield) cx.host(0x03000000u + row.shield, {icon_x, r.y + 2, 11, 11});
    // 7. The health bar.
    const Rect bar{r.x + 26, r.y + 14, std::max(0.0f, r.w - 28), 4};
    cx.ring(bar, cx.theme[bar_outline_token]);
    cx.fill(bar, cx.theme[bar_back_token]);
    // Health above 100 is capped at a full bar. At 1 % a 40 px bar rounds 0.4 to 0 and paints no
    // filling.
    const float filled = std::round(bar.w * std::min(1.0f, static_cast<float>(row.health) / 100.0f));
    if (filled > 0) {
        const auto [red, green, blue] = health_colour(row.health);
        cx.fill({bar.x, bar.y, filled, bar.h}, {red, green, blue, 255});
    }
}

}  // namespace vandel::app::battle
