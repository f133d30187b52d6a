#pragma once
// The crosshair that stands at the pointer while a use-with, a trade-with or an object selection waits for
// its target: a plus sign centred on the pointer and a hint box below right of it ("Use with", "Esc to
// cancel"). It never takes a click: the click goes to the game, which resolves the target.

#include <string>
#include <string_view>

#include "ui/text.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::map_pick {

inline constexpr std::string_view root_name = "crosshair";

// The overlay root at the pointer (x, y) minus (9, 9) with the hint's first line.
kemu::ui::tree::RootSpec crosshair_root(float x, float y, const std::string& hint, const kemu::ui::text::TextMetrics& metrics);

}  // namespace vandel::app::map_pick
