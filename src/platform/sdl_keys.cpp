/*
 * Translates SDL scancodes and keycodes into the two inputs translate_key_event takes: a code
 * string for the key's position and the characters it types. Both functions are stateless and use
 * arithmetic on runs of consecutive SDL scancodes.
 */
#include "platform/sdl_keys.hpp"

#include <SDL.h>

#include <fmt/format.h>

namespace kemu::platform::sdl_keys {

std::string physical_code(int scancode) {
    const auto s = static_cast<SDL_Scancode>(scancode);
    if (s == SDL_SCANCODE_UNKNOWN) return {};
    // The cast to char makes fmt print a letter: for C, 'A' + 2 would otherwise come out as
    // "Key67".
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return fmt::format("Key{}", char('A' + (s - SDL_SCANCODE_A)));
    // The digit row runs 1 to 9, then 0.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return fmt::format("Digit{}", 1 + (s - SDL_SCANCODE_1));
    if (s == SDL_SCANCODE_0) return "Digit0";
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return fmt::format("Numpad{}", 1 + (s - SDL_SCANCODE_KP_1));
    if (s == SDL_SCANCODE_KP_0) return "Numpad0";
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return fmt::format("F{}", 1 + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_LEFT: return "ArrowLeft";
        case SDL_SCANCODE_RIGHT: return "ArrowRight";
        case SDL_SCANCODE_UP: return "ArrowUp";
        case SDL_SCANCODE_DOWN: return "ArrowDown";
        case SDL_SCANCODE_SPACE: return "Space";
        case SDL_SCANCODE_RETURN: return "Enter";
        case SDL_SCANCODE_KP_ENTER: return "NumpadEnter";
        case SDL_SCANCODE_ESCAPE: return "Escape";
        case SDL_SCANCODE_TAB: return "Tab";
        case SDL_SCANCODE_BACKSPACE: return "Backspace";
        case SDL_SCANCODE_HOME: return "Home";
        case SDL_SCANCODE_END: return "End";
        case SDL_SCANCODE_DELETE: return "Delete";
        case SDL_SCANCODE_PAGEUP: return "PageUp";
        case SDL_SCANCODE_PAGEDOWN: return "PageDown";
        case SDL_SCANCODE_EQUALS: return "Equal";
        case SDL_SCANCODE_MINUS: return "Minus";
        // The number keeps unlisted keys distinct, so KeyLatch can hold several at once.
        default: return fmt::format("Scancode{}", scancode);
    }
}

LogicalKey logical_key(int scancode, int keycode, bool num_lock) {
    const auto s = static_cast<SDL_Scancode>(scancode);
    // SDL numbers KP_0 directly after KP_9, so this range covers all ten digits.
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_0) {
        // With no characters, translate_key_event keeps the key as a Numpad key instead of a
        // main-row digit.
        if (!num_lock) return {};
        return {std::string(1, s == SDL_SCANCODE_KP_0 ? '0' : char('1' + (s - SDL_SCANCODE_KP_1)))};
    }
    // Leaves out control codes such as Return and Delete, and the large keycodes SDL gives keys
    // without a character, such as arrows.
    if (keycode >= 0x20 && keycode < 0x7F) return {std::string(1, static_cast<char>(keycode))};
    return {};
}

}  // namespace kemu::platform::sdl_keys
