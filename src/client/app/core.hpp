#pragma once
// The application's core as its features see it: the clock and the outside services, the settings, the session
// (the screen, the character in play and the UI-side game state the world scene is drawn from), the item
// types and sprites, the network thread, the window and its renderer, the widget tree, and the few steps every
// feature takes (a game command handed to the network thread, the status line, a change to the game state the
// client makes before the server's next update). A feature that needs no other feature's state reaches the
// application through this alone; ClientApp is the core with the features' names on top. UI thread only.

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <source_location>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/app/drag/item_drag_origin.hpp"
#include "client/app/feature.hpp"
#include "client/app/frame_loop.hpp"
#include "client/app/render/world_scene.hpp"
#include "client/app/services.hpp"
#include "client/app/session/quit_dialog.hpp"
#include "client/app/session/session.hpp"
#include "client/app/vip/vip_icons.hpp"
#include "client/app/world_merge/combat.hpp"
#include "client/chat_model/screen_messages.hpp"
#include "client/chrome/icon_sets.hpp"
#include "client/input_model/routing.hpp"
#include "client/net/net.hpp"
#include "client/persist/records.hpp"
#include "client/settings/interface.hpp"
#include "client/settings/settings.hpp"
#include "client/ui_bridge/host.hpp"
#include "game/game_state.hpp"
#include "graphics/color.hpp"
#include "input/mapper.hpp"
#include "input/walk_pacing.hpp"
#include "platform/keys.hpp"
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
namespace vandel::frame {
class SpriteTarget;
}

namespace vandel::app {

// Told when an action that needs the server finds no connection to hand it to (`Core::send_game_command`
// gave false): nothing changed.
inline constexpr std::string_view not_sent_text = "You are not connected, so nothing was sent.";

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
    // The part at `path` of a ready tree (a window root or a part of one), as laid out last, holds the point;
    // false while no tree is ready (none is made for the question).
    bool ui_rect_holds(std::string_view path, float x, float y) const;
    // A part of the interface that takes presses stands at the physical point: of a window, dialog, menu or bar
    // (the window bands), or of any root, the HUD's panels with them; false while no tree is ready.
    bool window_stands_at(float x, float y) const;
    bool interface_stands_at(float x, float y) const;
    // The root of the part at `path` of a ready tree shows at the physical point: no root painted over it (a
    // window, or a panel floating above a docked one) stands there. False while the part is not in a ready tree:
    // what is not there shows nothing. A tooltip of the part stands only where this holds.
    bool ui_uncovered_at(std::string_view path, float x, float y) const;

    // Hands a game command to the network thread; false when there is none to take it (nothing was sent).
    bool send_game_command(net::NetCommand command);
    // Replaces the status line: the text for 50 ms a character, at least 3 s, in white, or in red for a
    // refusal.
    void status_message(std::string_view text, chat_model::StatusTone tone = chat_model::StatusTone::Plain);
    // A refused walk or an action that could not go out: the text in the status line in white, 50 ms a
    // character and at least 3 s.
    void show_walk_failure(std::string_view text);
    // The feature of that type, as the host of features declared it. Asking notes the type before main runs,
    // so that the application, once its features are declared, ends at start when one is missing.
    template <class T>
    T& feature() {
        (void)kemu::ui::asked_part<T>;
        return features.get<T>();
    }
    template <class T>
    const T& feature() const {
        (void)kemu::ui::asked_part<T>;
        return features.get<T>();
    }
    const void* part(const std::type_info& type) const override;

    // The records of the character in play: none, and success without writing, when no character is in
    // play; a record that failed to read this run is not saved over.
    std::optional<std::string> char_blob_load(std::string_view name);
    std::expected<void, std::error_code> char_blob_save(std::string_view name, std::string_view bytes);
    // What the record's reader made of the text char_blob_load gave: a record that did not decode whole is
    // set aside before anything is saved over it (persist::UnreadableRecords::set_aside_damaged).
    void char_blob_decoded(std::string_view name, std::string_view text, const kemu::base::Decoded& decoded,
                           persist::RecordFormat format = {});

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

