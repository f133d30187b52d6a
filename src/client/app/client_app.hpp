#pragma once
// The application object: one record holding every UI-side state of the client, and the platform layer's
// lifecycle handler. Each feature keeps its state in a member whose type lives in the feature's own header,
// and defines its ClientApp methods in its own source file. Everything here runs on the UI thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/clock.hpp"
#include "client/app/frame_loop.hpp"
#include "client/app/graphics_marker.hpp"
#include "client/minimap_saver.hpp"
#include "client/settings/settings.hpp"
#include "platform/app_handler.hpp"

namespace kemu::graphics {
class Renderer;
}
namespace kemu::platform {
class Window;
}

namespace vandel {

class ClientApp final : public kemu::platform::AppHandler {
public:
    // Every sub-state at its starting value, with the settings loaded at start; the minimap saver's thread
    // starts here. Tests pass a manual clock.
    explicit ClientApp(settings::Settings loaded,
                       const kemu::base::Clock& clock = kemu::base::SystemClock::instance());
    ~ClientApp() override;
    ClientApp(const ClientApp&) = delete;
    ClientApp& operator=(const ClientApp&) = delete;

    // ---- Lifecycle: start, resume and close (app/lifecycle.cpp)
    void start(std::shared_ptr<kemu::platform::Waker> waker) override;
    void resumed(std::shared_ptr<kemu::platform::Window> window) override;
    void woken() override;
    bool close_requested() override;
    void save_window_geometry(const kemu::platform::WindowGeometry& geometry) override;
    void resized(std::uint32_t width, std::uint32_t height) override;
    std::optional<std::string> saved_window_geometry() override;
    bool fullscreen_wanted() override;

    // ---- Frame loop (app/frame_loop.cpp)
    void redraw() override;
    std::optional<std::chrono::nanoseconds> frame_budget() override;
    // Hands the minimap to the saver when it changed and its file is known; unless `closing`, at most once
    // per minute.
    void hand_off_minimap(bool closing);

    // ---- Input routing (app/input.cpp)
    bool input(const kemu::platform::InputEvent& event) override;

    // ---- State
    const kemu::base::Clock& clock;
    settings::Settings settings;

    // The window, shared with the platform layer; absent until the first resume.
    std::shared_ptr<kemu::platform::Window> window;
    // Absent until a resume created it; the frame loop draws nothing without it.
    std::unique_ptr<kemu::graphics::Renderer> renderer;
    // Replaced by a fresh one on every allowed close, so later hand-offs are still accepted.
    std::unique_ptr<persist::MinimapSaver> minimap_saver;
    app::MarkerCountdown marker_countdown;
    app::FrameLoopState frame_loop;

    // The player is in the game world (set by the session); closing the window then needs the quit dialog's
    // exit choice, which sets `quit_confirmed`.
    bool in_world = false;
    bool quit_confirmed = false;

    // The minimap as the game world changes it: encoded on hand-off, so the saver only writes bytes.
    bool minimap_changed = false;
    std::optional<persist::fs::path> minimap_path;
    // The encoded minimap and its number of squares; provided by the game's minimap model. Unset: nothing to save.
    std::function<std::pair<std::string, std::uint64_t>()> encode_minimap;
};

}  // namespace vandel
