#pragma once
// The one top-level window, as the application and the renderer see it. The windowing library stays behind
// this interface; the renderer reaches the native handle through a forward declaration only.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/geometry.hpp"

struct SDL_Window;

namespace kemu::platform {

struct WindowState {
    bool maximized = false;
    bool fullscreen = false;  // any fullscreen mode
    bool minimized = false;
};

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const PhysicalSize&, const PhysicalSize&) = default;
};
// A size the windowing layer scales by the monitor's scale factor.
struct LogicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

// The pointer's look over the window, by the names the platform gives its cursor icons.
enum class CursorIcon : std::uint8_t { Default = 0, Grabbing = 1, NsResize = 2 };
inline constexpr std::size_t cursor_icon_count = 3;
// "default", "grabbing", "ns-resize".
std::string_view cursor_icon_name(CursorIcon icon);

// What a new window is made with.
struct WindowAttributes {
    std::string title;
    std::vector<std::uint8_t> icon_rgba;  // kIconSide x kIconSide RGBA; empty: no icon
    PhysicalSize min_inner_size;
    std::variant<LogicalSize, PhysicalSize> inner_size;
    std::optional<WindowPosition> position;  // none: the window manager places the window
    bool maximized = false;
    bool fullscreen = false;  // borderless, on the current monitor
    // Made for OpenGL ES: its driver is loaded with the window. A window for Vulkan goes without it and is made
    // again for OpenGL only when the GPU layer falls back to it (Window::remake_for_opengl).
    bool opengl = true;

    friend bool operator==(const WindowAttributes&, const WindowAttributes&) = default;
};

// Title "Vandel", the shield icon, the minimum size, and the saved geometry when there is one.
WindowAttributes window_attributes(const std::optional<WindowGeometry>& geometry, bool fullscreen);

class Window {
public:
    virtual ~Window() = default;
    virtual void set_title(std::string_view title) = 0;
    virtual WindowState state() const = 0;
    // Borderless fullscreen on the window's current monitor, or back to a normal window.
    virtual void set_fullscreen(bool on) = 0;
    virtual PhysicalSize inner_size() const = 0;
    // The smallest inner size the user can make the window, in physical pixels.
    virtual void set_min_inner_size(PhysicalSize size) = 0;
    // The native window, for the GPU layer; null for windows that have none (tests).
    virtual SDL_Window* native() const = 0;
    // The native window made for OpenGL ES: this one when it already is, else a new one in its place (same
    // title, icon, place, size and state) whose pointer `native` returns from now on. The old one is destroyed.
    virtual SDL_Window* remake_for_opengl() { return native(); }
    // Shows the system's cursor of that icon over the window. Windows without a pointer of their own (most
    // test windows) ignore it.
    virtual void set_cursor(CursorIcon icon) { (void)icon; }
};

// A plain message box for failures that leave nothing else to show; blocks until it is dismissed.
void show_error_message(std::string_view title, std::string_view message);

// The plain-text clipboard of the desktop; none when it holds no text. UI thread only.
std::optional<std::string> clipboard_text();
// Why a copy failed: no clipboard could be reached (no desktop connection), or the clipboard refused the text.
struct ClipboardError {
    bool unavailable = false;
    std::string message;
};
std::expected<void, ClipboardError> set_clipboard_text(std::string_view text);

}  // namespace kemu::platform
