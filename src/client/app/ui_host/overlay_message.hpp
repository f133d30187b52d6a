#pragma once
// One server text over the game view: wrapped, centred lines in the message's colour with a black outline,
// fading out during its last 400 ms; the "Loot of <name>:" prefix of a loot message is drawn in a highlight
// colour. Drawn straight into the target's current layer; the caller stacks messages by the height returned.

#include <string_view>
#include <utility>

#include "base/clock.hpp"
#include "client/chat_model/screen_messages.hpp"

namespace vandel::frame {
class OverlayTarget;
}

namespace vandel::app::ui_host {

// Draws the message at `now`: lines centred in [x, x + width), the first line's top at y, at the text size,
// wrapped to min(max_width, width) (at least 1). Returns the height used and the number of lines; both 0
// when nothing is drawn.
std::pair<float, float> draw_overlay_message(frame::OverlayTarget& target, const chat_model::ScreenMessage& message,
                                             kemu::base::SteadyTime now, float x, float width, float y, float size,
                                             float max_width);

}  // namespace vandel::app::ui_host
