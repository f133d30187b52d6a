/*
 * Turns a DockPanel description into a panel element for the widget tree, and supplies the resize
 * grip, the scrolled list, mask art and the opening of panel roots. The description is filled in
 * through chained calls on a temporary and used up by element(), which moves its title, callbacks
 * and children into the panel. The list does not scroll itself: a wheel turn leaves as a message
 * naming the panel, and painting shows the scroll and content sizes the widget holds.
 */
#include "client/chrome/dock_panel/dock_panel.hpp"

#include <algorithm>
#include <cmath>

#include "client/chrome/dock_panel/panel_msg.hpp"
#include "ui/paint.hpp"
#include "ui/widgets/builder.hpp"
#include "ui/widgets/panel.hpp"
#include "ui/widgets/scrollbar.hpp"

namespace vandel::chrome::dock_panel {

namespace kw = ku::widgets;
using kemu::graphics::Rect;

namespace {

// Theme entry 53: the grip's highlight bar.
constexpr std::size_t grip_token = 53;
constexpr float grip_height = 5, grip_inset = 2, scrollbar_width = 6;
// Pixels a wheel notch scrolls: the battle list's rows are shorter.
constexpr float battle_notch = 22, other_notch = 30;

// Negative, NaN and infinite values become 0 before the conversion to an unsigned size, which
// could not represent them; 2.6 becomes 3.
std::size_t whole(float v) { return v > 0 && std::isfinite(v) ? static_cast<std::size_t>(std::lround(v)) : 0; }

}  // namespace

DockPanel DockPanel::body_of(kw::flex::Column column) && {
    // Replaces any height the caller gave the column.
    column.common.layout.height = ku::layout::Size::fill();
    body = ku::tree::Element(std::move(column));
    return std::move(*this);
}

DockPanel DockPanel::with_count(std::function<std::string(ku::AppRef)> f, std::uint8_t tone) && {
    count = std::move(f);
    // Tone 255 means no count: element() then leaves the count out even when a function is set.
    count_tone = tone;
    return std::move(*this);
}

// Consumes the description, so it can be built only once. The header is added before the collapsed
// test and the body after it, which is what keeps the header on a collapsed panel.
ku::tree::Element DockPanel::element() && {
    // 1-2. The frame, exactly the item's size, titled.
    kw::panel::Panel panel(std::move(title));
    panel.keep_case = keep_case;
    panel.common.key = ku::id::Segment::name(key);
    panel.common.layout.width = ku::layout::Size::fixed(frame.w);
    panel.common.layout.height = ku::layout::Size::fixed(collapsed ? kw::window::title_strip_height() : frame.h);
    // 3-4. Collapse (unless the panel has none) and close.
    if (!no_collapse) {
        // The state is copied into the callback, which must not refer to this object since it may
        // run after the description is gone. The value stays fixed until the panel is built again.
        const bool now = collapsed;
        panel.collapse_fn = std::make_shared<const std::function<bool(ku::AppRef)>>([now](ku::AppRef) { return now; });
        panel.collapsed_now = now;
        panel.minimize = std::move(on_collapse);
    }
    panel.close = std::move(on_close);
    // 5-6. Count, extra title button, the picture before the title.
    if (count_tone != 255 && count) {
        // The callback takes over the count function and calls it with the app it is given, so the
        // text can change without a new panel.
        panel.count = [f = std::move(count)](ku::AppRef app) { return ku::strings::Text::literal(f(app)); };
        panel.count_tone = static_cast<kw::label::Tone>(count_tone);
    }
    if (title_button) panel.button = std::move(*title_button);
    panel.icon = std::move(icon);
    panel.icon_inset = icon_inset;
    // The header stays in view while collapsed, just under the title line.
    if (header) {
        header->common.layout.left = kw::to_parent(ku::layout::Edge::Left, body_left);
        // A collapsed panel is exactly as high as the title strip, so there the header sits just
        // below the panel's own frame.
        header->common.layout.top = kw::to_parent(ku::layout::Edge::Top, kw::window::title_strip_height());
        header->common.layout.width = ku::layout::Size::fixed(header_width);
        panel.extras.push_back(std::move(*header));
    }

    // 8-9. Collapsed: the title line alone; else the body, the extra children and the grip.
    if (!collapsed) {
        // While collapsed, the body, children and grip are never handed to the panel and go away
        // with the description.
        if (body) panel.body = std::move(*body);
        for (auto& child : children) panel.extras.push_back(std::move(child));
        if (grip) {
            ResizeGrip widget;
            if (grip_active) widget.active = ku::bind::Prop<bool>::from(std::move(grip_active));
            ku::tree::Element g = ku::tree::Element::make(std::move(widget)).named("grip");
            g.common.layout.height = ku::layout::Size::fixed(grip_height);
            // Anchoring both sides lets the grip follow the panel's width: a panel 200 wide gets a
            // strip of 196.
            g.common.layout.left = kw::to_parent(ku::layout::Edge::Left, grip_inset);
            g.common.layout.right = kw::to_parent(ku::layout::Edge::Right, grip_inset);
            g.common.layout.bottom = kw::to_parent(ku::layout::Edge::Bottom, grip_inset);
            panel.extras.push_back(std::move(g));
        }
    }
    return std::move(panel).build();
}

void ResizeGrip::paint(ku::paint::PaintCx& cx, const Rect& r) {
    if (!cx.interaction.hovered && !active.value_or(false)) return;
    // Only the lowest 2 pixels are painted; the rest of the 5-pixel strip is there to be hovered.
    cx.fill({r.x, r.y + r.h - 2, r.w, 2}, cx.theme[grip_token]);
}

std::optional<ku::Msg> PanelList::event(const ku::input::WidgetEvent& e) {
    const auto* wheel = std::get_if<ku::input::WidgetEvent::Wheel>(&e.value);
    if (!wheel) return std::nullopt;
    // The wheel distance is passed on unscaled; scroll_step holds the pixels per notch for each
    // panel. Other events yield no message.
    return ui_bridge::UiMsg{PanelMsg{PanelMsg::Kind::ScrollPanel, panel, wheel->dy}};
}

void PanelList::paint_over(ku::paint::PaintCx& cx, const Rect& r) {
    // The bar is painted over the list's right 6 pixels, so row content there ends up beneath it.
    kw::scrollbar::paint_scrollbar(cx, {r.x + r.w - scrollbar_width, r.y, scrollbar_width, r.h}, whole(scroll),
                                   whole(r.h), whole(content));
}

float scroll_step(std::uint64_t panel) { return panel == dock_model::battle_panel ? battle_notch : other_notch; }

ku::art::PixelArt mask_art(const std::vector<std::array<std::uint8_t, 4>>& rects) {
    ku::art::PixelArt art;
    // The size wraps like the bytes; a cell is kept only inside it, so nothing lands outside the art.
    for (const auto& [x, y, w, h] : rects) {
        // The sum wraps at 256: x 250 with w 10 counts as a width of 4, not 260. All rects are
        // measured before any cell is stored, since the bounds depend on every one of them.
        art.width = std::max<std::uint32_t>(art.width, static_cast<std::uint8_t>(x + w));
        art.height = std::max<std::uint32_t>(art.height, static_cast<std::uint8_t>(y + h));
    }
    for (const auto& [x, y, w, h] : rects) {
        for (std::uint32_t dy = 0; dy < h; ++dy) {
            for (std::uint32_t dx = 0; dx < w; ++dx) {
                // Cell positions are computed in 32 bits and do not wrap, so those past the edge
                // are skipped. Width and height are at most 255, so the kept ones fit a byte. A
                // cell covered by two rects is stored twice.
                const std::uint32_t cx = x + dx, cy = y + dy;
                if (cx >= art.width || cy >= art.height) continue;
                art.pixels.push_back({static_cast<std::uint8_t>(cx), static_cast<std::uint8_t>(cy), 255, 255, 255, 255});
            }
        }
    }
    return art;
}

void open_panel_root(ku::tree::Ui& ui, ku::AppRef app, std::string_view id, ku::tree::Element element,
                     const Rect& at, ku::input::Instant now) {
    ku::tree::RootSpec root{.element = std::move(element),
                            .backdrop = std::nullopt,
                            .kind = ku::tree::RootKind::base(),
                            .on_close = std::nullopt,
                            .enter_target = std::nullopt,
                            .owner = "hud",
                            .placement = ku::layout::RootPlacement::at(at),
                            // The HUD pass paints the panel roots, floating ones in a band of their own.
                            .host_painted = true};
    // Opening comes first because frame_root refers to the root by id.
    ui.open(std::move(root));
    ui.frame_root(id, app, now);
}

}  // namespace vandel::chrome::dock_panel
