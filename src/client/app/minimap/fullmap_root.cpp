/*
 * Builds the full map's toolbar as a root description: a row of buttons that each carry a
 * ready-made `FullMapMsg`, and a zoom label that reads its value through a callback. Nothing here
 * touches the map's state. A press only sends its message, which `MinimapFeature::apply` turns
 * into a change, and the label then picks up the new zoom through its binding.
 */
#include "client/app/minimap/fullmap_root.hpp"

#include "client/app/minimap/fullmap_msg.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/toolbar.hpp"

namespace vandel::app::minimap {

namespace kw = ku::widgets;
using ku::layout::Size;
using ku::tree::Element;

namespace {

constexpr float fullmap_button_side = 20;

// `floors` matters only for Floor and `zoom_in` only for Zoom; `apply` ignores them for the other
// kinds, so Recentre and Close leave the defaults.
ku::Msg fullmap_msg(FullMapMsg::Kind kind, std::int32_t floors = 0, bool zoom_in = false) {
    return ui_bridge::UiMsg{FullMapMsg{kind, floors, zoom_in}};
}

// A toolbar button: its picture when there is one, else its text; the tooltip names the key that does the same.
Element tool(std::string_view key, const std::optional<chrome::PixelArt>& art, std::string_view text,
             ku::strings::Str tooltip, std::string_view hint, ku::Msg msg) {
    // Only one branch of the conditional runs, so `msg` is moved from once.
    auto b = art ? kw::button::Button::art(*art, std::move(msg))
                 : kw::button::Button::label(ku::strings::Text::literal(std::string(text)), std::move(msg));
    return std::move(b)
        .named(key)
        .tooltip_key(tooltip, ku::strings::Text::literal(std::string(hint)))
        .size(Size::fixed(fullmap_button_side), Size::fixed(fullmap_button_side));
}

}  // namespace

ku::tree::RootSpec fullmap_root(const FullMapArt& art, std::function<float(ku::AppRef)> zoom) {
    using Kind = FullMapMsg::Kind;
    auto level = kw::label::Label::of(ku::strings::Text::literal(""));
    // The text is bound, not fixed, so a zoom changed by key or wheel shows without rebuilding the
    // toolbar. The closure outlives this call and therefore owns `zoom`; with an empty function
    // the label shows the text for 4.0.
    level.widget.text = ku::bind::Prop<ku::strings::Text>::from([zoom = std::move(zoom)](ku::AppRef app) {
        return ku::strings::Text::literal(zoom_label_text(zoom ? zoom(app) : 4.0f));
    });
    kw::toolbar::Toolbar bar;
    bar.common.key = ku::id::Segment::name("fullmap");
    bar.common.layout.direction = ku::layout::Direction::Row;
    bar.common.layout.align = ku::layout::Align::Center;
    bar.common.layout.gap = 2;
    bar = std::move(bar).padding(4, 3, 4, 3);
    // Children appear in the order they are added. The floor steps match the keys in the tooltips:
    // PageUp is -1, PageDown is +1. The label's minimum width keeps the buttons after it from
    // shifting when its text is short.
    bar = std::move(bar)
              .child(tool("floor_up", art.floor_up, "\u25B2", 171, "PageUp", fullmap_msg(Kind::Floor, -1)))
              .child(tool("floor_down", art.floor_down, "\u25BC", 172, "PageDown", fullmap_msg(Kind::Floor, 1)))
              .sep()
              .child(tool("zoom_in", art.zoom_in, "+", 173, "+", fullmap_msg(Kind::Zoom, 0, true)))
              .child(tool("zoom_out", art.zoom_out, "-", 174, "-", fullmap_msg(Kind::Zoom, 0, false)))
              .child(std::move(level).text_size(9).named("level").min_w(28))
              .sep()
              .child(tool("center", std::nullopt, "\u2299", 629, "Space", fullmap_msg(Kind::Recentre)))
              .sep()
              .child(tool("close", std::nullopt, "\u00D7", 121, "Esc", fullmap_msg(Kind::Close)));
    // The root is not modal itself; `MinimapFeature::modal_open` blocks the rest while the map is
    // open.
    return ku::tree::RootSpec{.element = std::move(bar).build(),
                              .backdrop = std::nullopt,
                              .kind = ku::tree::RootKind::overlay(),
                              .on_close = std::nullopt,
                              .enter_target = std::nullopt,
                              .owner = std::nullopt,
                              .placement = {ku::layout::RootPlacement::Tag::TopCenter, false, {8, 0, 0, 0}},
                              .modal = false,
                              .host_painted = false};
}

}  // namespace vandel::app::minimap
