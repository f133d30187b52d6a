#pragma once
// The store window's pictures: the picture well (StorePic) that asks the painter for a picture code, and
// the painter (StorePainter) that draws the code's entry as an outfit in the player's own colours, a loot
// pouch, a torch with its flame, or the entry's item. One painter lives for one paint of the store root.

#include <cstdint>
#include <optional>
#include <vector>

#include "client/app/store/store.hpp"
#include "game/world.hpp"
#include "ui/paint.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::dat {
struct Things;
}
namespace kemu::dat::spr {
struct Sprites;
}
namespace kemu::game {
struct GameState;
}
namespace vandel::frame {
class SpriteTarget;
}

namespace vandel::app::store {

// Picture codes: a tag letter in the top byte, an index in the low 24 bits. 'T' with a row index pictures
// the first entry of that row's product; 'U' (index 0) the selected entry in the panel.
inline constexpr std::uint32_t row_picture = std::uint32_t{'T'} << 24;
inline constexpr std::uint32_t selected_picture = std::uint32_t{'U'} << 24;

// The well of a store picture: it fills the well, and inside its inner edge asks the painter for its code.
// It takes no pointer and sends nothing.
struct StorePic final : kemu::ui::tree::Widget {
    std::uint32_t code = 0;

    std::string_view kind() const override { return "picture"; }
    void paint(kemu::ui::paint::PaintCx& cx, const kemu::graphics::Rect& r) override;
};

// A picture element keyed "picture", 34 x 34 px.
kemu::ui::tree::Element store_pic(std::uint32_t code);

// The outfit of the player's own creature, found on the player's square; none without a map or creature.
std::optional<kemu::game::world::Outfit> own_outfit(const kemu::game::GameState& game);

// The look type a preview shows of an entry's two looks: the second for the player's own looks that take
// it (and without a known look), else the first.
std::uint16_t preview_look(std::pair<std::uint16_t, std::uint16_t> looks,
                           const std::optional<kemu::game::world::Outfit>& own);

class StorePainter final : public kemu::ui::paint::SpritePainter {
public:
    StorePainter(kemu::ui::paint::SpritePainter& items, const kemu::dat::Things& things,
                 const kemu::dat::spr::Sprites& sprites, std::vector<StoreOffer> heads,
                 std::optional<StoreOffer> selected, std::optional<kemu::game::world::Outfit> own)
        : items(items), things(things), sprites(sprites), heads(std::move(heads)), selected(std::move(selected)),
          own(std::move(own)) {}

    // Item requests go to the client's item painter unchanged.
    void item(kemu::ui::paint::Canvas& canvas, std::uint64_t reference, const kemu::graphics::Rect& rect) override;
    void host(kemu::ui::paint::Canvas& canvas, std::uint32_t code, const kemu::graphics::Rect& rect) override;
    // The drawing itself, into any sprite target.
    void draw_host(frame::SpriteTarget& target, std::uint32_t code, const kemu::graphics::Rect& rect) const;

private:
    kemu::ui::paint::SpritePainter& items;
    const kemu::dat::Things& things;
    const kemu::dat::spr::Sprites& sprites;
    std::vector<StoreOffer> heads;  // the first entry of each product of the tab, in order
    std::optional<StoreOffer> selected;
    std::optional<kemu::game::world::Outfit> own;
};

// The flame a torch entry's picture burns with `seconds` into the item-cell clock: from its variant, else
// the end of its title after the last comma; none draws the ordinary picture.
std::optional<std::uint32_t> torch_picture_flame(const StoreOffer& offer, double seconds);

}  // namespace vandel::app::store
