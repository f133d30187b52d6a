// ClientApp's map picking entries, each forwarded to the feature. UI thread only.

#include "client/app/map_pick/map_pick_entries.hpp"

#include "client/app/core.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"

namespace vandel::app::map_pick {

// Passes each call straight on to the map picking feature, looked up by its type in the core every
// time. Points and results go through unchanged, and no state is kept here. Checks for an absent
// game, world or window therefore belong in the feature's methods, where callers that reach the
// feature directly get them too.
std::optional<Position> MapPickEntries::tile_at_screen(float x, float y) const {
    return entries_core().feature<MapPickFeature>().tile_at_screen(x, y);
}

std::optional<std::uint32_t> MapPickEntries::creature_drawn_at_screen(float x, float y) const {
    return entries_core().feature<MapPickFeature>().creature_drawn_at_screen(x, y);
}

std::optional<std::uint32_t> MapPickEntries::use_with_creature_at_screen(float x, float y) const {
    return entries_core().feature<MapPickFeature>().use_with_creature_at_screen(x, y);
}

void MapPickEntries::sync_crosshair_root() { entries_core().feature<MapPickFeature>().sync_crosshair_root(); }

bool MapPickEntries::look_at_point(float x, float y) {
    return entries_core().feature<MapPickFeature>().look_at_point(x, y);
}

void MapPickEntries::resolve_use_with(float x, float y) {
    entries_core().feature<MapPickFeature>().resolve_use_with(x, y);
}

void MapPickEntries::update_hover_cursor() { entries_core().feature<MapPickFeature>().update_hover_cursor(); }

}  // namespace vandel::app::map_pick
