#pragma once
// The world pass's own rules: which animation phase an item or a creature shows, which outfit rows a creature
// wears, the facing column of an outfit, the coloured aura under creatures with a skull, and the forgetting of
// foot clocks whose creature left the map. ClientApp::render_world (world_pass.cpp) walks the draw list with
// them; everything here is a pure function of its arguments except the foot clocks it is handed.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/clock.hpp"
#include "client/frame/walk_animator.hpp"
#include "graphics/color.hpp"

namespace kemu::dat {
struct ThingType;
}
namespace kemu::game::world {
class WorldMap;
}

namespace vandel::app::render::world {

using FootClocks = std::unordered_map<std::uint32_t, frame::FootClock>;

// How a creature is drawn: as its outfit, as an item (look type 0), or as the invisibility effect (both 0).
enum class CreatureMode : std::uint8_t { Outfit, ItemLook, Invisible };

// The invisibility effect's id in the effect table.
inline constexpr std::uint16_t invisible_effect = 13;

// An item's phase: all animated items change together every 500 ms.
std::uint32_t item_draw_phase(const frame::WalkAnimator& walk, const kemu::dat::ThingType& type,
                              kemu::base::SteadyTime now);

// A creature's foot phase; outfits of type flag 27 animate all the time, 333 ms a phase.
std::uint32_t creature_draw_phase(FootClocks& clocks, const frame::WalkAnimator& walk, std::uint32_t id,
                                  const kemu::dat::ThingType& type, kemu::base::SteadyTime now);

// The pattern rows to draw: row 0 for an item look or the invisible, else row 0 and one per worn addon.
std::vector<std::size_t> outfit_rows(CreatureMode mode, const kemu::dat::ThingType& type, std::uint8_t addons);

// The outfit's x pattern for a direction: north 0, east 1, south 2, west 3, the diagonals east or west,
// at most the type's last column.
std::uint32_t facing_pattern(const kemu::dat::ThingType& type, std::uint8_t direction);

// Forgets the foot clocks of creatures no longer on any tile of the map.
void prune_foot_clocks(FootClocks& clocks, const kemu::game::world::WorldMap& map);

// The ring drawn on the ground under a creature with a skull, for one floor.
struct SkullAura {
    kemu::graphics::Rect rect;
    std::uint8_t floor = 0;
    kemu::graphics::Color colour;
};

// The aura's pulse at `t_seconds` since the walk animator's start: a sine of period 1.5 s, -1..1.
float aura_pulse(double t_seconds);

// The aura colour of a skull colour (0..1 per channel) at pulse `p`, for a player or a monster on a floor of
// opacity `floor_opacity`: dark colours are brightened to 0.5, players get 60 % of a monster's opacity.
kemu::graphics::Color aura_colour(kemu::graphics::Color skull, float p, float floor_opacity, bool player);

// The highlight's pulse at `elapsed_ms`: 0.6 down to 0.1 and back once per second.
float highlight_pulse(std::uint64_t elapsed_ms);

}  // namespace vandel::app::render::world
