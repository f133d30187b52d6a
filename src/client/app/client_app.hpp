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
#include <set>
#include <source_location>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/app/battle/combat_modes.hpp"
#include "client/app/frame_loop.hpp"
#include "client/app/graphics_marker.hpp"
#include "client/app/hotkeys.hpp"
#include "client/app/icon_sets.hpp"
#include "client/app/login.hpp"
#include "client/app/quit.hpp"
#include "client/app/render/world_scene.hpp"
#include "client/app/screen_messages.hpp"
#include "client/app/seams.hpp"
#include "client/app/services.hpp"
#include "client/app/session.hpp"
#include "client/app/store_session.hpp"
#include "client/app/world_merge.hpp"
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
#include "game/minimap.hpp"
#include "game/world.hpp"
#include "graphics/hud_layout.hpp"
#include "platform/app_handler.hpp"
#include "platform/keys.hpp"
#include "protocol/login.hpp"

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
    // starts here; the login form reads its files. Tests pass a manual clock and their own services.
    explicit ClientApp(settings::Settings loaded,
                       const kemu::base::Clock& clock = kemu::base::SystemClock::instance(),
                       app::Services services = app::default_services());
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

    // ---- Screens and session (app/session.cpp)
    // The only writer of `screen`: logs the change with the caller's place and forgets every held key.
    void set_screen(Screen to, std::source_location at = std::source_location::current());
    // Returns what belonged to the character that left to its initial state; called by leave_game.
    void reset_session_state();
    // The character is in the world: its identity is adopted and its files and records are loaded, in a
    // fixed order; a re-entry after a reconnect only re-opens its channels and sends its modes
    // (app/world_entry.cpp).
    void on_entered_world(std::uint32_t id, bool can_report_bugs, bool is_gm);
    // Drops the connection, saves what belongs to the character and resets the session.
    void leave_game();
    // The saves of leaving, without the reset: the dock at once, the minimap to its saver, the open
    // channels and the interface record. Leaving and the quit dialog's exit both run them.
    void save_leaving_records();
    // Asks the server to log out; the session ends when the connection does.
    void safe_logout();
    // The connection ended while a logout was pending: back to login, on to another character, or to the list.
    void finish_pending_logout();
    void logout();
    void back_to_char_list();
    // The character list over a live session, and leaving it again.
    void open_char_window();
    void char_list_escape();
    // The hotkeys, bar 0 with its migrations and bars 1 to 8 of the character entering; lines left in
    // the hotkeys file move into free cells of shown bars.
    void load_hotkeys_and_bars();
    // The open channel tabs (ids up to 99, never the own private channel) and "loot_closed".
    void save_open_channels();
    void reopen_saved_channels();

    // ---- World update merge (app/world_merge.cpp, app/walk_reconcile.cpp)
    // Merges one snapshot from the network thread; it then becomes the UI-side copy of the game state.
    void on_world(std::unique_ptr<kemu::game::GameState> snapshot);
    void reconcile_walk(const kemu::game::GameState* previous, const kemu::game::GameState& next,
                        kemu::base::SteadyTime now);
    // Writes the record "combat_modes"; a failure is logged here.
    void save_combat_modes();
    // Replaces the status line: the text in white for 50 ms a character, at least 3 s.
    void status_message(std::string_view text);

    // ---- Hotkeys and action bars (app/hotkeys.cpp)
    // Loads bars 1 to 8 of the character in play once per identity.
    void ensure_action_bars();
    // Replaces a bar and saves it; true when it reached its file. A bar whose saved form could not be read
    // this run keeps the edit in memory and says so once in the status line.
    bool set_action_bar_cfg(std::size_t bar, actionbar::ActionBarConfig cfg);
    // True, with the locked notice in the status line, while the bars may not be edited.
    bool bars_locked_notice();
    // The first cell of a shown bar with neither a binding nor a key.
    std::optional<app::hotkeys::CellRef> free_bar_cell();
    // Whether bar n (0-8) shows, by the three side counts of the settings.
    bool bar_shown(std::size_t bar) const;
    // Whether a bar's edits can reach its file this session.
    bool bar_saveable(std::size_t bar) const;
    // Takes the key from the cell a TakeFromCell names, unless the bars are locked (the notice shows);
    // true when the key was taken.
    bool release_owner(const app::hotkeys::ComboCheck& check);

    // ---- Quit dialog (app/quit.cpp)
    // The player's answer; the exit runs the saves of leaving first, then asks the run to end.
    void answer_quit(app::quit::QuitAnswer answer);

    // ---- Login form (app/login.cpp)
    // Checks the form and asks the network thread to log in (Enter, the login button).
    void submit_login();
    // One key press for the focused field (Backspace, Ctrl+V); returns the text to put on the clipboard, if
    // any. Selections, and so copying and cutting, come with the toolkit's text field editor; the password
    // field refuses Ctrl+C and Ctrl+X whatever it holds.
    std::optional<std::string> login_field_key(kemu::platform::Key key, kemu::platform::Modifiers modifiers);
    // One typed character for the focused field.
    void login_type_char(char32_t c);
    void on_login_failed(const std::string& reason);
    // A remember box (0 account, 1 password) was clicked.
    void toggle_remember(std::uint8_t box);
    // Cancels the attempt under way, or dismisses the error when none is.
    void cancel_login();
    // The update gate stands in front of the form: the server refused this client as too old.
    bool update_box_up() const;

    // ---- Web site (app/site.cpp)
    // Opens a page of the site (the root for an empty path) and records the hand-off for the form's line.
    void open_site_page_with(std::string_view path);

    // ---- Character selection (app/char_select.cpp)
    // Takes the selected character toward the world: directly, after a fresh login, or after a logout.
    void play_selected();
    void char_row_clicked(std::size_t index);
    void scroll_char_list(std::int32_t delta);
    // Before the login screens' roots are built: a moved selection scrolls into view once.
    void keep_selection_visible();
    // Each redraw on the login screens: a waiting list whose time has come is retried.
    void tick_waiting_list();

    // ---- Network events (app/net_events.cpp, app/store_session.cpp)
    // Applies every event queued now, in arrival order; never blocks.
    void drain_net_events();
    // Returns the name of the character awaiting entry when the list holds it.
    std::optional<std::string> on_char_list_with(kemu::protocol::login::CharacterList list);
    void open_store_session(const std::string& site, const std::string& account, const kemu::base::Secret& password,
                            const kemu::base::Secret& code);
    void on_login_wait(const std::string& message, std::uint8_t seconds);
    void on_reconnecting(std::uint32_t attempt);
    void on_reconnect_failed(const std::string& reason);
    void on_session_end(const std::string& reason);

    // ---- World scene (app/render/world_scene.cpp, app/map_pick_app.cpp)
    // The HUD's regions for a window of this size.
    kemu::graphics::HudLayout hud(float width, float height) const;
    // The map square under a window point (physical pixels), through the floors that are drawn.
    std::optional<kemu::game::world::Position> tile_at_screen(float x, float y) const;
    // The creature the last frame drew under the point, the player and creatures shown as nothing excepted.
    std::optional<std::uint32_t> creature_drawn_at_screen(float x, float y) const;
    // The creature a use-with at the point aims at: the first on the square, else one drawn there.
    std::optional<std::uint32_t> use_with_creature_at_screen(float x, float y) const;
    // The drawn tiles with lights or ground, for the light pass.
    std::vector<app::render::light::LitTile> lit_tiles() const;
    // A refused walk shows in the status line in white, 50 ms a character and at least 3 s.
    void show_walk_failure(std::string_view text);

    // ---- Seams: operations of subsystems not built yet, with the least behaviour the session and the merge
    //      need of them (app/seams.cpp). Their owners replace the bodies.
    // Console: routes the snapshot's talk and texts into the console; the tracked drops it saw.
    std::vector<std::string> absorb_console(const kemu::game::GameState& snapshot);
    // Ignore list: whether a talk line of this speaker and mode is dropped.
    bool talk_dropped(std::string_view speaker, std::uint8_t mode, const std::vector<kemu::game::VipEntry>& vip) const;
    // Overlay cascade: an announcement to show over the game view.
    void push_emerging(std::string text, kemu::graphics::Color colour, kemu::base::SteadyTime start);
    // Cyclopedia, charm and house results of a snapshot.
    void merge_cyclopedia_results(const kemu::game::GameState& snapshot);
    // Text windows: a window the server opened (shown now or queued by the text windows).
    void open_text_window(app::seams::TextWindowRequest request);
    // Server modal dialog: shown when none is, else kept until the open one closes.
    void offer_modal_dialog(const kemu::game::ModalDialog& dialog);
    // Channel picker: the server's channel list.
    void show_channel_list(const std::vector<kemu::game::ChannelEntry>& channels);
    // Quest tracker and quest log: a quest's missions.
    void apply_quest_line(const kemu::game::QuestLine& line);
    // Outfit dialog: opened from the window, or rebuilt in place when open.
    void show_outfit_window(const kemu::game::OutfitWindow& window);
    // Information dialog (application dialog kind 3) with the server's text.
    void show_information(const std::string& text);
    // Dock: saves the layout now (no debounce); the layout itself comes with the dock.
    void persist_dock_now();
    // Map marks: loaded on entry from the character's marks file.
    void load_map_marks(const persist::fs::path& path);
    // Ignore list: loaded on entry from the record "ignore" (absent: defaults).
    void load_ignore_list(const std::optional<std::string>& record);

    // ---- State
    const kemu::base::Clock& clock;
    app::Services services;
    settings::Settings settings;
    // The world and character in play (the session identity); none outside the game world.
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
    // exit choice, which sets `quit_confirmed`. It stays set while the character list is shown over a
    // live session.
    bool in_world = false;
    bool quit_confirmed = false;

    // Session fields.
    Screen screen = Screen::Login;
    std::set<kemu::platform::Key> held_keys;
    std::uint32_t player_id = 0;
    bool can_report_bugs = false;
    std::optional<std::uint32_t> reconnect_attempt;
    bool connection_failing = false;
    bool logout_pending = false;
    // When the pending logout completes, go to the login screen.
    bool logout_to_login = false;
    std::optional<app::session::SwitchTarget> switch_target;
    bool dead = false;
    std::optional<std::uint16_t> last_ping;
    // Set while a batch of network events is applied: the common time of its world updates.
    std::optional<kemu::base::SteadyTime> batch_time;
    // The UI-side copy of the game state; present from the first snapshot of a session until it is left.
    // The world scene shares it.
    std::shared_ptr<const kemu::game::GameState> game;

    // The login form and the state of the login screens.
    app::login::LoginScreen login;
    app::login::State login_state;
    // What the last submission sent, and its two-factor code until the store session takes it.
    std::optional<app::session::Relogin> relogin;
    std::optional<kemu::base::Secret> pending_two_factor;
    // The last login's character list, the selection and the account's premium days.
    std::vector<kemu::protocol::login::Character> characters;
    std::size_t selected_char = 0;
    std::optional<std::uint16_t> premium_days;
    // The character that last entered the world.
    std::string character_name;
    // An enter-world command was sent: the next play logs in again first.
    bool needs_relogin = false;
    // The name to enter once a fresh character list arrives, and the character being entered.
    std::optional<std::string> pending_character;
    std::optional<persist::CharacterKey> pending_identity;
    std::optional<std::pair<kemu::base::SteadyTime, std::size_t>> last_row_click;

    // The web store's session: the account that logged in last, its token and the session worker's answer.
    std::optional<std::pair<std::string, kemu::base::Secret>> store_login;
    std::optional<kemu::base::Secret> store_token;
    std::optional<net::Receiver<app::store::StoreAnswer>> store_session_rx;

    // The squares the character has seen; copied whole on hand-off, so the saver encodes and writes on its
    // own thread. The file is known while a character is in play.
    kemu::game::minimap::Minimap minimap;
    bool minimap_changed = false;
    std::optional<persist::fs::path> minimap_path;

    app::render::WorldScene scene{clock.now()};
    // One message per place on the game view (the status line among them).
    app::ScreenMessages screen_messages;

    // The combat modes and what the first world update does with the server's.
    app::battle::CombatModes combat_modes;
    app::battle::CombatReconcile combat_reconcile = app::battle::CombatReconcile::Settled;
    app::world::CreatureTimers creature_timers;
    std::optional<std::uint32_t> attack_target;
    std::optional<std::uint32_t> follow_target;
    // The death notice's two values, kept for the death dialog while `dead`.
    std::optional<kemu::game::Death> death_notice;
    // Hotkey lines and action bars of the character in play.
    app::hotkeys::State hotkey_state;
    // The quit dialog: the question open (none when closed) and the text of an information question.
    std::optional<app::quit::QuitKind> quit_question;
    std::optional<std::string> quit_text;
    // The exit was chosen: the input pass ends the run.
    bool quit_requested = false;

    // State of the seams above, until their owners bring their own records.
    app::seams::Console console;
    std::optional<app::seams::PendingVipAdd> pending_vip_add;
    std::optional<app::seams::VipAddDialog> vip_add_dialog;
    std::vector<app::seams::Overlay> emerging_overlays;
    std::vector<app::seams::TextWindowRequest> text_windows;
    // The shown server modal dialog first, then those waiting.
    std::vector<kemu::game::ModalDialog> server_modals;
    app::seams::ChannelPicker channel_picker;
    std::optional<kemu::game::OutfitWindow> outfit_window;
    std::optional<std::string> information_text;
    // The application dialog shown (3 is the information dialog); none when no dialog is open.
    std::optional<std::uint8_t> app_dialog;
    // The dock file of the character in play; the dock layout itself comes with the dock.
    std::optional<persist::fs::path> dock_path;
    std::optional<persist::fs::path> map_marks_path;
};

}  // namespace vandel
