#pragma once
// The houses page's preview well: a widget that paints the well's background and asks the cyclopedia's painter
// for the house picture (code W), and the painter's side of it, which draws the chosen floor of the held preview
// scene with the game's item sprites, fitted into the well, zoomed and panned. UI thread.

#include <optional>

#include "client/app/cyclopedia/houses/page.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::dat::spr {
struct Sprites;
}
namespace kemu::graphics {
class Renderer;
}

namespace vandel::app::cyclopedia::houses {

// The widget (kind "picture"): the wheel over it zooms the preview.
struct PreviewWell final : kemu::ui::tree::Widget {
    std::string_view kind() const override { return "picture"; }
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::uint8_t hit() const override;
    std::optional<kemu::ui::Msg> event(const kemu::ui::input::WidgetEvent& e) override;
};
struct PreviewWellBuilder : kemu::ui::widgets::Builder<PreviewWellBuilder> {
    operator kemu::ui::tree::Element() &&;  // NOLINT: builders convert implicitly, as children
};
inline PreviewWellBuilder preview_well() { return {}; }

// What the painter draws: the scene while a floor is chosen, the floor, the zoom and the pan.
struct PreviewView {
    const wire::HousePreviewScene* scene = nullptr;
    std::uint8_t floor = 0;
    float zoom = 1, pan_x = 0, pan_y = 0;
};
PreviewView preview_view(const HousesUi& ui);

// Draws the view's floor into `rect` (physical pixels), clipped to it.
void paint_house_preview(kemu::graphics::Renderer& renderer, const kemu::dat::Things& things,
                         const kemu::dat::spr::Sprites& sprites, const PreviewView& view, const kemu::graphics::Rect& rect);

}  // namespace vandel::app::cyclopedia::houses
