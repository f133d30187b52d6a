#pragma once
// The adapter the event loop drives: it turns window-system events into AppHandler calls, restores and
// remembers the window geometry and keeps the redraw going. Free of the windowing library, so the rules
// can be exercised with a stand-in window.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/app_handler.hpp"
#include "platform/geometry.hpp"
#include "platform/keys.hpp"
#include "platform/window.hpp"

namespace kemu::platform {

// The parts of the windowing system the adapter needs besides the window itself.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    virtual std::vector<MonitorRect> monitors() = 0;
    virtual std::expected<std::shared_ptr<Window>, std::string> create_window(const WindowAttributes& attributes) = 0;
};

// Window events, already in physical pixels.
namespace window_event {
struct Resized { std::uint32_t width, height; };
struct Moved { std::int32_t x, y; };
struct CloseRequested {};
// A termination signal (SIGTERM, SIGINT): the program ends without asking.
struct Terminate {};
struct FocusLost {};
struct Occluded {};
// A key press or release; `code` is the W3C code of the physical key, empty when the key has none.
struct Keyboard { std::string code; LogicalKey logical; bool pressed; };
// The text a key press typed.
struct TextTyped { std::string utf8; };
// `altgr`: alt is held only through AltGr (Right Alt), which picks characters on many layouts (@ { [ ~ €), so
// the text it types still counts.
struct ModifiersChanged { Modifiers modifiers; bool altgr = false; };
struct CursorMoved { double x, y; };
// The pointer went out of the window.
struct PointerLeft {};
struct Wheel { float dx, dy; };
// `at`: when the button moved, as the window system stamped it; none where it gives no stamp.
struct Button { MouseButton button; bool pressed; std::optional<std::chrono::steady_clock::time_point> at{}; };
struct RedrawRequested {};
}  // namespace window_event

using WindowEvent = std::variant<window_event::Resized, window_event::Moved, window_event::CloseRequested,
                                 window_event::FocusLost, window_event::Occluded, window_event::Keyboard,
                                 window_event::TextTyped, window_event::ModifiersChanged, window_event::CursorMoved,
                                 window_event::Wheel, window_event::Button, window_event::RedrawRequested,
                                 window_event::Terminate, window_event::PointerLeft>;

// How long to sleep after a frame that took `elapsed`: what is left of the budget, or nothing.
std::chrono::nanoseconds remaining_budget(std::optional<std::chrono::nanoseconds> budget,
                                          std::chrono::nanoseconds elapsed);

class App {
public:
    using Sleep = std::function<void(std::chrono::nanoseconds)>;
    using Now = std::function<std::chrono::steady_clock::time_point()>;

    App(std::unique_ptr<AppHandler> handler, Sleep sleep, Now now);

    // Creates the window from the saved geometry and hands it to the handler. An error means the window
    // could not be made, which the loop treats as fatal.
    std::expected<void, std::string> resumed(WindowSystem& system);
    void window_event(const WindowEvent& event);
    void woken() { m_handler->woken(); }
    void save_geometry();
    // Ends the program from the application's side: saves the geometry and tells the handler.
    void exit();

    WindowState window_state() const;
    bool exit_requested() const { return m_exit; }
    const std::shared_ptr<Window>& window() const { return m_window; }

private:
    void redraw();
    void send_input(const InputEvent& event);

    std::unique_ptr<AppHandler> m_handler;
    KeyLatch m_latch;
    std::shared_ptr<Window> m_window;
    std::optional<PhysicalSize> m_size;
    std::optional<WindowPosition> m_position;
    bool m_maximized = false;
    Modifiers m_modifiers;
    bool m_altgr = false;
    bool m_fullscreen_applied = false;
    // Set when a key press ended the program, so the text it typed is not delivered.
    bool m_exit = false;
    Sleep m_sleep;
    Now m_now;
};

}  // namespace kemu::platform
