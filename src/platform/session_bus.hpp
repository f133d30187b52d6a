#pragma once
// The desktop's D-Bus session bus: whether one is known, and keeping the libraries that would otherwise
// launch one (the toolkit's input-method support asks for a bus at start) from doing so when none is.

namespace kemu::platform {

// True when a session bus is known: an address in DBUS_SESSION_BUS_ADDRESS (other than "disabled:") or the
// user bus socket $XDG_RUNTIME_DIR/bus. Asking for a bus when neither holds would launch a new one.
bool session_bus_known();

// Where no session bus is known, marks the address "disabled:" for this process and its children, so that
// nothing launches a bus behind our back; a known bus is left alone. Call before SDL_Init, on the main thread.
void keep_session_bus_from_launching();

}  // namespace kemu::platform
