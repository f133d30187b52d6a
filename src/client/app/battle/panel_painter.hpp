#pragma once
// The sprite painter of the side-panel roots other than the map view. Host picture codes carry a kind in
// the top byte and an index below: 1 a battle entry's outfit, 2 a skull icon, 3 a party shield icon, 4 a
// VIP marker icon. One lives for one paint pass and borrows what it draws from, the rows' picture bounds
// included (they live as long as the assets they were taken from).

#include <cstdint>
#include <span>

#include "client/app/battle/battle_list.hpp"
#include "client/app/battle/outfit_bounds.hpp"
#include "client/app/vip/vip_icons.hpp"
#include "client/chrome/icon_sets.hpp"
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

namespace vandel::app::battle {

inline constexpr std::uint32_t host_outfit = 0x01, host_skull = 0x02, host_shield = 0x03, host_vip_icon = 0x04;
// Atlas keys of the icons, uploaded once.
inline constexpr std::uint64_t skull_key_base = 0xF0000000, shield_key_base = 0xF0010000;

class PanelPainter final : public kemu::ui::paint::SpritePainter {
public:
    PanelPainter(const kemu::dat::Things* things, const kemu::dat::spr::Sprites* sprites,
                 const chrome::SkullIcons& skulls, const chrome::ShieldIcons& shields, const vip::VipIcons& vip_icons,
                 std::span<const BattleEntry> entries, OutfitBounds& outfit_bounds, kemu::ui::paint::SpritePainter& items)
        : things(things), sprites(sprites), skulls(skulls), shields(shields), vip_icons(vip_icons),
          entries(entries), outfit_bounds(outfit_bounds), items(items) {
        outfit_bounds.follow(things, sprites);
    }

    void item(kemu::ui::paint::Canvas& canvas, std::uint64_t reference, const kemu::graphics::Rect& rect) override;
    void host(kemu::ui::paint::Canvas& canvas, std::uint32_t code, const kemu::graphics::Rect& rect) override;
    // The drawing of the sprite pictures into any target (tests record them).
    void draw_host(frame::SpriteTarget& target, kemu::ui::paint::Canvas& canvas, std::uint32_t code,
                   const kemu::graphics::Rect& rect);

private:
    // A row's picture fitted into its square by its visible pixels.
    void draw_row_outfit(frame::SpriteTarget& target, const BattleEntry& entry, const kemu::graphics::Rect& square);

    const kemu::dat::Things* things;
    const kemu::dat::spr::Sprites* sprites;
    const chrome::SkullIcons& skulls;
    const chrome::ShieldIcons& shields;
    const vip::VipIcons& vip_icons;
    std::span<const BattleEntry> entries;
    OutfitBounds& outfit_bounds;
    kemu::ui::paint::SpritePainter& items;
};

}  // namespace vandel::app::battle
