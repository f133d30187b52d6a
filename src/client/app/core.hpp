#pragma once
// The application's core as its features see it: the clock and the outside services, the settings, the session
// (the screen, the character in play and the UI-side game state with the world scene sharing it), the item
// types and sprites, the network thread, the window and its renderer, the widget tree, and the few steps every
// feature takes (a game command handed to the network thread, the status line, a change to the game state the
// client makes before the server's next update). A feature that needs no other feature's state reaches the
// application through this alone; ClientApp is the core with the features' names on top. UI thread only.

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <typeinfo>

#include "base/clock.hpp"
#include "client/app/feature.hpp"
#include "client/app/render/world_scene.hpp"
#include "client/app/services.hpp"
#include "client/app/session/session.hpp"
#include "client/chat/screen_messages.hpp"
#include "client/net/net.hpp"
#include "client/persist/records.hpp"
#include "client/settings/interface.hpp"
#include "client/settings/settings.hpp"
#include "client/ui_host/host.hpp"
#include "ui/app.hpp"

namespace kemu::dat::spr {
struct Sprites;
}
namespace kemu::game {
struct GameState;
}
namespace kemu::graphics {
class Renderer;
}
namespace kemu::platform {
class Window;
}

namespace vandel::app {

// The bindings of window roots name the feature they read (or the core) by its type: the core answers them
// from the host of features.
class Core : public kemu::ui::AppParts {
public:
    Core(settings::Settings loaded, const kemu::base::Clock& clock, Services services);
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Runs `operation(ui)` with the tree taken out of its slot, creating the tree first when it was never
    // made. Gives the operation's result (true for a void operation), or nothing while the tree is in use by
    // an operation already running, disabled, or failed to be made.
    template <class F>
    auto with_ui(F&& operation) {
        using R = std::invoke_result_t<F&, kemu::ui::tree::Ui&>;
        if constexpr (std::is_void_v<R>) {
            return run_with_ui(operation);
        } else {
            std::optional<R> result;
            run_with_ui([&](kemu::ui::tree::Ui& tree) { result.emplace(operation(tree)); });
            return result;
        }
    }
    bool run_with_ui(const std::function<void(kemu::ui::tree::Ui&)>& operation);
    // The window root stands under the point, as laid out last.
    bool root_under(std::string_view root, float x, float y);

    // Hands a game command to the network thread; false when there is none to take it (nothing was sent).
    bool send_game_command(net::NetCommand command);
    // Replaces the status line: the text for 50 ms a character, at least 3 s, in white, or in red for a
    // refusal.
    void status_message(std::string_view text, ::vandel::chat::StatusTone tone = ::vandel::chat::StatusTone::Plain);
    // The feature of that type, as the host of features declared it.
    template <class T>
    T& feature() {
        return features.get<T>();
    }
    template <class T>
    const T& feature() const {
        return features.get<T>();
    }
    const void* part(const std::type_info& type) const override;

    // The records of the character in play: none, and success without writing, when no character is in
    // play; a record that failed to read this run is not saved over.
    std::optional<std::string> char_blob_load(std::string_view name);
    std::expected<void, std::error_code> char_blob_save(std::string_view name, std::string_view bytes);

    // ---- Saved settings and the per-character interface record (app/session/interface.cpp)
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

    // Changes the UI-side copy of the game state at once, for what the client forgets before the server's
    // next update says so (a closed shop, a left market, a removed VIP): the copy shares the map with the old.
    void change_ui_game(const std::function<void(kemu::game::GameState&)>& change);

    const kemu::base::Clock& clock;
    Services services;
    settings::Settings settings;

    // The widget tree's slot.
    ui_host::UiSlot ui;
    // The world and character in play (the session identity); none outside the game world.
    std::optional<persist::CharacterKey> character;
    // The character that last entered the world.
    std::string character_name;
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

    // The player is in the game world (set by the session); it stays set while the character list is shown
    // over a live session.
    bool in_world = false;
    Screen screen = Screen::Login;
    // The UI-side copy of the game state; present from the first snapshot of a session until it is left.
    // The world scene shares it.
    std::shared_ptr<const kemu::game::GameState> game;
    app::render::WorldScene scene{clock.now()};
    // One message per place on the game view (the status line among them).
    ::vandel::chat::ScreenMessages screen_messages;
    // The client-wide layout (settings.cfg's copy of the interface keys), the panels the HUD shows and the
    // chat console's height.
    settings::Interface base_interface = settings::Interface::from_settings(settings, 140.0f);
    settings::PanelVisibility live_panels = settings.panels;
    float chat_height = 140.0f;
    // The per-character records that failed to read this run, which are never saved over.
    persist::UnreadableRecords unreadable_records;

    // The features the core calls through its loops, in their declared order (app/features.cpp). Last, so that
    // they go before the tree and the services they use.
    FeatureHost features;
};

}  // namespace vandel::app
