// The event loop and window on SDL2.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/app.hpp"
#include "platform/event_stamps.hpp"
#include "platform/gl_window.hpp"
#include "platform/run.hpp"
#include "platform/sdl_cursors.hpp"
#include "platform/sdl_keys.hpp"
#include "platform/sdl_stamps.hpp"
#include "platform/session_bus.hpp"

namespace kemu::platform {
namespace {

bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Wayland when a Wayland display is announced, with X11 as the fallback; an explicit SDL_VIDEODRIVER wins.
void choose_video_driver() {
    if (env_set("SDL_VIDEODRIVER")) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland_expected() ? "wayland,x11" : "x11");
}

// Shared between the loop and every waker, so a wake that races the end of the loop is dropped instead of
// touching a queue that no longer exists.
struct WakeTarget {
    std::mutex mutex;
    bool alive = true;
    Uint32 event_type = 0;
};

class SdlWaker final : public Waker {
public:
    explicit SdlWaker(std::shared_ptr<WakeTarget> target) : m_target(std::move(target)) {}
    void wake() override {
        std::lock_guard lock(m_target->mutex);
        if (!m_target->alive) return;
        SDL_Event event{};
        event.type = m_target->event_type;
        SDL_PushEvent(&event);  // a full queue drops the wake; the caller's flag keeps the next one coming
    }

private:
    std::shared_ptr<WakeTarget> m_target;
};

void set_icon(SDL_Window* window, const std::vector<std::uint8_t>& rgba) {
    if (rgba.empty()) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), kIconSide,
                                                           kIconSide, 32, kIconSide * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

class SdlWindow final : public Window {
public:
    SdlWindow(SDL_Window* window, std::vector<std::uint8_t> icon_rgba)
        : m_window(window), m_icon_rgba(std::move(icon_rgba)) {}
    ~SdlWindow() override { SDL_DestroyWindow(m_window); }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void set_title(std::string_view title) override { SDL_SetWindowTitle(m_window, std::string(title).c_str()); }
    WindowState state() const override {
        const Uint32 flags = SDL_GetWindowFlags(m_window);
        return {(flags & SDL_WINDOW_MAXIMIZED) != 0, (flags & SDL_WINDOW_FULLSCREEN) != 0,
                (flags & SDL_WINDOW_MINIMIZED) != 0};
    }
    void set_fullscreen(bool on) override {
        if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            spdlog::warn("platform: fullscreen change failed e={}", SDL_GetError());
        }
    }
    PhysicalSize inner_size() const override {
        int w = 0;
        int h = 0;
        SDL_GetWindowSizeInPixels(m_window, &w, &h);
        return {static_cast<std::uint32_t>(std::max(w, 0)), static_cast<std::uint32_t>(std::max(h, 0))};
    }
    SDL_Window* native() const override { return m_window; }
    SDL_Window* remake_for_opengl() override {
        const Uint32 flags = SDL_GetWindowFlags(m_window);
        if ((flags & SDL_WINDOW_OPENGL) != 0) return m_window;
        // The new window takes the old one's place, size and state before the old one goes, so the desktop
        // sees one window replace the other.
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        int min_w = 0;
        int min_h = 0;
        SDL_GetWindowPosition(m_window, &x, &y);
        SDL_GetWindowSize(m_window, &w, &h);
        SDL_GetWindowMinimumSize(m_window, &min_w, &min_h);
        const Uint32 kept = flags & (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_MAXIMIZED |
                                     SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_Window* made =
            create_gl_window(SDL_GetWindowTitle(m_window), x, y, w, h, kept | SDL_WINDOW_HIDDEN);
        if (made == nullptr) {
            spdlog::warn("platform: the window could not be made for OpenGL e={}", SDL_GetError());
            return m_window;
        }
        SDL_SetWindowMinimumSize(made, min_w, min_h);
        set_icon(made, m_icon_rgba);
        SDL_DestroyWindow(m_window);
        m_window = made;
        SDL_ShowWindow(made);
        return made;
    }
    void set_cursor(CursorIcon icon) override { m_cursors.show(icon); }
    void set_min_inner_size(PhysicalSize size) override {
        const double ratio = pixel_ratio();
        SDL_SetWindowMinimumSize(m_window, static_cast<int>(std::ceil(size.width / ratio)),
                                 static_cast<int>(std::ceil(size.height / ratio)));
    }

    // Physical pixels per logical unit (1 on X11; the output scale on Wayland).
    double pixel_ratio() const {
        int lw = 0;
        int lh = 0;
        SDL_GetWindowSize(m_window, &lw, &lh);
        const auto size = inner_size();
        return lw > 0 ? static_cast<double>(size.width) / lw : 1.0;
    }

private:
    SDL_Window* m_window;
    std::vector<std::uint8_t> m_icon_rgba;
    SystemCursors m_cursors;
};

class SdlWindowSystem final : public WindowSystem {
public:
    std::vector<MonitorRect> monitors() override {
        std::vector<MonitorRect> list;
        const int count = SDL_GetNumVideoDisplays();
        for (int i = 0; i < count; ++i) {
            SDL_Rect r{};
            if (SDL_GetDisplayBounds(i, &r) != 0 || r.w <= 0 || r.h <= 0) continue;
            list.push_back({r.x, r.y, static_cast<std::uint32_t>(r.w), static_cast<std::uint32_t>(r.h)});
        }
        return list;
    }

