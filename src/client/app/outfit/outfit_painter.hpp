#pragma once
// The painter of the outfit window's pictures: the preview (the chosen look turning, walking over a
// scrolling floor when asked), the offered outfits with every addon they offer, and the presets. Nothing is
// kept between paints: the preview's animation follows the dialog's clock. UI thread.

#include <array>
#include <cstdint>
#include <optional>

#include "base/clock.hpp"
#include "ui/paint.hpp"

namespace kemu::dat {
struct Things;
}
namespace kemu::dat::spr {
struct Sprites;
}
namespace vandel::frame {
class SpriteTarget;
}

namespace vandel::app::outfit {

struct OutfitDialogState;

// A look to draw: palette colours head, body, legs, feet; the look type; the addon bits.
struct PackedLook {
    std::array<std::uint8_t, 4> colours{};
    std::uint16_t look_type = 0;
    std::uint8_t addons = 0;
};

// Draws the look's cells facing `direction` (0..3) in the square; larger outfits grow up and to the left.
void draw_outfit(frame::SpriteTarget& target, const kemu::dat::Things& things, const kemu::dat::spr::Sprites& sprites,
                 const PackedLook& look, std::uint8_t direction, std::uint32_t phase, const kemu::graphics::Rect& rect);

// The preview's walking phase `elapsed_ms` after the dialog opened: 0 standing, else the walking phases
// 1 .. phases-1 in turn, 150 ms each.
std::uint32_t preview_phase(bool animate, std::uint8_t phases, std::int64_t elapsed_ms);
// The floor's shift along the facing, in [0, side): a quarter tile every 50 ms while animating.
std::pair<float, float> floor_shift(bool animate, std::uint8_t facing, float side, std::int64_t elapsed_ms);

class OutfitPainter final : public kemu::ui::paint::SpritePainter {
public:
    OutfitPainter(kemu::ui::paint::SpritePainter& items, const kemu::dat::Things& things,
                  const kemu::dat::spr::Sprites& sprites, const OutfitDialogState& dialog,
                  std::optional<std::uint16_t> floor, kemu::base::SteadyTime now)
        : items(items), things(things), sprites(sprites), dialog(dialog), floor(floor), now(now) {}

    void item(kemu::ui::paint::Canvas& canvas, std::uint64_t reference, const kemu::graphics::Rect& rect) override;
    void host(kemu::ui::paint::Canvas& canvas, std::uint32_t code, const kemu::graphics::Rect& rect) override;
    // The drawing itself into any sprite target.
    void draw_host(frame::SpriteTarget& target, std::uint32_t code, const kemu::graphics::Rect& rect) const;

private:
    kemu::ui::paint::SpritePainter& items;
    const kemu::dat::Things& things;
    const kemu::dat::spr::Sprites& sprites;
    const OutfitDialogState& dialog;
    std::optional<std::uint16_t> floor;  // the ground item under the player
    kemu::base::SteadyTime now;
};

}  // namespace vandel::app::outfit
