#pragma once
// The bestiary tracker's rows and their painter: each row shows the creature's outfit, its name, its kills
// against the next threshold and a progress bar, in the completion colours once all thresholds are reached.
// The painter draws the outfits (code Q and the row index) and the completion icon (code R). UI thread.

#include <cstdint>
#include <span>

#include "client/app/hud_frame/tracker_keys.hpp"
#include "client/chrome/pixel_art.hpp"
#include "ui/paint.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::dat {
struct Things;
}
namespace kemu::dat::spr {
struct Sprites;
}

namespace vandel::app::cyclopedia::bestiary {

inline constexpr std::uint32_t outfit_code = 0x51000000, done_icon_code = 0x52000000;

// The completion icon of a row whose kills reached the last threshold, 12 x 9: the application's own.
const kemu::ui::art::PixelArt& done_icon();

// The width of a row in a panel frame `frame_width` wide; never below zero on a narrow column.
float row_width(float frame_width);

// One row (kind "row"): a copy of its row and its index in the key's rows.
struct TrackerRowWidget final : kemu::ui::tree::Widget {
    hud_frame::TrackerRow row;
    std::size_t index = 0;
    std::string_view kind() const override { return "row"; }
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
    std::uint8_t hit() const override;
};

class TrackerPainter final : public kemu::ui::paint::SpritePainter {
public:
    std::span<const hud_frame::TrackerRow> rows;
    const kemu::dat::Things* things = nullptr;
    const kemu::dat::spr::Sprites* sprites = nullptr;
    const chrome::PixelArt* done_icon = nullptr;

    void item(kemu::ui::paint::Canvas& canvas, std::uint64_t item_ref, const kemu::graphics::Rect& rect) override;
    void host(kemu::ui::paint::Canvas& canvas, std::uint32_t code, const kemu::graphics::Rect& rect) override;
};

}  // namespace vandel::app::cyclopedia::bestiary
