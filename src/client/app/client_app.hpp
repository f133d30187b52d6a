#pragma once
// The application object: one record holding every UI-side state of the client, and the platform layer's
// lifecycle handler. Each feature keeps its state in a member whose type lives in the feature's own header,
// and defines its ClientApp methods in its own source file. Everything here runs on the UI thread.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/clock.hpp"
#include "client/app/frame_loop.hpp"
#include "client/app/graphics_marker.hpp"
#include "client/app/icon_sets.hpp"
#include "client/hud/condition_icons.hpp"
#include "client/hud/vip_icons.hpp"
#include "client/mapmarks/mark_icons.hpp"
#include "client/minimap_saver.hpp"
#include "client/persist/records.hpp"
#include "client/net/net.hpp"
#include "client/settings/interface.hpp"
#include "client/settings/settings.hpp"
#include "client/windows/cyclopedia_art.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"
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

    // ---- Saved settings and the per-character interface record (app/interface.cpp, app/char_records.cpp)
    // The one way to save changed settings; with a character in play it also rewrites its record and keeps
    // the client-wide layout in settings.cfg.
    void save_settings();
    // The layout on screen now.
    settings::Interface live_interface() const;
    void save_interface_blob();
    // The interface steps of entering the game world (the character's record, or the client-wide layout,
    // goes on screen and is saved at once) and of leaving it (saved, then the client-wide layout returns).
    void enter_character_interface();
    void leave_character_interface();
    // The records of the character in play: none, and success without writing, when no character is in
    // play; a record that failed to read this run is not saved over.
    std::optional<std::string> char_blob_load(std::string_view name);
    std::expected<void, std::error_code> char_blob_save(std::string_view name, std::string_view bytes);

    // ---- State
    const kemu::base::Clock& clock;
    settings::Settings settings;
    // The world and character in play; none outside the game world.
    std::optional<persist::CharacterKey> character;
    persist::UnreadableRecords unreadable_records;
    // The client-wide layout (settings.cfg's copy of the interface keys), the panels the HUD shows and the
    // chat console's height.
    settings::Interface base_interface = settings::Interface::from_settings(settings, 140.0f);
    settings::PanelVisibility live_panels = settings.panels;
    float chat_height = 140.0f;

    // The item and creature types (shared read-only with the network thread) and the sprite pixels; absent
    // when their files did not load.
    std::shared_ptr<const kemu::dat::Things> things;
    std::shared_ptr<const kemu::dat::spr::Sprites> sprites;
    // The network thread's handle; absent until start.
    std::optional<net::Net> net;

    // The window, shared with the platform layer; absent until the first resume.
    std::shared_ptr<kemu::platform::Window> window;
    // Absent until a resume created it; the frame loop draws nothing without it.
    std::unique_ptr<kemu::graphics::Renderer> renderer;
    // Replaced by a fresh one on every allowed close, so later hand-offs are still accepted.
    std::unique_ptr<persist::MinimapSaver> minimap_saver;
    app::MarkerCountdown marker_countdown;
    app::FrameLoopState frame_loop;
    // Loaded with the renderer on every resume.
    app::SkullIcons skull_icons;
    app::ShieldIcons shield_icons;
    hud::equipment::ConditionIcons condition_icons;
    mapmarks::MarkIcons mark_icons;
    hud::vip::VipIcons vip_icons;
    windows::cyclopedia_art::CyclopediaArt cyclopedia_art;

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
