/*
 * Gives `draw_minimap` an empty body, so a call ignores its arguments and issues no drawing.
 */
#include "client/hud/minimap_picture.hpp"

namespace vandel::hud::minimap {

void draw_minimap(kemu::graphics::Renderer&, const kemu::game::minimap::Minimap&, const MinimapView&,
                  const mapmarks::MapMarks&, const std::optional<std::string>&) {}

}  // namespace vandel::hud::minimap