    // ---- The session's life (app/session/session.cpp)
    // The only writer of `screen`: logs the change with the caller's place and forgets every held key.
    void set_screen(Screen to, std::source_location at = std::source_location::current());
    // Asks the server to log out; the session ends when the connection does.
    void safe_logout();
    // Drops the connection, then leaves the world in the declared order (`leaving_steps`): what belongs to the
    // character is saved and the session reset.
    void leave_game();
    // Returns what belonged to the character that left to its initial state, in the declared order
    // (`session_reset_steps`); called by leave_game.
    void reset_session_state();
    // The saves of leaving, without the reset (`leaving_save_steps`): the quit dialog's exit and a termination
    // signal save what leaving would before the run ends.
    void save_leaving_records();

    // ---- Open windows (app/ui_host/open_windows.cpp): whether a modal window or dialog is open
    // (`modal_open_except` with no exception), and whether any window, dialog or menu that the modal test
    // leaves out is (the context menu, the top menu's overflow menu, the loot help, the add-hotkey capture, the
    // merchant, a trade, the market, the store).
    bool modal_open() const;
    // Whether any modal window or dialog is open, leaving out the one a top-menu toggle names (the quest log,
    // the full map, the cyclopedia); none leaves out none.
    bool modal_open_except(std::optional<ToggleId> exception) const;
    bool any_window_open() const;

    // The window's inner size (the renderer's without a window); 1280 x 720 with neither.
    std::pair<float, float> window_size() const;
    // The flame of recolourable torches at `now`, from the colour the server named (ui_host/host.cpp).
    std::uint32_t torch_value(kemu::base::SteadyTime now) const;
    // When the input being handled happened: a mouse button's stamp from the window system, otherwise now.
    // Double clicks are timed by it, so a slow frame between a double click's two clicks does not split them.
    kemu::base::SteadyTime input_time() const;
    // The platform clipboard's text, read once per paste; the copy a widget handed over goes back to it.
    std::optional<std::string> clipboard_text();
    void copy_to_clipboard(const std::string& text);
    // Saves the combat modes as the character's record "combat_modes" (app/world_merge/combat.cpp).
    void save_combat_modes();

    // Changes the UI-side copy of the game state at once, for what the client forgets before the server's
    // next update says so (a closed shop, a left market, a removed VIP): the copy shares the map with the old.
    void change_ui_game(const std::function<void(kemu::game::GameState&)>& change);

    const kemu::base::Clock& clock;
    Services services;
    settings::Settings settings;

    // The widget tree's slot.
    ui_bridge::UiSlot ui;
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
    // The world scene is drawn from it, and its memos watch this pointer.
    std::shared_ptr<const kemu::game::GameState> game;
    render::WorldScene scene{clock.now()};
    // One message per place on the game view (the status line among them).
    chat_model::ScreenMessages screen_messages;
    // The last look that went out was asked from inside a window (an item of a trade or a shop): the answer it
    // brings is read over that window (ScreenMessage::over_windows). Set by send_game_command, taken by the
    // first look answer shown.
    bool look_from_window = false;
    // The client-wide layout (settings.cfg's copy of the interface keys), the panels the HUD shows and the
    // chat console's height.
    settings::Interface base_interface = settings::Interface::from_settings(settings, 140.0f);
    settings::PanelVisibility live_panels = settings.panels;
    float chat_height = 140.0f;
    // The per-character records that failed to read this run, which are never saved over.
    persist::UnreadableRecords unreadable_records;

