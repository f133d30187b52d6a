#pragma once
// The sprite painter the Map View root is painted with: its picture 1 is the minimap around the player at
// the panel's zoom, pan and floor offset. One lives for one paint pass.

#include <cstdint>
#include <optional>

#include "client/mapmarks/map_marks.hpp"
#include "client/mapmarks/mark_icons.hpp"
#include "game/minimap.hpp"
#include "game/world.hpp"
#include "ui/paint.hpp"

namespace kemu::game {
struct PartyState;
}

namespace vandel::app::minimap {

struct MinimapPainter final : kemu::ui::paint::SpritePainter {
    std::optional<kemu::game::world::Position> position;  // none while the player is not known
    const kemu::game::minimap::Minimap* minimap = nullptr;
    const mapmarks::MapMarks* marks = nullptr;
    const mapmarks::MarkIcons* mark_icons = nullptr;
    const kemu::game::PartyState* party = nullptr;
    std::int32_t pan_x = 0, pan_y = 0, floor_offset = 0;
    float zoom = 1;

    void item(kemu::ui::paint::Canvas&, std::uint64_t, const kemu::graphics::Rect&) override {}
    void host(kemu::ui::paint::Canvas& canvas, std::uint32_t code, const kemu::graphics::Rect& rect) override;
};

}  // namespace vandel::app::minimap
