/*
 * Passes window-system events on to the application's handler and keeps the window's last normal
 * size, position and maximized flag ready for saving. resumed() restores the saved record, creates
 * the window and hands it to the handler; before that, window_state() gives a default state and
 * redraw() does not sleep. Events arrive through window_event(), which updates the remembered
 * geometry or modifiers, draws a frame, or sends input on through send_input(). When the handler
 * answers an input with true, exit() saves the geometry and sets m_exit, and events after that are
 * dropped.
 */
#include "platform/app.hpp"

#include <utility>

namespace kemu::platform {

// A value without a case of its own leaves the switch and also gets "default", so the result is
// never empty.
std::string_view cursor_icon_name(CursorIcon icon) {
    switch (icon) {
        case CursorIcon::Grabbing: return "grabbing";
        case CursorIcon::NsResize: return "ns-resize";
        case CursorIcon::Default: break;
    }
    return "default";
}

// A saved size goes back in the physical pixels it was measured in, while the default size is
// logical and so follows the desktop's scale. Without a saved record the position stays unset.
WindowAttributes window_attributes(const std::optional<WindowGeometry>& geometry, bool fullscreen) {
    WindowAttributes attributes;
    attributes.title = "Vandel";
    const auto icon = window_icon();
    attributes.icon_rgba.assign(icon.begin(), icon.end());
    attributes.min_inner_size = {kMinWindowWidth, kMinWindowHeight};
    if (geometry) {
        attributes.inner_size = PhysicalSize{geometry->width, geometry->height};
        attributes.position = geometry->position;
        attributes.maximized = geometry->maximized;
    } else {
        attributes.inner_size = LogicalSize{kDefaultWindowWidth, kDefaultWindowHeight};
    }
    attributes.fullscreen = fullscreen;
    return attributes;
}

// With a budget of 16 ms, a frame of 10 ms leaves 6 ms and one of 20 ms leaves zero, never a
// negative time.
std::chrono::nanoseconds remaining_budget(std::optional<std::chrono::nanoseconds> budget,
                                          std::chrono::nanoseconds elapsed) {
    if (!budget || *budget <= elapsed) return std::chrono::nanoseconds{0};
    return *budget - elapsed;
}

App::App(std::unique_ptr<AppHandler> handler, Sleep sleep, Now now)
    : m_handler(std::move(handler)), m_sleep(std::move(sleep)), m_now(std::move(now)) {}

WindowState App::window_state() const { return m_window ? m_window->state() : WindowState{}; }

std::expected<void, std::string> App::resumed(WindowSystem& system) {
    std::optional<WindowGeometry> geometry;
    if (auto text = m_handler->saved_window_geometry()) geometry = WindowGeometry::decode(*text);
    const bool fullscreen = m_handler->fullscreen_wanted();
    // The monitors may have changed since the record was saved, so a position that lies on none of
    // them is dropped while the size is kept.
    if (geometry && geometry->position) {
        const auto monitors = system.monitors();
        geometry->position = position_on_monitors(*geometry->position, geometry->width, geometry->height, monitors);
    }
    // Filled before the window exists, so a save that comes before any resize or move event writes
    // back the restored values. Without a record m_size stays empty, and save_geometry() writes
    // nothing until a normal size is seen.
    m_size = geometry ? std::optional{PhysicalSize{geometry->width, geometry->height}} : std::nullopt;
    m_position = geometry ? geometry->position : std::nullopt;
    m_maximized = geometry && geometry->maximized;
    m_fullscreen_applied = fullscreen;

    WindowAttributes attributes = window_attributes(geometry, fullscreen);
    attributes.opengl = m_handler->window_for_opengl();
    auto window = system.create_window(attributes);
    // On failure the handler is not told of a window and m_window keeps its earlier value.
    if (!window) return std::unexpected(std::move(window).error());
    m_window = std::move(*window);
    m_handler->resumed(m_window);
    return {};
}

void App::save_geometry() {
    if (m_window) {
        const auto state = m_window->state();
        // A fullscreen or minimized window does not tell whether its normal form is maximized, so
        // the flag from before is kept.
        if (!state.fullscreen && !state.minimized) m_maximized = state.maximized;
    }
    if (!m_size) return;
    m_handler->save_window_geometry(WindowGeometry{m_position, m_size->width, m_size->height, m_maximized});
}

void App::exit() {
    save_geometry();
    // The answer is ignored here, unlike for the close button: the program ends either way.
    m_handler->close_requested();
    m_exit = true;
}

void App::send_input(const InputEvent& event) {
    if (m_handler->input(event)) exit();
}

void App::window_event(const WindowEvent& event) {
    // Once the program is ending, nothing more reaches the handler (the rest of a key's text included).
    if (m_exit) return;
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            namespace we = window_event;
            if constexpr (std::is_same_v<E, we::Resized>) {
                const auto state = window_state();
                const bool nonzero = e.width != 0 && e.height != 0;
                // A zero size is neither remembered nor passed on. A fullscreen size reaches the
                // handler, which has to draw at it, but is not saved: after 1000 x 700 goes
                // fullscreen at 1920 x 1080, m_size still holds 1000 x 700.
                if (nonzero && !state.fullscreen && !state.minimized) {
                    m_maximized = state.maximized;
                    // While maximized the last normal size is kept, so it is what gets saved.
                    if (!m_maximized) m_size = PhysicalSize{e.width, e.height};
                }
                if (nonzero) m_handler->resized(e.width, e.height);
            } else if constexpr (std::is_same_v<E, we::Moved>) {
                // Minimized windows on some desktops report (-32000, -32000).
                if (e.x < -31999 || e.y < -31999) return;
                const auto state = window_state();
                if (state.fullscreen || state.minimized) return;
                m_maximized = state.maximized;
                if (!m_maximized) m_position = WindowPosition{e.x, e.y};
            } else if constexpr (std::is_same_v<E, we::CloseRequested>) {
                // Saved before the handler is asked, so the record is written even when the
                // handler keeps the program running.
                save_geometry();
                if (m_handler->close_requested()) m_exit = true;
            } else if constexpr (std::is_same_v<E, we::Terminate>) {
                save_geometry();
                m_handler->terminated();
                m_exit = true;
            } else if constexpr (std::is_same_v<E, we::FocusLost> || std::is_same_v<E, we::Occluded>) {
                // A key released while another window has the focus sends no release here, so held
                // keys are forgotten before the handler hears of the loss.
                m_latch.clear();
                send_input(input::FocusLost{});
            } else if constexpr (std::is_same_v<E, we::Keyboard>) {
                if (e.code.empty()) return;
                const Key key = m_latch.key(e.code, e.logical, e.pressed);
                send_input(input::Key{key, m_modifiers, e.pressed});
            } else if constexpr (std::is_same_v<E, we::TextTyped>) {
                // Works on a copy: only the typed text ignores an alt that comes from AltGr, while
                // key, wheel and button events still carry it.
                Modifiers typing = m_modifiers;
                if (m_altgr) typing.alt = false;
                for (const char32_t c : typed_characters(e.utf8, typing)) {
                    send_input(input::Text{c});
                    // One text event can hold several characters, and the handler may end the
                    // program on the first of them.
                    if (m_exit) return;
                }
            } else if constexpr (std::is_same_v<E, we::ModifiersChanged>) {
                // Remembered for the key, text, wheel and button events that follow, which carry
                // no modifiers of their own.
                m_modifiers = e.modifiers;
                m_altgr = e.altgr;
            } else if constexpr (std::is_same_v<E, we::CursorMoved>) {
                send_input(input::MouseMoved{static_cast<float>(e.x), static_cast<float>(e.y)});
            } else if constexpr (std::is_same_v<E, we::PointerLeft>) {
                send_input(input::PointerLeft{});
            } else if constexpr (std::is_same_v<E, we::Wheel>) {
                send_input(input::MouseWheel{e.dx, e.dy, m_modifiers});
            } else if constexpr (std::is_same_v<E, we::Button>) {
                send_input(input::MouseButton{e.button, e.pressed, m_modifiers, e.at});
            } else if constexpr (std::is_same_v<E, we::RedrawRequested>) {
                redraw();
            }
        },
        event);
}

void App::redraw() {
    const auto start = m_now();
    m_handler->redraw();
    // Asked after the handler's tick, so a setting changed during that tick takes effect in the
    // same frame. The window is called only on a change, not every frame.
    const bool want = m_handler->fullscreen_wanted();
    if (want != m_fullscreen_applied && m_window) {
        m_window->set_fullscreen(want);
        m_fullscreen_applied = want;
    }
    if (!m_window) return;
    // The elapsed time includes a fullscreen switch made above, so that time is taken off the
    // sleep too.
    const auto rest = remaining_budget(m_handler->frame_budget(), m_now() - start);
    if (rest > std::chrono::nanoseconds{0}) m_sleep(rest);
    // The next redraw is requested by the loop, which redraws whenever it has drawn all pending events.
}

}  // namespace kemu::platform