    std::expected<std::shared_ptr<Window>, std::string> create_window(const WindowAttributes& a) override {
        // A window for OpenGL ES gets its GL ES 3.0 configuration (EGL loads the driver now); the GPU layer
        // makes its context on it. A window for Vulkan needs nothing of SDL.
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
        if (a.maximized) flags |= SDL_WINDOW_MAXIMIZED;
        if (a.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        const bool physical = std::holds_alternative<PhysicalSize>(a.inner_size);
        const auto [w, h] = physical ? std::pair{std::get<PhysicalSize>(a.inner_size).width,
                                                 std::get<PhysicalSize>(a.inner_size).height}
                                     : std::pair{std::get<LogicalSize>(a.inner_size).width,
                                                 std::get<LogicalSize>(a.inner_size).height};
        const int x = a.position ? a.position->x : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
        const int y = a.position ? a.position->y : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
        SDL_Window* raw =
            a.opengl ? create_gl_window(a.title.c_str(), x, y, static_cast<int>(w), static_cast<int>(h), flags)
                     : SDL_CreateWindow(a.title.c_str(), x, y, static_cast<int>(w), static_cast<int>(h), flags);
        if (raw == nullptr) return std::unexpected(fmt::format("failed to create window: {}", SDL_GetError()));
        auto window = std::make_shared<SdlWindow>(raw, a.icon_rgba);

        // SDL sizes windows in logical units; convert the physical sizes on scaled outputs.
        const double ratio = window->pixel_ratio();
        const auto logical = [ratio](std::uint32_t v) { return static_cast<int>(v / (ratio > 0 ? ratio : 1.0)); };
        SDL_SetWindowMinimumSize(raw, logical(a.min_inner_size.width), logical(a.min_inner_size.height));
        if (physical && ratio != 1.0) SDL_SetWindowSize(raw, logical(w), logical(h));

        set_icon(raw, a.icon_rgba);
        SDL_ShowWindow(raw);
        return window;
    }
};

Modifiers modifiers_of(Uint16 mod) {
    return {(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0};
}

MouseButton mouse_button(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return {MouseButton::Kind::Left, 0};
        case SDL_BUTTON_RIGHT: return {MouseButton::Kind::Right, 0};
        case SDL_BUTTON_MIDDLE: return {MouseButton::Kind::Middle, 0};
        case SDL_BUTTON_X1: return {MouseButton::Kind::Back, 0};
        case SDL_BUTTON_X2: return {MouseButton::Kind::Forward, 0};
        default: return {MouseButton::Kind::Other, button};
    }
}

// Feeds one SDL event to the adapter.
class Dispatcher {
public:
    Dispatcher(App& app, Uint32 wake_type) : m_app(app), m_wake_type(wake_type) {}