    // ---- The session's own fields
    std::set<kemu::platform::Key> held_keys;
    std::uint32_t player_id = 0;
    bool can_report_bugs = false;
    std::optional<std::uint32_t> reconnect_attempt;
    bool connection_failing = false;
    bool logout_pending = false;
    // When the pending logout completes, go to the login screen.
    bool logout_to_login = false;
    std::optional<session::SwitchTarget> switch_target;
    bool dead = false;
    // The death notice's two values, kept for the death dialog while `dead`.
    std::optional<kemu::game::Death> death_notice;
    std::optional<std::uint16_t> last_ping;
    // Set while a batch of network events is applied: the common time of its world updates.
    std::optional<kemu::base::SteadyTime> batch_time;
    // What the last submission sent, and its two-factor code until the store session takes it.
    std::optional<session::Relogin> relogin;
    std::optional<kemu::base::Secret> pending_two_factor;
    // An enter-world command was sent: the next play logs in again first.
    bool needs_relogin = false;
    // The name to enter once a fresh character list arrives, and the character being entered.
    std::optional<std::string> pending_character;
    std::optional<persist::CharacterKey> pending_identity;
    // The current input event ends the run (the quit dialog's exit, a started launcher).
    bool quit_requested = false;
    // Closing the window in the game world needs the quit dialog's exit choice, which sets it.
    bool quit_confirmed = false;
    // The quit dialog: the question open (none when closed), a text to show once it is answered, and
    // whether the player chose to end the program without logging out (app/session/quit.cpp answers it).
    session::QuitDialog quit_dialog;

    // ---- Play: whom the player attacks and follows, and how it fights
    std::optional<std::uint32_t> attack_target;
    std::optional<std::uint32_t> follow_target;
    world_merge::CombatModes combat_modes;

    // ---- Input: the key-to-action mapper, the key-walk lock and turn pacing, the routing's own state, the
    // pointer's last position (window pixels) and what a drag carries
    kemu::input::InputMapper mapper;
    kemu::input::WalkPacing walk_pacing;
    input_model::RoutingState routing;
    std::pair<float, float> pointer{0.0f, 0.0f};
    std::optional<drag::ItemDragOrigin> item_drag;
    // A spell carried from the spell list: its row in the built-in table.
    std::optional<std::uint16_t> spell_drag;
    bool pointer_dragging = false;
    std::pair<float, float> drag_pointer{0, 0};
    // The HUD panel rows that showed a creature in the last drawn frame, for clicks between frames.
    std::vector<std::pair<kemu::graphics::Rect, std::uint32_t>> panel_hits;

    // ---- Drawing: the frame loop's pacing, and the icon sets loaded with the renderer on every resume
    FrameLoopState frame_loop;
    chrome::SkullIcons skull_icons;
    chrome::ShieldIcons shield_icons;
    vip::VipIcons vip_icons;
    // Tests draw the world into a recorder; without one the frame build draws into the renderer.
    frame::SpriteTarget* world_target = nullptr;

    // The features the core calls through its loops, in their declared order (app/features.cpp). Last, so that
    // they go before the tree and the services they use.
    FeatureHost features;
    // The session's chains, each in the order app/features.cpp declares: a character's first entry into the
    // world (ClientApp::on_entered_world), leaving it, the saves of leaving alone, the session reset, and what
    // follows each batch of network events (ClientApp::drain_net_events). Their steps belong to the features
    // above, so they go first.
    Steps<void()> world_entry_steps{features};
    Steps<void()> leaving_steps{features};
    Steps<void()> leaving_save_steps{features};
    Steps<void()> session_reset_steps{features};
    Steps<void(const NetBatch&)> net_batch_end_steps{features};
    // What the death dialog's arrival ends: every gesture and key capture under way.
    Steps<void()> death_arrival_steps{features};
    // The dock's side panels, as app/features.cpp declares them: the feature that fills each panel inside the
    // common frame, with the steps of the features whose rows the panels show (DockFeature::sync_panel_roots).
    DockPanels dock_panels{features};
};

}  // namespace vandel::app
