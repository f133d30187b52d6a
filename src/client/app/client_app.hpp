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
#include <type_traits>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/app/battle/battle_entries.hpp"
#include "client/app/chat/chat.hpp"
#include "client/app/containers/containers_entries.hpp"
#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_entries.hpp"
#include "client/app/dialogs/modal_dialog.hpp"
#include "client/app/dialogs/move_dialog.hpp"
#include "client/app/dialogs/text_windows.hpp"
#include "client/app/dialogs/undo.hpp"
#include "client/app/dock/dock_entries.hpp"
#include "client/app/drag/item_drag_origin.hpp"
#include "client/app/feature.hpp"
#include "client/app/frame_loop.hpp"
#include "client/app/graphics_marker.hpp"
#include "client/app/hotkeys/hotkeys_entries.hpp"
#include "client/app/input/item_drop.hpp"
#include "client/app/item_selector/item_selector_entries.hpp"
#include "client/app/login/login.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "client/app/market/market_entries.hpp"
#include "client/app/minimap/minimap.hpp"
#include "client/app/options/options.hpp"
#include "client/app/outfit/outfit_entries.hpp"
#include "client/app/party/party_entries.hpp"
#include "client/app/quests/quests_entries.hpp"
#include "client/app/reports/reports_entries.hpp"
#include "client/app/session/quit.hpp"
#include "client/app/session/session.hpp"
#include "client/app/shop/shop_entries.hpp"
#include "client/app/store/store_entries.hpp"
#include "client/app/trade/trade_entries.hpp"
#include "client/app/vip/vip_entries.hpp"
#include "client/app/walk/walk.hpp"
#include "client/app/world_merge/combat.hpp"
#include "client/app/world_merge/world_merge.hpp"
#include "client/chat/comm_window.hpp"
#include "client/chat/console/console_key.hpp"
#include "client/chat/console/panel.hpp"
#include "client/chat/console/selection.hpp"
#include "client/chat/picker.hpp"
#include "client/chat/tabs/tabs.hpp"
#include "client/frame/frame_ctx.hpp"
#include "client/hud/dock_panel/keys.hpp"
#include "client/hud/equipment/condition_icons.hpp"
#include "client/hud/icon_sets.hpp"
#include "client/hud/skills/skills.hpp"
#include "client/hud/topbar/topbar.hpp"
#include "client/hud/topmenu/topmenu_key.hpp"
#include "client/hud/vip/vip_icons.hpp"
#include "client/input/routing.hpp"
#include "client/mapmarks/map_marks.hpp"
#include "client/mapmarks/mark_icons.hpp"
#include "client/persist/minimap_saver.hpp"
#include "client/persist/records.hpp"
#include "client/settings/interface.hpp"
#include "client/settings/settings.hpp"
#include "client/ui_host/msg.hpp"
#include "client/windows/context_menu/context_menu.hpp"
#include "client/windows/quit_confirm/quit_confirm.hpp"
#include "client/windows/trackers/tracker_keys.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"
#include "game/minimap.hpp"
#include "game/world.hpp"
#include "graphics/hud_layout.hpp"
#include "input/action.hpp"
#include "input/mapper.hpp"
#include "input/walk_pacing.hpp"
#include "platform/app_handler.hpp"
#include "platform/keys.hpp"
#include "platform/window.hpp"
#include "protocol/login.hpp"
#include "ui/input.hpp"

namespace kemu::game {
struct GameState;
}
namespace kemu::graphics {
class DevicePreparation;
class Renderer;
}
namespace kemu::platform {
class Window;
}
namespace kemu::ui::tree {
class Ui;
class Element;
}
namespace kemu::ui::tokens {
struct PanelStyle;
}
namespace kemu::ui::paint {
class Canvas;
}
namespace vandel::hud::minimap {
struct MinimapView;
}
namespace vandel::hud::dock_panel {
struct DockPanel;
}
namespace vandel::frame {
class SpriteTarget;
class OverlayTarget;
struct FrameCtx;
}  // namespace vandel::frame

