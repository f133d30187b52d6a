#pragma once
// ClientApp's names for the entries of map picking: the square and creatures under a point, the Look and the
// use-with at a point, the crosshair and the cursor. The record inherits them; each forwards to the feature
// method of the same name (map_pick_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <optional>

#include "client/app/entries.hpp"
#include "game/world.hpp"

namespace vandel::app::map_pick {

class MapPickEntries : public EntriesBase {
public:
    std::optional<kemu::game::world::Position> tile_at_screen(float x, float y) const;
    std::optional<std::uint32_t> creature_drawn_at_screen(float x, float y) const;
    std::optional<std::uint32_t> use_with_creature_at_screen(float x, float y) const;
    void sync_crosshair_root();
    bool look_at_point(float x, float y);
    void resolve_use_with(float x, float y);
    void update_hover_cursor();
};

}  // namespace vandel::app::map_pick
