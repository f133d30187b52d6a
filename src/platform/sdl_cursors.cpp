#include "platform/sdl_cursors.hpp"

#include <SDL.h>

#include <spdlog/spdlog.h>

namespace kemu::platform {
namespace {

// "grabbing" has no system cursor of its own in SDL: the hand is the nearest.
SDL_SystemCursor system_cursor(CursorIcon icon) {
    switch (icon) {
        case CursorIcon::Grabbing: return SDL_SYSTEM_CURSOR_HAND;
        case CursorIcon::NsResize: return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorIcon::Default: break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

SystemCursors::~SystemCursors() {
    // Freeing the cursor in use puts SDL's default back.
    for (SDL_Cursor* cursor : m_cursors) {
        if (cursor != nullptr) SDL_FreeCursor(cursor);
    }
}

void SystemCursors::show(CursorIcon icon) {
    const auto i = static_cast<std::size_t>(icon);
    if (icon == CursorIcon::Default) {
        // The default is the system's default pointer, whatever theme it has.
        if (SDL_Cursor* cursor = SDL_GetDefaultCursor()) SDL_SetCursor(cursor);
        return;
    }
    if (m_cursors[i] == nullptr && !m_failed[i]) {
        m_cursors[i] = SDL_CreateSystemCursor(system_cursor(icon));
        if (m_cursors[i] == nullptr) {
            m_failed[i] = true;
            spdlog::warn("platform: cursor unavailable icon={} e={}", cursor_icon_name(icon), SDL_GetError());
        }
    }
    if (m_cursors[i] != nullptr) SDL_SetCursor(m_cursors[i]);
}

}  // namespace kemu::platform
