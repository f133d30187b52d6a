#pragma once
// The full map's picture: the minimap of a view drawn over the renderer, the player's cross on the player.

#include <optional>

#include "client/app/minimap/minimap_view.hpp"
#include "client/mapmarks/map_marks.hpp"
#include "client/mapmarks/mark_icons.hpp"
#include "game/minimap.hpp"

namespace kemu::graphics {
class Renderer;
}
namespace kemu::game {
struct PartyState;
}

namespace vandel::app::minimap {

// The view's squares centred on its centre; `player` places the cross.
void draw_minimap_view(kemu::graphics::Renderer& renderer, const kemu::game::minimap::Minimap& model,
                       const MinimapView& view, kemu::game::world::Position player,
                       const kemu::game::PartyState* party, std::optional<kemu::game::world::Position> pin,
                       const mapmarks::MapMarks& marks, const mapmarks::MarkIcons& icons);

}  // namespace vandel::app::minimap
