#pragma once
// The window system's own stamps on input, where SDL passes them on: on X11 each event comes first as a system
// event that carries the server's time, then as SDL's own event. Elsewhere there are none, and input counts as
// made when it was read. Interface thread.

#include <cstdint>
#include <optional>

union SDL_Event;

namespace kemu::platform {

struct SystemStamp {
    std::uint32_t ms = 0;
    // The next event in the queue is SDL's mouse button event for it.
    bool button = false;
};

// Asks SDL for the system events that carry input's stamps, and drops the others before they are queued.
void enable_input_stamps();
// The stamp `event` carries, when it is the system event of a key, a button, a wheel notch or a pointer move.
std::optional<SystemStamp> input_stamp(const SDL_Event& event);

}  // namespace kemu::platform
