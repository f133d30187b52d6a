#pragma once
// The cyclopedia's painter of game pictures: creature portraits and silhouettes, loot cells with their counts
// and small outfits from host picture codes, and items as the client's painter draws them (torches plain). It is
// built afresh for each paint of the cyclopedia's roots from what that frame holds, and owns nothing. UI thread.

#include <cstdint>
#include <functional>
#include <span>

#include "game/cyclopedia/detail.hpp"
#include "game/cyclopedia/wire.hpp"
#include "ui/paint.hpp"

namespace kemu::dat {
struct Things;
}
namespace kemu::dat::spr {
struct Sprites;
}

namespace vandel::app::cyclopedia::bestiary {

class CycPainter final : public kemu::ui::paint::SpritePainter {
public:
    std::span<const kemu::game::cyclopedia::BestiaryRow> rows;  // the cached bestiary list
    std::span<const kemu::game::cyclopedia::LootEntry> loot;    // the loot of the creature page shown
    const kemu::dat::Things* things = nullptr;                  // none before the assets are loaded
    const kemu::dat::spr::Sprites* sprites = nullptr;
    // The houses page's preview (code W), while it shows one.
    std::function<void(kemu::ui::paint::Canvas&, const kemu::graphics::Rect&)> house;

    void item(kemu::ui::paint::Canvas& canvas, std::uint64_t item_ref, const kemu::graphics::Rect& rect) override;
    void host(kemu::ui::paint::Canvas& canvas, std::uint32_t code, const kemu::graphics::Rect& rect) override;
};

// Where an outfit of `w` x `h` natural pixels is drawn for a picture code in a rectangle: scaled by the
// rectangle's width over 64 for portraits (S, T), at natural size or halved above 32 px for small outfits (V);
// centred.
kemu::graphics::Rect outfit_rect(std::uint32_t code, float w, float h, const kemu::graphics::Rect& rect);

}  // namespace vandel::app::cyclopedia::bestiary
