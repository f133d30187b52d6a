/*
 * Builds the overlay that follows the pointer: a parent box holding a cross in its top left corner
 * and a tooltip further right and down. The hint text is measured first, because the tooltip's
 * fixed size and the root's own size both come from it. The result is a finished description for
 * one pointer position, so a moved pointer needs a new one.
 */
#include "client/app/map_pick/crosshair_root.hpp"

#include "ui/widgets/crosshair.hpp"
#include "ui/widgets/tooltip.hpp"

namespace vandel::app::map_pick {

namespace {

namespace kw = kemu::ui::widgets;
using kemu::ui::layout::Edge;
using kemu::ui::layout::Size;

// The root's own box: it only holds the cross and the hint, and lets every click through.
struct CrosshairBox final : kemu::ui::tree::Widget {
    std::string_view kind() const override { return "crosshair_root"; }
};

// Twice the 9 taken off the pointer position below; change both together or the cross leaves the
// pointer.
constexpr float cross_side = 18;
// Leaves 3 pixels between the 18 pixel cross and the hint.
constexpr float hint_offset = 21;

}  // namespace

kemu::ui::tree::RootSpec crosshair_root(float x, float y, const std::string& hint, const kemu::ui::text::TextMetrics& metrics) {
    const std::string text = hint + "\nEsc to cancel";
    const auto [hint_w, hint_h] = kw::tooltip::tooltip_size(metrics, text, std::nullopt);
    auto cross = kemu::ui::tree::Element::make(kw::crosshair::CrossWidget{}).named("cross");
    cross.common.layout.left = kw::to_parent(Edge::Left, 0);
    cross.common.layout.top = kw::to_parent(Edge::Top, 0);
    cross.common.layout.width = Size::fixed(cross_side);
    cross.common.layout.height = Size::fixed(cross_side);
    kemu::ui::tree::Element box = kw::tooltip::Tooltip::make(kemu::ui::strings::Text::literal(text))
                                      .left(kw::to_parent(Edge::Left, hint_offset))
                                      .top(kw::to_parent(Edge::Top, hint_offset))
                                      .width(Size::fixed(hint_w))
                                      .height(Size::fixed(hint_h));
    box.common.key = kemu::ui::tree::Segment::name("hint");
    auto root = kemu::ui::tree::Element::make(CrosshairBox{}).named(root_name);
    root.common.layout.width = Size::fixed(hint_w + hint_offset);
    root.common.layout.height = Size::fixed(hint_h + hint_offset);
    root.common.children.push_back(std::move(cross));
    root.common.children.push_back(std::move(box));
    const float w = hint_w + hint_offset, h = hint_h + hint_offset;
    // With the pointer at (100, 50) the root starts at (91, 41): the cross spans 91 to 109 across,
    // centred on 100, and the hint starts at (112, 62).
    return kemu::ui::tree::RootSpec{std::move(root), std::nullopt, kemu::ui::tree::RootKind::overlay(), std::nullopt,
                                    std::nullopt, std::nullopt,
                                    kemu::ui::layout::RootPlacement::at({x - 9, y - 9, w, h})};
}

}  // namespace vandel::app::map_pick
