#include "client/app/minimap/mapview_root.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/app/minimap/map_view_msg.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "ui/layout.hpp"
#include "ui/paint.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/picture.hpp"

namespace vandel::app::minimap {

namespace kw = ku::widgets;
using kemu::graphics::Rect;
using ku::layout::Edge;
using ku::layout::Size;
using ku::tree::Element;

namespace {

// The well's place in the body: 6 px in from the sides, 22 px up from the bottom. The body lies 22 px below
// the panel frame's top (its title strip) and 2 px above its bottom.
constexpr float well_side = 6, well_bottom = 22, frame_top = 22, frame_bottom = 2;
// The buttons on the well, 20 px square: the top offsets of floor up, floor down, zoom in, zoom out and the
// full map button, in the short layout and in the tall one a well of 112 px and more takes. In the short layout
// the full map button stands right under zoom out (84, not 86), so that the well of the panel's first height,
// 150 px (a well of 104), holds it.
constexpr float button_side = 20, tall_well = 112;
constexpr std::array<float, 5> short_tops{1, 22, 43, 64, 84}, tall_tops{2, 24, 48, 70, 94};

ku::Msg view_msg(MapViewMsg::Kind kind, std::int32_t floors = 0, bool zoom_in = false) {
    return ui_bridge::UiMsg{MapViewMsg{kind, floors, zoom_in}};
}

float well_height(float frame_height) { return frame_height - frame_top - frame_bottom - well_bottom; }

Element center_button() {
    return kw::button::Button::label(ku::strings::str::center, view_msg(MapViewMsg::Kind::Reset))
        .named("center")
        .left(kw::to_parent(Edge::Left, well_side))
        .bottom(kw::to_parent(Edge::Bottom, 0));
}

Element face_button(std::string_view key, const std::optional<chrome::PixelArt>& art, std::string_view text,
                    ku::strings::Str tooltip, ku::Msg msg, float right, float top, float side) {
    auto b = art ? kw::button::Button::art(*art, std::move(msg))
                 : kw::button::Button::label(ku::strings::Text::literal(std::string(text)), std::move(msg));
    return std::move(b)
        .named(key)
        .tooltip_key(tooltip)
        .size(Size::fixed(side), Size::fixed(side))
        .right(kw::to_parent(Edge::Right, right))
        .top(kw::to_parent(Edge::Top, top));
}

}  // namespace

MapViewArt MapViewArt::load(const std::filesystem::path& assets) {
    const kemu::graphics::ImageCrop arrow{0, 0, 16, 16};
    return {chrome::load_pixel_art(assets / "mapmarks/floor_up.png", arrow),
            chrome::load_pixel_art(assets / "mapmarks/floor_down.png", arrow),
            chrome::load_pixel_art(assets / "mapmarks/zoom_in.png"), chrome::load_pixel_art(assets / "mapmarks/zoom_out.png"),
            chrome::load_pixel_art(assets / "ui/full_map.png")};
}

Rect mapview_well_at_scale(const Rect& frame, float scale) {
    return ku::layout::physical({frame.x + 8, frame.y + 22, frame.w - 16, well_height(frame.h)}, scale);
}

float mapview_min_frame_height() {
    // Under the well stands the Center button's row: the strip the well leaves, or the button's own height
    // where that is taller, so that it never reaches up to the buttons on the well.
    Element center = center_button();
    const float under = std::max(well_bottom, center.widget->measure(ku::layout::MeasureCx{}).second);
    // The least frame whose well holds the short layout's buttons, while that well is still short enough for
    // the short layout; else the least one holding the tall layout (its well is then tall enough for it).
    const auto frame_for = [&](const std::array<float, 5>& tops) {
        return tops.back() + button_side + under + frame_top + frame_bottom;
    };
    const float short_frame = frame_for(short_tops);
    return well_height(short_frame) < tall_well ? short_frame : frame_for(tall_tops);
}

std::string zoom_label_text(float zoom) {
    if (zoom >= 1) return fmt::format("{}x", std::lround(zoom));
    return fmt::format("1/{}x", std::lround(1 / zoom));
}

Element mapview_root(float frame_height, const MapViewArt& art, std::function<float(ku::AppRef)> zoom) {
    using Kind = MapViewMsg::Kind;
    // 1. The well.
    Element well = Element::make(MapWell{}).named("well");
    well.common.layout.left = kw::to_parent(Edge::Left, well_side);
    well.common.layout.right = kw::to_parent(Edge::Right, well_side);
    well.common.layout.top = kw::to_parent(Edge::Top, 0);
    well.common.layout.bottom = kw::to_parent(Edge::Bottom, well_bottom);
    // 2.-3. Buttons on the well: the tall layout from a well of 112 px.
    const std::array<float, 5>& tops = well_height(frame_height) >= tall_well ? tall_tops : short_tops;
    const float right = well_side + 4;
    std::vector<Element> children;
    children.push_back(std::move(well));
    children.push_back(face_button("floor_up", art.floor_up, "\u25B2", 171, view_msg(Kind::Floor, -1), right, tops[0], button_side));
    children.push_back(face_button("floor_down", art.floor_down, "\u25BC", 172, view_msg(Kind::Floor, 1), right, tops[1], button_side));
    children.push_back(face_button("zoom_in", art.zoom_in, "+", 173, view_msg(Kind::Zoom, 0, true), right, tops[2], button_side));
    children.push_back(face_button("zoom_out", art.zoom_out, "-", 174, view_msg(Kind::Zoom, 0, false), right, tops[3], button_side));
    Element full = face_button("full_map", art.full_map, "M", 175, view_msg(Kind::ToggleFullMap), well_side + 6, tops[4], button_side);
    full.common.tooltip_body = ku::strings::Text::literal("Ctrl+Shift+M");
    children.push_back(std::move(full));
    // 4. The zoom label, read every frame.
    auto zoom_label = kw::label::Label::of(ku::strings::Text::literal(""));
    // Read through the panel's own accessor: the label's application is not a type it could name.
    zoom_label.widget.text = ku::bind::Prop<ku::strings::Text>::from([zoom = std::move(zoom)](ku::AppRef app) {
        return ku::strings::Text::literal(zoom_label_text(zoom ? zoom(app) : 1.0f));
    });
    Element label = std::move(zoom_label)
                        .text_size(9)
                        .named("zoom")
                        .tooltip_key(ku::strings::str::zoom)
                        .left(kw::to_parent(Edge::Left, well_side + 4))
                        .bottom(kw::to_parent(Edge::Bottom, well_bottom + 3));
    children.push_back(std::move(label));
    // 5. Center, under the well.
    children.push_back(center_button());

    Element out = Element::make(chrome::dock_panel::PanelBox{}).named("body");
    out.common.layout.width = Size::fill();
    out.common.layout.height = Size::fill();
    for (auto& c : children) out.common.children.push_back(std::move(c));
    return out;
}

void MapWell::paint(ku::paint::PaintCx& cx, const Rect& r) {
    kw::picture::paint_well(cx, r, false);
    cx.canvas.push_clip(ku::layout::physical(r, cx.scale));
    cx.host(1, r);
    cx.canvas.pop_clip();
    cx.inset(r, cx.theme[5], cx.theme[6], 1);
}

}  // namespace vandel::app::minimap
