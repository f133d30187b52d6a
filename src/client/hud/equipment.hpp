#pragma once
// The health and mana circles around the player.

namespace vandel::hud::equipment {

// The smallest reach (in units of the arcs' offsets) at which two arcs of size `scale` neither overlap
// each other nor come closer than 16 units to the view's centre line near the player. Pure.
float circle_touch_factor(float scale);

}  // namespace vandel::hud::equipment
