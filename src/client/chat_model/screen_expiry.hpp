#pragma once
// The end of the game view's timed messages, run by the HUD pass each frame.

#include "base/clock.hpp"
#include "client/chat_model/screen_messages.hpp"

namespace vandel::chat_model {

// Empties every place whose message has been shown for its whole duration.
void expire_screen_messages(ScreenMessages& messages, kemu::base::SteadyTime now);

}  // namespace vandel::chat_model
