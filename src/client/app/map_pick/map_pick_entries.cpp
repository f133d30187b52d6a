// ClientApp's map picking entries, each forwarded to the feature. UI thread only.

#include "client/app/map_pick/map_pick_entries.hpp"

#include "client/app/map_pick/map_pick_feature.hpp"

namespace vandel::app::map_pick {

std::optional<Position> MapPickEntries::tile_at_screen(float x, float y) const {
    return map_pick->tile_at_screen(x, y);
}

std::optional<std::uint32_t> MapPickEntries::creature_drawn_at_screen(float x, float y) const {
    return map_pick->creature_drawn_at_screen(x, y);
}

std::optional<std::uint32_t> MapPickEntries::use_with_creature_at_screen(float x, float y) const {
    return map_pick->use_with_creature_at_screen(x, y);
}

void MapPickEntries::start_crosshair(Position source, std::uint8_t stack, std::uint16_t item, std::uint8_t kind) {
    map_pick->start_crosshair(source, stack, item, kind);
}

void MapPickEntries::sync_crosshair_root() { map_pick->sync_crosshair_root(); }

bool MapPickEntries::look_at_point(float x, float y) { return map_pick->look_at_point(x, y); }

void MapPickEntries::resolve_use_with(float x, float y) { map_pick->resolve_use_with(x, y); }

void MapPickEntries::request_trade_with(Position source, std::uint8_t stack, std::uint16_t item,
                                        std::uint32_t creature) {
    map_pick->request_trade_with(source, stack, item, creature);
}

void MapPickEntries::update_hover_cursor() { map_pick->update_hover_cursor(); }

}  // namespace vandel::app::map_pick
