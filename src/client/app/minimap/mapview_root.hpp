#pragma once
// The Map View panel's body: the well the minimap is drawn into, the floor and zoom buttons on it, the full
// map button, the zoom label and the Center button. The well is painted by the panel root's sprite painter
// (host picture 1), every frame from the current view.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "client/chrome/pixel_art.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::minimap {

namespace ku = kemu::ui;

// The buttons' pictures; a missing one shows a text face.
struct MapViewArt {
    std::optional<chrome::PixelArt> floor_up, floor_down, zoom_in, zoom_out, full_map;
    // Read from the assets directory: the floor arrows cut to their top-left 16 x 16.
    static MapViewArt load(const std::filesystem::path& assets);
};

// The well inside a panel frame (x, y, w, h): (x + 8, y + 22, w - 16, h - 46), in physical px at `scale`.
kemu::graphics::Rect mapview_well_at_scale(const kemu::graphics::Rect& frame, float scale);

// The least panel frame height at which the buttons keep their places: the floor, zoom and full map buttons
// inside the well, in the layout that well's height gives them, and the Center button's row under it. The
// dock shrinks the panel no lower.
float mapview_min_frame_height();

// "4x" from zoom 1 up, "1/2x" below it.
std::string zoom_label_text(float zoom);

// `zoom` is read every frame for the label.
ku::tree::Element mapview_root(float frame_height, const MapViewArt& art, std::function<float(ku::AppRef)> zoom);

// A zero-size picture that fills the well, asks the painter for picture 1 clipped to it and draws the
// sunken border. Presses, moves and the wheel over it reach the application's routing (a hit that lets them
// through): the panel frame under it would take them otherwise.
struct MapWell final : ku::tree::Widget {
    std::string_view kind() const override { return "picture"; }
    std::uint8_t hit() const override { return ku::input::PassThrough; }
    void paint(ku::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    // The minimap, which the panel's painter draws as picture 1.
    std::vector<ku::tree::ShownPicture> pictures() const override { return {ku::tree::ShownPicture::host(1)}; }
};

}  // namespace vandel::app::minimap