namespace vandel {

// The application: the core with every feature's names over it, and the platform's handler of its window.
class ClientApp final : public kemu::platform::AppHandler,
                        public app::Core,
                        public app::battle::BattleEntries,
                        public app::containers::ContainersEntries,
                        public app::cyclopedia::CyclopediaEntries,
                        public app::dock::DockEntries,
                        public app::hotkeys::HotkeysEntries,
                        public app::item_selector::ItemSelectorEntries,
                        public app::market::MarketEntries,
                        public app::outfit::OutfitEntries,
                        public app::party::PartyEntries,
                        public app::quests::QuestsEntries,
                        public app::reports::ReportsEntries,
                        public app::shop::ShopEntries,
                        public app::store::StoreEntries,
                        public app::trade::TradeEntries,
                        public app::vip::VipEntries {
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
    // A termination signal (app/session/quit.cpp): what leaving the world saves is saved, then the run ends.
    void terminated() override;
    void save_window_geometry(const kemu::platform::WindowGeometry& geometry) override;
    void resized(std::uint32_t width, std::uint32_t height) override;
    std::optional<std::string> saved_window_geometry() override;
    bool fullscreen_wanted() override;
    // Only a player who chose OpenGL gets a window made for it from the start: the automatic choice and Vulkan
    // open Vulkan first, and loading the GL driver for a window that Vulkan draws costs start-up time and memory.
    bool window_for_opengl() override;

    // ---- Frame loop (app/frame_loop.cpp)
    void redraw() override;
    std::optional<std::chrono::nanoseconds> frame_budget() override;
    // Hands the minimap to the saver when it changed and its file is known; unless `closing`, at most once
    // per minute.
    void hand_off_minimap(bool closing);

    // ---- Input routing (input/input.cpp, input/map_keys.cpp, input/modal_keys.cpp)
    // Every input event of the window: a fixed bookkeeping step, then the takers of the current screen in
    // their fixed order until one takes it. True when the client must end.
    bool input(const kemu::platform::InputEvent& event) override;
    bool route_input(const kemu::platform::InputEvent& event);
    // When the input being handled happened: a mouse button's stamp from the window system, otherwise now.
    // Double clicks are timed by it, so a slow frame between a double click's two clicks does not split them.
    kemu::base::SteadyTime input_time() const;
    // Ends every mouse gesture at once (focus loss).
    void cancel_drags();
    // ---- Mouse routes (input/mouse_press.cpp, input/mouse_click.cpp): the finished gestures of the mapper
    // on what the client draws itself. None ends the run.
    void route_left_down(kemu::platform::Modifiers modifiers, float x, float y);
    void route_left_drag(float x, float y, float dy);
    void route_left_up();
    void route_click(kemu::platform::Modifiers modifiers, float x, float y);
    void route_right_click(kemu::platform::Modifiers modifiers, float x, float y);
    void route_both_buttons(float x, float y);
    void mouse_back_container_window(float x, float y);
    void mouse_forward_container_window(float x, float y);
    // With a context menu open: closes it and performs the row under the point; false when none was open.
    bool click_context_menu(float x, float y);
    // Right click on a corpse's cell loots it at once (not food, not a player's corpse).
    bool right_click_quick_loot(kemu::platform::Modifiers modifiers, float x, float y);
    // Alt: attack the creature on the square under the point; never walks.
    bool click_alt_attack(kemu::platform::Modifiers modifiers, float x, float y);
    // The item a drag from the point would carry, and where from (app/drag/item_drag_origin.cpp).
    std::optional<app::drag::ItemDragOrigin> item_drag_origin(bool ctrl, float x, float y) const;
    // The attack or follow toggle on a creature: the same creature again stops (0); ids from 0x80000000 on
    // cannot be attacked; the other target, the auto-walk and the chase end.
    void toggle_attack(std::uint32_t creature);
    void toggle_follow(std::uint32_t creature);

    // ---- Context menus (app/context_menu/): the game view's menu at a point, the menus of lists and bars,
    // the menu window's root, and carrying out a chosen row.
    void open_context_menu(float x, float y);
    windows::context_menu::Rows player_target_rows(std::uint32_t creature, std::uint8_t shield, std::string_view name,
                                                   std::uint8_t own_shield) const;
    void open_action_slot_menu(std::size_t bar, std::size_t slot, float x, float y);
    std::vector<windows::context_menu::ContextRow> context_menu_rows() const;
    void sync_context_menu_root();
    void close_context_menu();
    // A row chosen in the menu window: the menu closes, then the row's action is carried out.
    void apply_context_menu_msg(const ui_host::DialogMsg::ContextAction& msg);
    void perform_context_action(const windows::context_menu::ContextAction& action);
    // A right click inside the VIP panel: a row's menu, else the list's (app/context_menu/list_menus.cpp).
    bool open_vip_menu(float x, float y);
    // The root "crosshair" follows the pointer and the pending use-with, trade-with or object selection.
    void sync_crosshair_root();
    // The pointer and hint the open crosshair root was built for.
    std::optional<std::pair<std::pair<float, float>, std::string>> crosshair_memo;
    // The use-with or trade-with crosshair from this source; nothing is sent.
    void start_crosshair(kemu::game::world::Position source, std::uint8_t stack, std::uint16_t item, std::uint8_t kind);
    // The keys of open modal windows and dialogs; today the server's modal dialog has them.
    input::TakerResult modal_keys(const kemu::platform::InputEvent& event);
    // What the client does with a walking, turning or stop key the mapper reports; steps themselves come
    // from the redraw's poll. Never asks to end the run.
    input::TakerResult map_key_action(const kemu::input::Action& action);
    // Forgets the attack and follow targets and tells the server to stop.
    void stop_actions();

    // ---- Server modal dialog (app/dialogs/modal_dialog_app.cpp)
    // A dialog from the server: shown at once, or after the dialogs before it were answered.
    void open_modal_dialog(const kemu::game::ModalDialog& sent);
    // Answers the shown dialog with a button and closes it; the next waiting dialog, if any, is shown.
    void confirm_modal_dialog(std::uint8_t button);
    // Keeps the selected choice among the visible rows.
    void scroll_modal_choices_to_focus();
    // A click on choice row `index`; the second of two on one row within 400 ms presses the enter button.
    void modal_choice_clicked(std::size_t index);
    // The dialog window's messages: a button pressed (the close control presses the escape button), or a
    // choice row clicked.
    void apply_modal_dialog_msg(const ui_host::DialogMsg::ModalDialog& msg);
    // Opens, rebuilds or closes the window "modal_dialog" to match the shown dialog; each frame, and before
    // every input event in the game world. `inert`: the window lets this event pass (keys and the wheel).
    void sync_modal_dialog_root(bool inert);
    // Whether any modal window or dialog is open, leaving out the one a top-menu toggle id names (12 the
    // quest log, 13 the full map; 255 leaves out none).
    bool modal_open_except(std::uint8_t exception) const;

    // ---- Saved settings and the per-character interface record (app/session/interface.cpp,
    //      app/session/char_records.cpp)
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

    // ---- Screens and session (app/session/session.cpp)
    // The only writer of `screen`: logs the change with the caller's place and forgets every held key.
    void set_screen(Screen to, std::source_location at = std::source_location::current());
    // Returns what belonged to the character that left to its initial state; called by leave_game.
    void reset_session_state();
    // The character is in the world: its identity is adopted and its files and records are loaded, in a
    // fixed order; a re-entry after a reconnect only re-opens its channels and sends its modes
    // (app/session/world_entry.cpp).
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
    // The character list over a live session (leaving it again is `char_list_escape`).
    void open_char_window();
    // The hotkeys, bar 0 with its migrations and bars 1 to 8 of the character entering; lines left in
    // the hotkeys file move into free cells of shown bars.
    void load_hotkeys_and_bars();
    // The open channel tabs (ids up to 99, never the own private channel) and "loot_closed".
    void save_open_channels();
    void reopen_saved_channels();

    // ---- World update merge (app/world_merge/world_merge.cpp, app/walk/walk_reconcile.cpp)
    // Merges one snapshot from the network thread; it then becomes the UI-side copy of the game state.
    void on_world(std::unique_ptr<kemu::game::GameState> snapshot);
    // Its walk step is `reconcile_walk`; the record "combat_modes" is written by `save_combat_modes`.


    // The loot help window (app/dialogs/loot_help_app.cpp): the loot panel's help button toggles it.
    void toggle_loot_help();
    void close_loot_help();

    // ---- Text windows and the move dialog (app/dialogs/text_windows_app.cpp, app/dialogs/move_dialog_app.cpp)
    // A text window the server opened becomes the active one.
    void open_text_window(app::dialogs::TextWindowRequest request);
    // The active window closes unsent; the window displaced last becomes active.
    void close_text_window();
    // Sends a window's text back; false (nothing sent, "not connected" in the status line) while offline.
    bool send_text_window(const app::dialogs::TextWindowUi& window);
    void apply_text_window_msg(const ui_host::DialogMsg::TextWindow& msg);
    // One root per text window, the active one on top.
    // `wheel`: a wheel turn goes past the windows to the active window's own scrolling (modal keys).
    void sync_text_roots(bool wheel = false);
    // The dialog opened by dropping a stack.
    void open_move_dialog(const app::input::AskAmount& ask);
    // Closes the dialog and sends the move with the chosen amount (nothing while offline).
    void confirm_move_dialog();
    void apply_move_dialog_msg(const ui_host::DialogMsg::MoveDialog& msg);
    void sync_move_root();
    // The keys of these windows: the move dialog's, then the active text window's.
    input::TakerResult window_dialog_keys(const kemu::platform::InputEvent& event);
    // The dialog group's messages of these windows; false for the others.
    bool apply_window_dialog_msg(const ui_host::DialogMsg& msg);
    // The map-mark dialog's window "map_mark" (app/dialogs/map_mark_app.cpp): its messages and keys.
    void sync_map_mark_root();
    bool apply_map_mark_msg(const ui_host::DialogMsg::MapMark& msg);
    input::TakerResult map_mark_keys(const kemu::platform::InputEvent& event);
    std::optional<kemu::game::world::Position> map_mark_root_key;
    app::dialogs::TextWindows text_windows;
    app::dialogs::MoveDialogState move_dialog;
    std::optional<std::pair<std::uint16_t, std::uint8_t>> move_root_key;

    // ---- The undo banner (app/dialogs/undo_app.cpp)
    // "Delete mark": the square's mark goes, the marks are saved and the banner offers it back.
    void delete_map_mark(const kemu::game::world::Position& at);
    // A removal that the banner may take back for 5 s, replacing any earlier chance.
    void offer_undo(app::dialogs::Undone removed);
    // Takes the removal back when the press was made within its 5 s.
    void apply_undo_msg(const ui_host::DialogMsg::Undo& msg);
    // Keeps the banner "undo" in step (over the map for a map mark); the frame's pass (`frame`) first drops an
    // expired chance, an event's pass leaves the banner as the player sees it.
    void sync_undo_root(bool frame = true);
    // The dialog group's messages of the VIP dialogs, the undo banner and the reports; false for the others.
    bool apply_vip_undo_report_msg(const ui_host::DialogMsg& msg);
    app::dialogs::UndoState undo;

    // ---- The top menu under a point (app/dock/columns.cpp)
    // The rectangle of the top menu's root (or its overflow menu) holds the point.
    bool over_topmenu(float x, float y) const;

    // ---- Quit dialog (app/session/quit.cpp)
    // The player's answer; the exit runs the saves of leaving first, then asks the run to end.
    void answer_quit(app::session::QuitAnswer answer);
    // The server's information text: shown in the quit dialog at once, or after the question it asks now.
    void show_information(const std::string& text);

    // ---- Login form (app/login/login.cpp)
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
    // The update gate stands in front of the form (login screen only): the server refused this client as too
    // old, or the site publishes a version other than this build's.
    bool update_box_up() const;

    // ---- Login roots: which login-side windows and entry dialogs are open (app/ui_host/login_roots.cpp)
    // The entry dialogs wanted now, as (root name, memo key) pairs in their fixed opening order.
    std::vector<std::pair<std::string, std::string>> entry_modals_wanted() const;
    // The character list's memo key on the CharSelect screen (none on the other screens): it changes whenever
    // what the list shows apart from the selection and the scroll changes.
    std::optional<std::string> charlist_memo_key() const;

    // ---- Web site (app/store/site.cpp)
    // Opens a page of the site (the root for an empty path) and records the hand-off for the form's line.
    void open_site_page_with(std::string_view path);

    // ---- Update check (app/update_gate/update_check.cpp); its gate is `update_box_up`
    // Starts a check with `fetch` on a worker thread when the site is known, none is in flight and none
    // started in the last five minutes. A thread that cannot start is a warning; the next check is due
    // five minutes later. The redraw calls it with update_gate::fetch_latest on the login screen.
    void start_update_check_with(app::update_gate::UpdateFetch fetch);
    // Takes a finished check's answer without waiting: a version becomes `latest_version`, an error is
    // logged and the version known stays.
    void poll_update_check();

    // ---- Character selection (app/charlist/char_select.cpp)
    // Takes the selected character toward the world: directly, after a fresh login, or after a logout.
    void play_selected();
    // Leaves the character list: back to the game when a character is in it, else to the login form.
    void char_list_escape();
    void char_row_clicked(std::size_t index);
    void scroll_char_list(std::int32_t delta);
    // Before the login screens' roots are built: a moved selection scrolls into view once.
    void keep_selection_visible();
    // Each redraw on the login screens: a waiting list whose time has come is retried.
    void tick_waiting_list();

    // ---- Network events (app/session/net_events.cpp)
    // Applies every event queued now, in arrival order; never blocks.
    void drain_net_events();
    // Returns the name of the character awaiting entry when the list holds it.
    std::optional<std::string> on_char_list_with(kemu::protocol::login::CharacterList list);
    void on_login_wait(const std::string& message, std::uint8_t seconds);
    void on_reconnecting(std::uint32_t attempt);
    void on_reconnect_failed(const std::string& reason);
    void on_session_end(const std::string& reason);

    // ---- World scene (app/render/world_scene.cpp, app/map_pick/map_pick_app.cpp)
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

    // ---- Chat (app/chat/chat_app.cpp): the console's share of each world update, its keys and input line
    //      in the input routing, and the sending of a finished line.
    // Copies the console options and routes the snapshot into `chat`; the tracked drops it saw.
    std::vector<std::string> absorb_chat(const kemu::game::GameState& snapshot);
    // The ignore settings drop this talk line (modes 6 to 9 never).
    bool talk_dropped_by_ignore(std::string_view speaker, std::uint8_t mode,
                                const std::vector<kemu::game::VipEntry>& vip) const;
    // The console's tab keys and its input line: opening, editing, stepping through the history, sending.
    input::TakerResult chat_keys(const kemu::platform::InputEvent& event);
    // The line's editing keys and clipboard while it has the keyboard; true when taken.
    bool chat_line_edit_keys(const kemu::platform::InputEvent& event);
    // One submitted line as its talk command, echoed where it belongs.
    void send_chat_line(const std::string& line);
    // Writes the client-wide record "chat_history"; a failure is logged at ERROR.
    void save_sent_history();
    // Closes a console tab and tells the server where it has to know.
    void close_chat_tab(chat::tabs::ChatTab tab);
    // The console's scrollbar thumb dragged to the pointer.
    void scroll_chat_to_thumb(float x, float y);
    // A refusal of the console (a locked tab, no connection) in the status line.
    void chat_refusal(std::string_view text);
    app::chat::State chat_state;

    // ---- Console panel (app/chat/console_*.cpp): its memo key and widget messages, the mouse selection
    //      over its rows with copy and "Save messages", the Ignore List window; channels (app/chat/channels.cpp)
    // The console's memo key; none while the console is not shown.
    std::optional<chat::console::ChatKey> chat_key(const kemu::ui::text::TextMetrics& metrics, float vw,
                                                   float vh) const;
    void apply_chat_message(const ui_host::HudChat& msg);
    void apply_ignore_window_message(const chat::comm_window::IgnoreWindowMsg& msg);
    // Opens the picker and, while connected, asks the server for its channel list.
    void open_channel_picker();
    // A row click: the second click on one row within 400 ms joins it and closes the picker.
    void click_picker_row(std::uint16_t id);
    void join_picker_row(std::uint16_t id);
    // Open or Enter: a private conversation with the typed name, else the selected row; the picker closes.
    void commit_channel_picker();
    void commit_channel_invite();
    void invite_to_own_channel(std::string_view name);
    void exclude_from_own_channel(std::string_view name);
    // Puts a player on the ignore list (switching it on) or takes every entry of the name off; saves it.
    void set_player_ignored(std::string_view name, bool on);
    // Keeps the selections on the texts they were made on while the console rows move.
    void follow_chat_selection();
    std::optional<std::string> chat_selection_text() const;
    std::optional<std::string> chat_char_selection_text() const;
    // The console highlight to paint this frame (after follow_chat_selection).
    std::vector<kemu::graphics::Rect> chat_selection_rects() const;
    // Pointer on the console rows: press, drag to a point, release, click (Shift extends a row selection);
    // a press or click is true when it was on a row.
    bool chat_rows_press(float x, float y);
    void chat_rows_drag(float x, float y);
    void chat_rows_release();
    bool chat_rows_click(float x, float y, bool shift);
    // Ctrl+C in the console: the exact selection, else the selected rows, else every shown row.
    void copy_chat_selection();
    // Appends the tab's lines to "{world} - {character} - {tab}.txt" in the save directory.
    void save_chat_tab(chat::tabs::ChatTab tab);
    chat::console::ConsoleSelection chat_selection;
    std::optional<chat::console::ChatKey> chat_root_key;
    std::optional<chat::comm_window::CommunicationWindow> ignore_window;
    // Where "Save messages" writes; the configuration directory when none is set.
    std::optional<persist::fs::path> chat_save_dir;
    chat::picker::ChannelPicker channel_picker;
    // The console root "hud/chat" follows its key (app/chat/console_root.cpp); the HUD pass paints the
    // selection highlight over its rows.
    void sync_chat_root(kemu::ui::tree::Ui& tree);
    void draw_chat_selection();
    // The wheel over the console's rows scrolls the active tab's view; true when it was taken.
    bool chat_wheel(float x, float y, float amount);
    // The channel picker's and the Ignore List's window roots and their messages (app/chat/chat_windows.cpp).
    void sync_channels_root(bool inert);
    void sync_ignore_list_root();
    // Both of them, once a frame and before the UI sees an input event; for keys and typed text both are
    // inert, so the keys of open windows serve them in their order.
    void sync_chat_windows(bool inert = false);
    bool apply_chat_dialog_msg(const ui_host::DialogMsg& msg);
    // The picker's Enter and Escape, and the Ignore List's name fields, while they are open.
    input::TakerResult chat_window_keys(const kemu::platform::InputEvent& event);
    // The console's context menus: a tab's (a right click on it) and a row's (a right click on a row), and
    // what their console rows do; true when the action was one of them (app/chat/console_menus.cpp).
    bool chat_rows_menu(float x, float y);
    bool perform_console_action(const windows::context_menu::ContextAction& action);

    // ---- UI host: the widget tree's slot, the frame pass, input and painting (ui_host/host.cpp), the one
    // dispatcher of UI messages (ui_host/dispatch.cpp) and the session messages (ui_host/session_msgs.cpp)
    // Core::with_ui with the record handed to the operation beside the tree: `operation(app, ui)`.
    template <class F>
    auto with_ui(F&& operation) {
        return Core::with_ui([&](kemu::ui::tree::Ui& tree) { return operation(*this, tree); });
    }
    // The per-frame UI pass: roots synchronised, widgets ticked and their messages applied, every root bound
    // and laid out for this frame's viewport.
    void frame_ui(kemu::base::SteadyTime now);
    // Offers one input event to the roots inside `bands`.
    ui_host::UiAnswer ui_input(const kemu::platform::InputEvent& event, kemu::ui::input::BandRange bands);
    // frame_ui, then the tree paints into the renderer.
    void render_ui(kemu::base::SteadyTime now);
    // Applies one message a widget sent; never fails outward.
    void apply_ui_message(ui_host::UiMsg msg);
    void apply_session_message(ui_host::SessionMsg msg);
    // Brings the login-side roots (login window, character list, reconnect banner, entry dialogs) in line with
    // the state; a frame in which nothing changed builds nothing (app/ui_host/login_roots.cpp).
    void sync_login_roots();
    // The in-game roots: the dock's panel roots and its own root, kept in step with their keys (closed outside
    // the game world).
    void sync_hud_roots();
    // The platform clipboard's text, read once per paste; the copy a widget handed over goes back to it.
    std::optional<std::string> clipboard_text();
    void copy_to_clipboard(const std::string& text);
    // Giving up a reconnect under way (app/session/session.cpp). The messages' other session steps are
    // `safe_logout`, `char_list_escape` and `answer_quit`.
    void cancel_reconnect();

    // The current input event ends the run (the quit dialog's exit, a started launcher).
    bool quit_requested = false;
    // The quit dialog: the question open (none when closed), a text to show once it is answered, and
    // whether the player chose to end the program without logging out (app/session/quit.cpp answers it).
    windows::quit_confirm::QuitDialog quit_dialog;
    // A slider of the options window is being dragged: the settings are saved when the left button is released.
    std::optional<std::uint8_t> pending_slider_save;
    // The console's tabs and histories, and the lines the frame pass laid out from the active one.
    chat::tabs::ChatPanel chat;
    chat::console::ChatLines chat_lines;
    // The pointer's last position, window pixels.
    std::pair<float, float> pointer{0.0f, 0.0f};
    // The top menu's overflow menu is open.
    bool more_menu_open = false;
    // ---- World scene: the frame build (app/render/frame_build.cpp, housekeeping.cpp, world_pass.cpp,
    // overlay.cpp). One frame of the game view at `now`, drawn into the renderer's queues (or into
    // `world_target`): setup, world pass, overlay passes, then the hand-over to the UI.
    void build_frame(kemu::base::SteadyTime now);
    // Housekeeping of the HUD and panels, then the view of this frame; none when the world cannot be drawn.
    std::optional<frame::FrameCtx> frame_setup(kemu::base::SteadyTime now);
    // The first ten steps of frame_setup; they run also on frames that draw no world.
    void frame_housekeeping(kemu::base::SteadyTime now);
    void render_world(frame::FrameCtx& ctx, kemu::base::SteadyTime now, frame::SpriteTarget& target);
    void hand_over_to_ui(frame::FrameCtx& ctx, kemu::base::SteadyTime now);
    // The strip settings of the HUD (action bars, top bar, top menu), shared by `hud` and the minimum width.
    kemu::graphics::HudStrips hud_strips() const;
    // The window's inner size (the renderer's without a window); 1280 x 720 with neither.
    std::pair<float, float> window_size() const;

    // ---- Modal band: what lies above every window (ui_host/band.cpp)
    // The last application step of a world frame, after the HUD pass and before render_ui: the store's
    // replies, the roots that need a painter of their own, the full map, the application tooltip, the ghost
    // of what is dragged and the overlay messages, all queued in the renderer's first window layer, whose
    // fills block clicks to the world; the first base layer is current again when it returns.
    void render_modal_band(kemu::base::SteadyTime now);
    // The application tooltip under a window point, and whether its first line is drawn as a lead line.
    std::optional<std::pair<std::string, bool>> band_tooltip(float x, float y) const;
    // The overlay cascade's messages on screen at `now`, oldest first, at most three (app/chat/chat_app.cpp).
    std::vector<chat::ScreenMessage> visible_overlays(kemu::base::SteadyTime now) const;
    // Tests record the band's drawing here instead of the renderer.
    frame::OverlayTarget* band_target = nullptr;

    // ---- Minimap and full map (app/minimap/minimap_app.cpp)
    // Loads the panel zoom of the character in play once.
    void ensure_minimap_prefs();
    // Takes the zoom as given, clamped into 0.5..8, and saves it in the record "minimap".
    void set_minimap_zoom(float zoom);
    std::optional<hud::minimap::MinimapView> map_view_at(float x, float y) const;
    std::optional<hud::minimap::MinimapView> fullmap_view() const;
    void close_fullmap();
    void step_fullmap_floor(std::int32_t step);
    // The Map View panel's floor, zoom, reset and full-map messages (app/minimap/map_view_msgs.cpp).
    void apply_map_view_message(const ui_host::PanelMsg& msg);
    // The Map View panel's body (app/minimap/map_view_panel.cpp).
    kemu::ui::tree::Element mapview_body(const hud::dock_panel::PanelKey& key) const;
    // Paints one side-panel root with the painter its pictures need (the minimap painter for "hud/mapview",
    // the panel painter for the others), in its band when it floats; false when the root is not open.
    bool paint_panel_root(kemu::ui::tree::Ui& tree, std::string_view id, kemu::ui::paint::Canvas& canvas,
                          std::optional<std::pair<kemu::graphics::Layer, float>> band);
    // A one-row context menu to create or delete a mark at the point; false when no map is there.
    bool open_map_mark_menu(float x, float y);
    // Stores the mark of the open mark dialog and saves the marks.
    void commit_mark_dialog();
    // Reads the map marks of the character that entered; a file that cannot be read is left alone and the
    // marks are not saved over it this session.
    void load_map_marks();
    // Saves the marks when their file is known; otherwise logs that they could not be saved.
    void save_map_marks();

    // ---- Open windows (app/ui_host/open_windows.cpp): whether a modal window or dialog is open
    // (`modal_open_except` with no exception), and whether any window, dialog or menu that the modal test
    // leaves out is (the context menu, the top menu's overflow menu, the loot help, the add-hotkey capture, the
    // merchant, a trade, the market, the store).
    bool modal_open() const;
    bool any_window_open() const;
    // Replaces the open context menu with these rows at the point (app/context_menu/open_menu.cpp).
    void open_context_menu_rows(windows::context_menu::Rows rows, float x, float y);


    // ---- HUD frame (app/hud_frame/): the pass that frames the in-game screen, the top bar's rows, the trackers
    // The whole pass, once per in-game frame between the action bars and the modal band.
    void render_hud(frame::FrameCtx& ctx, const kemu::ui::tokens::PanelStyle& style, kemu::base::SteadyTime now);
    // The side's Big Slot rectangle while no shown item sits in it.
    std::optional<kemu::graphics::Rect> empty_big_slot(bool left_side) const;
    // The eight side-panel roots, floating ones in their own band at their opacity.
    void paint_hud_panel_roots();
    void draw_party_invite_banner(const kemu::graphics::Rect& map_view);
    void draw_resize_grips();
    void draw_quest_tracker(kemu::base::SteadyTime now);
    void draw_bestiary_tracker(kemu::base::SteadyTime now);
    void close_tracker_root(std::string_view id);
    // The trackers' rows: the tracked missions laid out, the tracked creatures. Empty until the quest log and
    // the cyclopedia bring them.
    std::vector<windows::trackers::TrackedMission> quest_tracker_rows() const;
    std::vector<windows::trackers::TrackerRow> tracker_rows() const;
    // The top bar's rows of the character in play: read once per character, cached; a failed save is retried.
    void ensure_topbar_prefs();
    std::optional<hud::topbar::TopbarPrefs> current_topbar_prefs() const;
    void toggle_topbar_row(std::size_t row);
    void save_topbar_prefs();
    std::optional<persist::CharacterKey> topbar_prefs_owner;
    bool topbar_save_pending = false;
    bool topbar_save_failed_logged = false;
    std::optional<windows::trackers::QuestTrackerKey> quest_tracker_key;
    std::optional<windows::trackers::BestiaryTrackerKey> bestiary_tracker_key;
    // The bestiary tracker's visible rows and their creatures, for its pointer handlers.
    std::vector<std::pair<kemu::graphics::Rect, std::uint16_t>> bestiary_row_hits;
    // The top menu (app/hud_frame/topmenu_app.cpp): its key, absent while the bar is not shown; the bar's and
    // the in-game roots kept in step; a toggle's "on" state and its effect (ids 0-15).
    std::optional<hud::topmenu::TopMenuKey> topmenu_key() const;
    void sync_topmenu_root(kemu::ui::tree::Ui& tree);
    bool topmenu_toggle_on(std::uint32_t id) const;
    bool market_open_for_topmenu() const;
    void apply_topmenu_toggle(std::uint32_t id);
    std::optional<hud::topmenu::TopMenuKey> topmenu_root_key;

    // ---- Client-side walking (app/walk/walk_app.cpp, app/walk/walk_reconcile.cpp)
    // Accepts the goal and routes to it, or refuses an unwalkable one ("Sorry, not possible.").
    void autowalk_to(kemu::game::world::Position goal);
    // Plans the route, sends it as one auto-walk and predicts its first step; "There is no way." when no
    // route is found. Offline nothing is planned or predicted and the status line says nothing was sent.
    void route_autowalk(kemu::game::world::Position goal);
    // Walks to the square (to the free square beside it when nobody may stand on it) and uses what lies
    // there on arrival; false (nothing done) when an unwalkable square has no free square beside it.
    bool walk_then_use(kemu::game::world::Position target);
    // The square beside the target to walk to, nearest to the player.
    std::optional<kemu::game::world::Position> stand_beside(kemu::game::world::Position target) const;
    // Predicts one step of the player: its glide starts now and the view follows it before the server answers.
    void install_prewalk(std::uint8_t direction, bool diagonal, kemu::base::SteadyTime now);
    // Holds off predicted steps for 200 ms.
    void lock_walk_for();
    // Each redraw in the world: a re-plan whose time has come routes the auto-walk again.
    void replan_autowalk(kemu::base::SteadyTime now);
    // The world-update merge's walk step: confirms or abandons the predicted step, advances or ends the
    // auto-walk, carries out a walk-then-use on arrival and answers a refused step. Skipped without a map.
    void reconcile_walk(const kemu::game::GameState* previous, const kemu::game::GameState& next,
                        kemu::base::SteadyTime now);

    // ---- Look, use-with and pointer feedback (app/map_pick/look_use.cpp)
    // A Look at the equipment slot, container slot or map square under the point; true when one was sent.
    bool look_at_point(float x, float y);
    // Consumes the pending crosshair and carries it out on what lies under the point.
    void resolve_use_with(float x, float y);
    // Sets the window's cursor for the drags under way and what lies under the last pointer position:
    // "grabbing" while an item or action-bar cell is dragged, "ns-resize" while the console's height or a
    // panel is resized or over the console's top edge or a panel's resize grip, else "default". Only a
    // change reaches the window.
    void update_hover_cursor();
    // The tooltips of the chat console's say-mode button and stay-on toggle, when the point lies on them.
    std::optional<std::string> say_mode_tooltip_at(float x, float y) const;
    std::optional<std::string> chat_toggle_tooltip_at(float x, float y) const;
    // The cursor icon last set; none before the first.
    std::optional<kemu::platform::CursorIcon> hover_cursor;
    // The console's top edge is being dragged (its height is saved when the drag ends).
    bool console_grip_drag = false;


    // ---- Overlay passes (app/render/overlay.cpp)
    // After the world pass: names, bars and marks; animated texts; speech; bars on top when asked for; the
    // light map; the health and mana circles. The `_on` forms draw into any target (tests record them).
    void overlay_passes(frame::FrameCtx& ctx, kemu::base::SteadyTime now);
    void overlay_passes_on(frame::OverlayTarget& target, frame::FrameCtx& ctx,
                           kemu::base::SteadyTime now);
    // One pass of names, bars and marks over the frame's creatures; `second` is the pass of bars on top.
    void overhead_pass(frame::FrameCtx& ctx, kemu::base::SteadyTime now, bool second);
    void overhead_pass_on(frame::OverlayTarget& target, const frame::FrameCtx& ctx,
                          kemu::base::SteadyTime now, bool second);
    // The "Clear map texts" shortcut: animated texts, speech and the single on-screen messages go; effects stay.
    void clear_map_texts();
    // The health and mana circles of the frame when they are on and the player's stats are known; their masks
    // are made first when the drawn size changed.
    void health_mana_circles_on(frame::OverlayTarget& target, const frame::FrameCtx& ctx);
    // Tests record the overlays here; without one the frame build queues them into the renderer.
    frame::OverlayTarget* overlay_target = nullptr;

    // ---- Options window (app/options/): the window's root and the hotkeys page's rows kept in step with the
    // state, its messages, and the Big Slot clean-up. `key_event`: the event about to be routed is a key or
    // typed text, which a running key capture of the hotkeys page must keep from the window.
    void sync_options_root(bool key_event);
    void apply_options_msg(const ui_host::OptionsMsg& msg);
    // The top menu's options button: opens the window, or closes it as its close button does.
    void toggle_options();
    void close_options();
    // After a Big Slot was switched: the items of a side whose Big Slot is off move to the other Big Slot,
    // the first right-hand column (the Map View) or the end of the last column.
    void big_slot_cleanup();
    // The rows of the hotkeys page's shown list, rebuilt from the hotkeys, the bars and the reserved keys.
    void refresh_hotkey_lines();
    void apply_hotkeys_page_msg(const ui_host::OptionsMsg& msg);
    app::options::State options;
    // The Options window's keys: the defaults question, the shortcut and line captures, Escape
    // (app/options/options_keys.cpp).
    input::TakerResult options_keys(const kemu::platform::InputEvent& event);
    void capture_shortcut_key(kemu::platform::Key key, kemu::platform::Modifiers modifiers);
    // The full map's keys and wheel (app/minimap/fullmap_keys.cpp).
    input::TakerResult fullmap_keys(const kemu::platform::InputEvent& event);
    // The full map's pointer (app/minimap/fullmap_pointer.cpp): a left press drags the map once it moved more
    // than 4 px, else its release walks to the square under it; a right click opens the mark menu there.
    input::TakerResult fullmap_pointer(const kemu::platform::InputEvent& event);

    // ---- HUD panels: equipment, vitals, combat modes, conditions, skills and loot (app/panels/)
    // The slot number under a screen point of the shown equipment panel.
    std::optional<std::uint8_t> equipment_slot_at(float x, float y) const;
    // The player's condition bits while its stats are known, else 0.
    std::uint16_t condition_bits() const;
    // The panel bodies inside their frames, and what rebuilds them besides the frame.
    kemu::ui::tree::Element equipment_body(const hud::dock_panel::PanelKey& key) const;
    kemu::ui::tree::Element vitals_body(const hud::dock_panel::PanelKey& key) const;
    kemu::ui::tree::Element skills_body(const hud::dock_panel::PanelKey& key) const;
    kemu::ui::tree::Element loot_body(const hud::dock_panel::PanelKey& key) const;
    std::uint64_t skills_content_key() const;
    // The loot panel's title count and help button.
    void decorate_panel(const hud::dock_panel::PanelKey& key, hud::dock_panel::DockPanel& panel) const;
    // The screen frame of a shown panel, none while it is switched off or not laid out.
    std::optional<kemu::graphics::Rect> shown_panel_frame(std::uint64_t panel) const;
    // The tooltips of the skills, condition, vitals and loot panels under a point, in that order, and how
    // long the pointer rests before one shows.
    std::optional<std::string> panel_tooltip_at(float x, float y) const;
    std::chrono::milliseconds hover_dwell_at(float x, float y) const;
    // The side panels' messages (collapse, close, scroll, their buttons and rows).
    void apply_panel_message(const ui_host::PanelMsg& msg);
    // The combat modes: a button of the equipment panel (0-2 fight, 3 chase, 4 secure; beyond 4 nothing),
    // the two shortcuts. Offline nothing changes and the player is told nothing was sent.
    void press_combat_button(std::uint64_t index);
    void cycle_fight_mode();
    void toggle_chase_mode();
    // Holding Space for 700 ms starts chasing the attack target; polled on every redraw.
    void poll_space_chase(kemu::base::SteadyTime now);
    // A click on a loot pouch asks the server to open its container; true when a pouch was under the point.
    bool click_loot_pouch(bool right, float x, float y);
    // The loot-drop category under a screen point, none off the pouches.
    std::optional<std::uint8_t> loot_drop_category(float x, float y) const;

    // ---- The trade request of a context action and the combat modes' record
    // The trade request of the context action "Trade with" (sends the request to the creature).
    void request_trade_with(kemu::game::world::Position source, std::uint8_t stack, std::uint16_t item,
                            std::uint32_t creature);
    // Saves the combat modes as the character's record "combat_modes" (app/world_merge/combat.cpp).
    void save_combat_modes();

    // ---- State
    // The features the core calls through its loops, in their declared order (app/features.cpp).
    app::FeatureHost features;
    persist::UnreadableRecords unreadable_records;
    // The client-wide layout (settings.cfg's copy of the interface keys), the panels the HUD shows and the
    // chat console's height.
    settings::Interface base_interface = settings::Interface::from_settings(settings, 140.0f);
    settings::PanelVisibility live_panels = settings.panels;
    float chat_height = 140.0f;

    // The device's opening, begun at start so that it runs while the window is made; the first resume takes it.
    std::unique_ptr<kemu::graphics::DevicePreparation> device_preparation;
    // Replaced by a fresh one on every allowed close, so later hand-offs are still accepted.
    std::unique_ptr<persist::MinimapSaver> minimap_saver;
    app::MarkerCountdown marker_countdown;
    app::FrameLoopState frame_loop;
    // Loaded with the renderer on every resume.
    hud::SkullIcons skull_icons;
    hud::ShieldIcons shield_icons;
    hud::equipment::ConditionIcons condition_icons;
    mapmarks::MarkIcons mark_icons;
    hud::vip::VipIcons vip_icons;

    // Closing the window in the game world needs the quit dialog's exit choice, which sets it.
    bool quit_confirmed = false;

    // Session fields.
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
    app::world_merge::MilestoneLog milestones;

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
    // An enter-world command was sent: the next play logs in again first.
    bool needs_relogin = false;
    // The name to enter once a fresh character list arrives, and the character being entered.
    std::optional<std::string> pending_character;
    std::optional<persist::CharacterKey> pending_identity;
    std::optional<std::pair<kemu::base::SteadyTime, std::size_t>> last_row_click;

    // The squares the character has seen; copied whole on hand-off, so the saver encodes and writes on its
    // own thread. The file is known while a character is in play.
    kemu::game::minimap::Minimap minimap;
    bool minimap_changed = false;
    std::optional<persist::fs::path> minimap_path;

    // Tests draw the world into a recorder; without one the frame build draws into the renderer.
    frame::SpriteTarget* world_target = nullptr;
    // The memo of the frame build's housekeeping: the minimum width applied.
    std::optional<std::uint32_t> min_width_applied;
    // The top bar's rectangle of the last frame, for right-click routing; none while it is off.
    std::optional<kemu::graphics::Rect> topbar_rect;
    app::minimap::State minimap_view;
    mapmarks::MapMarks map_marks;
    std::optional<persist::fs::path> map_marks_path;
    // The open mark dialog: the text typed, the square and the chosen icon.
    struct MarkDialog {
        std::string text;
        kemu::game::world::Position position;
        std::uint8_t icon = 0;
    };
    std::optional<MarkDialog> mark_dialog;

    // ---- The play surface: top menu and top bar, container windows, drags, the context menu, walking,
    //      targets and combat modes, the crosshair and the screen messages.
    bool top_menu_action_bars = true;
    bool top_menu_hidden = false;
    std::optional<hud::topbar::TopbarPrefs> topbar_prefs;
    std::optional<app::drag::ItemDragOrigin> item_drag;
    // A spell carried from the spell list: its row in the built-in table.
    std::optional<std::uint16_t> spell_drag;
    bool pointer_dragging = false;
    std::pair<float, float> drag_pointer{0, 0};
    // The skills panel: the experience tracker, this frame's rows and the rows whose bar the player hid (for
    // the run, never saved).
    hud::skills::ExpTracker exp_tracker;
    std::vector<hud::skills::SkillRow> skill_rows;
    hud::skills::HiddenBars hidden_skill_bars;
    // The open context menu and the key its root was built from; the action bar its slot rows address.
    std::optional<windows::context_menu::ContextMenu> context_menu;
    std::optional<windows::context_menu::ContextMenuKey> context_menu_key;
    std::uint8_t menu_bar = 0;
    // Client-side walking: the goal, route, pending action, walk lock and what the merge keeps for it.
    app::walk::State walk;
    // Whom the player attacks and follows, and how it fights.
    std::optional<std::uint32_t> attack_target;
    std::optional<std::uint32_t> follow_target;
    app::world_merge::CombatModes combat_modes;
    // What the first world update after entering does with the server's combat modes.
    app::world_merge::CombatReconcile combat_reconcile = app::world_merge::CombatReconcile::Settled;
    // The use-with or trade-with waiting for its target click.
    app::map_pick::Crosshair pending_crosshair;
    // Shields that blink flash on this clock, started by the first overhead pass.
    std::optional<kemu::base::SteadyTime> overhead_blink_start;
    // The HUD panel rows that showed a creature in the last drawn frame, for clicks between frames.
    std::vector<std::pair<kemu::graphics::Rect, std::uint32_t>> panel_hits;

    // The death notice's two values, kept for the death dialog while `dead`.
    std::optional<kemu::game::Death> death_notice;
    // The Options window's hotkeys page: its selection and the key captures it runs.
    hud::settings::HotkeyManagerState hotkey_page;

    // The console's options, the information dialog's text and the dialog shown.
    app::chat::Console console;

    // Input: the key-to-action mapper, the key-walk lock and turn pacing, and the routing's own state.
    kemu::input::InputMapper mapper;
    kemu::input::WalkPacing walk_pacing;
    input::RoutingState routing;

    // The server's modal dialog on screen, and the dialogs waiting behind it with the choice list's state.
    std::optional<app::dialogs::ModalDialogUi> modal_dialog;
    app::dialogs::State dialogs;

private:
    // Each redraw in the game world: a walking key's step is taken when the walk lock and the step pace allow
    // it; it is predicted, ends the auto-walk, following and (when asked) chasing, and is sent (app/walk/key_walk.cpp).
    void walk_by_keys(kemu::base::SteadyTime now);
    // The player's creature is mid-step in `direction` with no auto-walk running: a turn that way is ignored.
    bool player_stepping_toward(std::uint8_t direction, kemu::base::SteadyTime now) const;
    // The UI host as a taker of the events of these bands (ui_input's answer as a taker result).
    input::TakerResult route_to_ui_host(const kemu::platform::InputEvent& event, kemu::ui::input::BandRange bands);
    // The routing of the game world, after the shared bookkeeping.
    input::TakerResult route_in_game(const kemu::platform::InputEvent& event);
    // The mapper's mouse gestures to their routes (input/input.cpp).
    input::TakerResult route_mouse_action(const kemu::input::Action& mapped);
    // The login form's and the character list's own keys.
    void login_keys(const kemu::platform::InputEvent& event);
    void char_list_keys(const kemu::platform::InputEvent& event);
};

}  // namespace vandel
