/*
 * Draws a map view onto a renderer through a canvas that lives for one call.
 */
#include "client/app/minimap/minimap_picture.hpp"

#include "client/app/minimap/draw_minimap.hpp"

namespace vandel::app::minimap {

void draw_minimap_view(kemu::graphics::Renderer& renderer, const kemu::game::minimap::Minimap& model,
                       const MinimapView& view, kemu::game::world::Position player,
                       const kemu::game::PartyState* party, std::optional<kemu::game::world::Position> pin,
                       const mapmarks::MapMarks& marks, const mapmarks::MarkIcons& icons) {
    kemu::ui::paint::RendererCanvas canvas(renderer);
    // The view holds an absolute centre, while draw_minimap takes the pan from the player: centre
    // 1010 with the player at 1000 gives 10.
    draw_minimap(canvas, model, player, view.floor, view.rect, view.centre_x - player.x, view.zoom,
                 view.centre_y - player.y, party, pin, marks, &icons);
}

}  // namespace vandel::app::minimap
