#pragma once
// The windowing library's key identities in the platform's terms. Internal to the platform layer.

#include <string>

#include "platform/keys.hpp"

namespace kemu::platform::sdl_keys {

// The W3C code of a scancode; empty for the scancode that names no key. Keys the client does not use get
// a code of their own that translates to Key::Unknown.
std::string physical_code(int scancode);

// The characters a key types under the current layout, as far as the key rules need them: digits for the
// numpad while Num Lock is on, the printable ASCII character of other keys.
LogicalKey logical_key(int scancode, int keycode, bool num_lock);

}  // namespace kemu::platform::sdl_keys
