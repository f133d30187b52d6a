#pragma once
// The map picture of the minimap panel and the full map: the seen squares around a centre at a zoom, with
// the party's members, the map marks and a labelled square.

#include <optional>
#include <string>

#include "client/hud/minimap_view.hpp"
#include "client/mapmarks/map_marks.hpp"
#include "game/minimap.hpp"

namespace kemu::graphics {
class Renderer;
}

namespace vandel::hud::minimap {

// Draws the picture of `view`. The squares' drawing comes with the minimap panel; until then this draws
// nothing over the view's backing.
void draw_minimap(kemu::graphics::Renderer& renderer, const kemu::game::minimap::Minimap& model,
                  const MinimapView& view, const mapmarks::MapMarks& marks,
                  const std::optional<std::string>& label);

}  // namespace vandel::hud::minimap
