#pragma once
// The system's own cursors for the named cursor icons, made on first use and freed with their owner (the
// SDL window). SDL's cursor is global: setting one shows it over every window of the program.

#include <array>

#include "platform/window.hpp"

struct SDL_Cursor;

namespace kemu::platform {

class SystemCursors {
public:
    SystemCursors() = default;
    ~SystemCursors();
    SystemCursors(const SystemCursors&) = delete;
    SystemCursors& operator=(const SystemCursors&) = delete;

    // Shows the icon; a cursor the system cannot make leaves the current one (logged once per icon).
    void show(CursorIcon icon);

private:
    std::array<SDL_Cursor*, cursor_icon_count> m_cursors{};
    std::array<bool, cursor_icon_count> m_failed{};
};

}  // namespace kemu::platform
