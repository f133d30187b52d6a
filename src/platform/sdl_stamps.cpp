#include "platform/sdl_stamps.hpp"

#include <SDL.h>

// Last: Xlib's macros (None, Bool, True, ...) would otherwise meet the names of the headers above.
#include <SDL_syswm.h>

namespace kemu::platform {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
std::optional<SystemStamp> x11_stamp(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    switch (x.type) {
        case KeyPress:
        case KeyRelease: return SystemStamp{static_cast<std::uint32_t>(x.xkey.time), false};
        case MotionNotify: return SystemStamp{static_cast<std::uint32_t>(x.xmotion.time), false};
        case ButtonPress:
        case ButtonRelease:
            // Buttons 4 to 7 are the wheel's notches, which SDL reports as wheel events (and not their release).
            return SystemStamp{static_cast<std::uint32_t>(x.xbutton.time), x.xbutton.button < 4 || x.xbutton.button > 7};
        default: return std::nullopt;
    }
}
#endif

// Runs as SDL queues each event: only the system events that stamp input are worth their place in the queue.
int keep_input_stamps(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) return 1;
#if defined(SDL_VIDEO_DRIVER_X11)
    return x11_stamp(*event) ? 1 : 0;
#else
    return 0;
#endif
}

}  // namespace

void enable_input_stamps() {
    SDL_SetEventFilter(keep_input_stamps, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

std::optional<SystemStamp> input_stamp(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    return x11_stamp(event);
#else
    (void)event;
    return std::nullopt;
#endif
}

}  // namespace kemu::platform
