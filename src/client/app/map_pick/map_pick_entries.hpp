#pragma once
// ClientApp's names for the entries of map picking: the square and creatures under a point, the Look and the
// use-with at a point, the crosshair and the cursor. The record inherits them; each forwards to the feature
// (map_pick_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <optional>

#include "game/world.hpp"

namespace vandel::app::map_pick {

class MapPickFeature;

class MapPickEntries {
public:
    std::optional<kemu::game::world::Position> tile_at_screen(float x, float y) const;
    std::optional<std::uint32_t> creature_drawn_at_screen(float x, float y) const;
    std::optional<std::uint32_t> use_with_creature_at_screen(float x, float y) const;
    void start_crosshair(kemu::game::world::Position source, std::uint8_t stack, std::uint16_t item, std::uint8_t kind);
    void sync_crosshair_root();
    bool look_at_point(float x, float y);
    void resolve_use_with(float x, float y);
    void request_trade_with(kemu::game::world::Position source, std::uint8_t stack, std::uint16_t item,
                            std::uint32_t creature);
    void update_hover_cursor();

    // Set once when the features are declared.
    MapPickFeature* map_pick = nullptr;
};

}  // namespace vandel::app::map_pick
