#pragma once
// The rows of condition icons: the equipment panel's strip of widgets with its tooltips, and the strip the top
// bar draws straight into the renderer. Both visit the rows in table order, so the icons keep their places
// whatever order the conditions started in.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "client/app/panels/condition_icons.hpp"
#include "graphics/color.hpp"
#include "ui/art.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::graphics {
class Renderer;
}
namespace kemu::game {
struct GameState;
}

namespace vandel::app::panels {

using kemu::graphics::Rect;

// Whether v lies in [lo, lo + length], both edges included: the panel's hit tests.
inline bool within(float v, float lo, float length) { return v >= lo && v <= lo + length; }

// The conditions the player has: none until the first stats arrive.
std::uint16_t condition_bits(const kemu::game::GameState& game);

// The equipment panel's strip: (frame x + 8, frame y + 172, frame width - 16, 22).
Rect condition_strip(const Rect& frame);

// The panel strip's cells, 20 x 20 and 22 px apart from x + 1, y + 1; a cell that would pass the strip's
// right edge less 1 px is left out with every cell after it.
std::vector<std::pair<std::size_t, Rect>> condition_cell_rects(const Rect& strip, std::uint16_t bits);

// The text of the panel cell under a point (edges included); none off the cells.
std::optional<std::string_view> condition_text_at(const Rect& frame, std::uint16_t bits, float x, float y);

// The direct strip's cells, 14 x 14 and 16 px apart from x + 2, centred vertically.
std::vector<std::pair<std::size_t, Rect>> direct_strip_cells(const Rect& rect, std::uint16_t bits);

// The sprite key a row's icon is held under in the renderer's atlas.
inline constexpr std::uint64_t condition_sprite_key(std::size_t row) { return 0xF0020000u + row; }

// Draws the direct strip into a sunken well: the row's icon, uploaded when the atlas lacks it, or (no icon,
// or the upload failed, which is tried again next frame) the row's letter on its colour.
void draw_conditions(kemu::graphics::Renderer& renderer, std::uint16_t bits, const Rect& rect,
                     const ConditionIcons& icons);

// The panel cells' pictures ("states/..."), read once per process; a failure leaves the row empty.
using ConditionArt = std::array<std::shared_ptr<const kemu::ui::art::PixelArt>, 11>;
const ConditionArt& condition_art();

// One cell of the panel strip: its row's picture centred in the cell at its own size, or nothing.
struct CondCell final : kemu::ui::tree::Widget {
    std::shared_ptr<const kemu::ui::art::PixelArt> art;
    std::string_view kind() const override { return "condition"; }
    void paint(kemu::ui::paint::PaintCx& cx, const Rect& r) override;
    std::uint8_t hit() const override;
};

}  // namespace vandel::app::panels