    void set_window(std::shared_ptr<Window> window) { m_window = std::dynamic_pointer_cast<SdlWindow>(window); }

    void dispatch(const SDL_Event& ev) {
        // A button's stamp comes as the event just before it.
        const auto button_at = std::exchange(m_button_at, std::nullopt);
        if (ev.type == m_wake_type) {
            m_app.woken();
            return;
        }
        switch (ev.type) {
            case SDL_QUIT:  // a termination signal (the last window's close sends none: see run)
                m_app.window_event(window_event::Terminate{});
                break;
            case SDL_WINDOWEVENT: window(ev.window); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                sync_modifiers(ev.key.keysym.mod);
                const auto& sym = ev.key.keysym;
                m_app.window_event(window_event::Keyboard{
                    sdl_keys::physical_code(sym.scancode),
                    sdl_keys::logical_key(sym.scancode, sym.sym, (sym.mod & KMOD_NUM) != 0),
                    ev.type == SDL_KEYDOWN});
                break;
            }
            case SDL_TEXTINPUT: m_app.window_event(window_event::TextTyped{ev.text.text}); break;
            case SDL_MOUSEMOTION: {
                const double r = ratio();
                m_app.window_event(window_event::CursorMoved{ev.motion.x * r, ev.motion.y * r});
                break;
            }
            case SDL_MOUSEWHEEL: {
                const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                m_app.window_event(window_event::Wheel{ev.wheel.preciseX * flip, ev.wheel.preciseY * flip});
                break;
            }
            case SDL_SYSWMEVENT:
                // Every stamp read keeps the guess of the server's clock close, pointer moves most of all.
                if (const auto stamp = input_stamp(ev)) {
                    const SteadyTime at = m_stamps.at(stamp->ms, std::chrono::steady_clock::now());
                    if (stamp->button) m_button_at = at;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // The modifiers are those the key events before it left: SDL's own state is that of the last
                // event pumped, so on a busy frame a Shift+click would read Shift as released already.
                m_app.window_event(
                    window_event::Button{mouse_button(ev.button.button), ev.type == SDL_MOUSEBUTTONDOWN, button_at});
                break;
            }
            default: break;
        }
    }

private:
    void window(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                const auto size = m_window ? m_window->inner_size() : PhysicalSize{};
                m_app.window_event(window_event::Resized{size.width, size.height});
                break;
            }
            case SDL_WINDOWEVENT_MOVED: m_app.window_event(window_event::Moved{w.data1, w.data2}); break;
            case SDL_WINDOWEVENT_CLOSE: m_app.window_event(window_event::CloseRequested{}); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                spdlog::info("platform: keyboard focus gained");
                // Keys pressed or released while another window had the keyboard sent no events here.
                sync_modifiers(static_cast<Uint16>(SDL_GetModState()));
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST: m_app.window_event(window_event::FocusLost{}); break;
            case SDL_WINDOWEVENT_LEAVE: m_app.window_event(window_event::PointerLeft{}); break;
            case SDL_WINDOWEVENT_HIDDEN: m_app.window_event(window_event::Occluded{}); break;
            case SDL_WINDOWEVENT_EXPOSED: m_app.window_event(window_event::RedrawRequested{}); break;
            default: break;
        }
    }

    // SDL has no modifiers event of its own: the state travels with key events.
    void sync_modifiers(Uint16 mod) {
        const auto modifiers = modifiers_of(mod);
        // Right Alt alone is AltGr on the layouts that have one; a left Alt held with it is a real Alt.
        const bool altgr = (mod & KMOD_RALT) != 0 && (mod & KMOD_LALT) == 0;
        if (modifiers == m_modifiers && altgr == m_altgr) return;
        m_modifiers = modifiers;
        m_altgr = altgr;
        m_app.window_event(window_event::ModifiersChanged{modifiers, altgr});
    }

    double ratio() const { return m_window ? m_window->pixel_ratio() : 1.0; }

    App& m_app;
    Uint32 m_wake_type;
    std::shared_ptr<SdlWindow> m_window;
    Modifiers m_modifiers;
    bool m_altgr = false;
    EventStamps m_stamps;
    std::optional<SteadyTime> m_button_at;
};

}  // namespace

