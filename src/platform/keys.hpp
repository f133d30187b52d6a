#pragma once
// Platform-neutral input: the keys the client knows, the input events the window produces, and the rules
// that turn physical keys (named by their W3C UI Events "code" values) into them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace kemu::platform {

// One byte; the enumerator names are the keys' text form (key_text).
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down,
    Space, Enter, Escape, Tab, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    Home, End, Delete, PageUp, PageDown,
    Equal, Minus,
    Unknown,
};

inline constexpr int kKeyCount = static_cast<int>(Key::Unknown) + 1;

std::string_view key_text(Key key);

struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

struct MouseButton {
    enum class Kind : std::uint8_t { Left, Right, Middle, Back, Forward, Other };
    Kind kind = Kind::Left;
    std::uint16_t other = 0;  // the windowing layer's button number, for Kind::Other only
    friend bool operator==(const MouseButton&, const MouseButton&) = default;
};

namespace input {
struct Key {
    platform::Key code = platform::Key::Unknown;
    Modifiers modifiers;
    bool pressed = false;
    friend bool operator==(const Key&, const Key&) = default;
};
struct MouseMoved {
    float x = 0;
    float y = 0;
    friend bool operator==(const MouseMoved&, const MouseMoved&) = default;
};
struct MouseButton {
    platform::MouseButton button;
    bool pressed = false;
    Modifiers modifiers;
    // When the button moved, where the window system stamps its events; none means when it was read.
    std::optional<std::chrono::steady_clock::time_point> at{};
    friend bool operator==(const MouseButton&, const MouseButton&) = default;
};
struct MouseWheel {
    float dx = 0;
    float dy = 0;
    Modifiers modifiers;
    friend bool operator==(const MouseWheel&, const MouseWheel&) = default;
};
struct Text {
    char32_t c = 0;
    friend bool operator==(const Text&, const Text&) = default;
};
struct FocusLost {
    friend bool operator==(const FocusLost&, const FocusLost&) = default;
};
// Never produced by the platform layer: a close request goes to AppHandler::close_requested.
struct CloseRequested {
    friend bool operator==(const CloseRequested&, const CloseRequested&) = default;
};
// The pointer went out of the window: what it rested on is no longer under it, and no move says so.
struct PointerLeft {
    friend bool operator==(const PointerLeft&, const PointerLeft&) = default;
};
}  // namespace input

// Alternatives in tag order (Key is tag 0 ... CloseRequested is tag 6, PointerLeft tag 7).
using InputEvent = std::variant<input::Key, input::MouseMoved, input::MouseButton, input::MouseWheel, input::Text,
                                input::FocusLost, input::CloseRequested, input::PointerLeft>;

// What a key means under the current layout: the characters it types, or nothing for a named key
// (an arrow, or a numpad key while Num Lock is off).
struct LogicalKey {
    std::string characters;
};

// Physical key to Key; every code outside the table is Unknown.
Key translate_key(std::string_view code);

// As translate_key, except that numpad digits typing an ASCII digit (Num Lock on) act as the main-row digits.
Key translate_key_event(std::string_view code, const LogicalKey& logical);

// Remembers what each held physical key was reported as, so a release matches its press even when the key's
// meaning changed in between (Num Lock toggled while held).
class KeyLatch {
public:
    Key key(std::string_view code, const LogicalKey& logical, bool pressed);
    void clear() { m_held.clear(); }

private:
    std::unordered_map<std::string, Key> m_held;
};

// The characters of a key press's text that reach the application: none while ctrl or alt is held, and never
// control characters (below U+0020, U+007F to U+009F). Invalid UTF-8 bytes are dropped.
std::vector<char32_t> typed_characters(std::string_view utf8, Modifiers modifiers);

}  // namespace kemu::platform