void show_error_message(std::string_view title, std::string_view message) {
    // Where no box can be shown (no display at all), the caller's log line is all the player gets.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, std::string(title).c_str(), std::string(message).c_str(),
                                 nullptr) != 0) {
        spdlog::warn("platform: the message box could not be shown e={}", SDL_GetError());
    }
}

std::optional<std::string> clipboard_text() {
    if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return std::nullopt;
    std::string owned = text;
    SDL_free(text);
    return owned;
}

std::expected<void, ClipboardError> set_clipboard_text(std::string_view text) {
    // The clipboard belongs to the desktop connection the video subsystem holds.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::unexpected(ClipboardError{true, "no desktop connection"});
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0) return std::unexpected(ClipboardError{false, SDL_GetError()});
    return {};
}

bool wayland_expected() {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver != nullptr && *driver != '\0') {
        return std::string_view(driver).starts_with("wayland");
    }
    return env_set("WAYLAND_DISPLAY") || env_set("WAYLAND_SOCKET");
}

std::expected<void, std::string> run(std::unique_ptr<AppHandler> handler) {
    // 1. The event loop: the desktop connection and the wake event.
    choose_video_driver();
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // One close request per click: the window's close event, not an extra quit event after it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL asks for a session bus for input methods; with none known that would launch one at every start.
    keep_session_bus_from_launching();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::string error = fmt::format("failed to create the event loop: {}", SDL_GetError());
        handler.reset();
        return std::unexpected(std::move(error));
    }
    auto target = std::make_shared<WakeTarget>();
    target->event_type = SDL_RegisterEvents(1);
    enable_input_stamps();
    spdlog::info("platform: event loop ready driver={}", SDL_GetCurrentVideoDriver());

    // 2. Start the application, then create its window (the one resume of a desktop session).
    handler->start(std::make_shared<SdlWaker>(target));
    std::optional<App> app;
    app.emplace(
        std::move(handler), [](std::chrono::nanoseconds d) { std::this_thread::sleep_for(d); },
        [] { return std::chrono::steady_clock::now(); });
    Dispatcher dispatcher(*app, target->event_type);
    SdlWindowSystem system;
    std::expected<void, std::string> result = app->resumed(system);
    if (!result) spdlog::error("{}", result.error());
    dispatcher.set_window(app->window());
    if (result) {
        // The first size and place of the window count as a resize and a move, as they do on desktops that
        // report them; without them a window never touched by the player would have no geometry to save.
        const auto size = app->window()->inner_size();
        app->window_event(window_event::Resized{size.width, size.height});
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(app->window()->native(), &x, &y);
        app->window_event(window_event::Moved{x, y});
    }

    // 3. Events first, then one redraw, over and over: the window is redrawn continuously.
    SDL_Event event;
    while (result && !app->exit_requested()) {
        if (SDL_PollEvent(&event) != 0) {
            dispatcher.dispatch(event);
            continue;
        }
        app->window_event(window_event::RedrawRequested{});
    }

    // 4. Drop the application (and with it the window) before the library goes away; late wakes are lost.
    {
        std::lock_guard lock(target->mutex);
        target->alive = false;
    }
    dispatcher.set_window(nullptr);
    app.reset();
    SDL_Quit();
    return result;
}

}  // namespace kemu::platform
