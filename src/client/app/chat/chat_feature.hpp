#pragma once
// The chat console as a feature of the application: the console's tabs and histories with the rows the frame
// pass laid out from the active one, the input line and its say mode, the overlay cascade, the mouse selection
// over the rows with copy and "Save messages", the console's memo key and widget messages, its context menus,
// and its two windows (the channel picker and the Ignore List) with their keys and messages. The core reaches
// it through the feature host; ClientApp's chat entries forward here (chat_entries.hpp). UI thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.hpp"
#include "client/app/chat/chat.hpp"
#include "client/app/chat/chat_dialog_msg.hpp"
#include "client/app/feature.hpp"
#include "client/chat_model/comm_window.hpp"
#include "client/chat_model/console/console_key.hpp"
#include "client/chat_model/console/console_msg.hpp"
#include "client/chat_model/console/panel.hpp"
#include "client/chat_model/console/selection.hpp"
#include "client/chat_model/picker.hpp"
#include "client/chat_model/screen_messages.hpp"
#include "client/chat_model/tabs/tabs.hpp"

namespace kemu::game {
struct GameState;
struct VipEntry;
}
namespace kemu::ui::text {
class TextMetrics;
}
namespace kemu::ui::tree {
class Ui;
}
namespace vandel::app::context_menu {
struct ContextAction;
}

namespace vandel::app::chat {

class ChatFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The console's messages (chat/console/console_msg.hpp) and the chat windows' (chat_dialog_msg.hpp) come
    // here.
    void routes(MessageRoutes& routes) override;
    // The channel picker's and the Ignore List's roots; for keys and typed text both are inert, so the keys of
    // open windows serve them in their order.
    void sync_roots(const SyncPass& pass) override;
    // Both windows are modal.
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    // The picker and the Ignore List close; the list's working copy is dropped as Cancel drops it.
    void leave_game() override;
    // The console's rows, laid out from the active tab on the HUD's console rectangle (none outside the game
    // world, with the console hidden or on the Rule Violations tab); the mouse selections follow their texts.
    void lay_out(const FrameLayout& frame) override;

    // ---- The console's share of the character's session (session_records.cpp): the steps of entering the
    //      world, of the session reset and of the saves of leaving that app/features.cpp declares, and the
    //      channels asked for again after a reconnect.
    // The ignore list from the record "ignore" (the defaults without one).
    void load_ignore_list();
    // The record "open_channels": a closed loot tab closes again, and the channels are asked for again.
    void reopen_saved_channels();
    // The chat switch from the record "chat_on"; with chat off the input line is emptied and closed.
    void load_chat_switch();
    // The channels whose tabs are open are asked for again quietly; the own private channel's tab closes.
    void rejoined_world() override;
    // The record "open_channels": the open channel tabs (ids up to 99, never the own private channel), then
    // "loot_closed" while the loot tab is closed.
    void save_open_channels();
    // The queue of emerging messages empties.
    void clear_emerging();
    // The console's options, its input line and its tabs forget the session that ended.
    void forget_console();

    // ---- The console's share of each world update, its keys and input line in the input routing, and the
    //      sending of a finished line (chat_app.cpp).
    // The console takes the update's talk and texts; the announcements of something emerging go to the overlay
    // cascade and empty both centre places; then the other messages take their places on the game view,
    // server texts before talk, and a tracked drop the console saw shows in the status line.
    void merge_world(const kemu::game::GameState& next, MergeStage stage) override;
    // Copies the console options and routes the snapshot into `panel`; the tracked drops it saw.
    std::vector<std::string> absorb_chat(const kemu::game::GameState& snapshot);
    // The ignore settings drop this talk line (modes 6 to 9 never).
    bool hides_talk(std::string_view speaker, std::uint8_t mode,
                    const std::vector<kemu::game::VipEntry>& vip) const override;
    // The overlay cascade's messages on screen at `now`, oldest first, at most three.
    std::vector<chat_model::ScreenMessage> visible_overlays(kemu::base::SteadyTime now) const;
    std::vector<chat_model::ScreenMessage> cascade_messages(kemu::base::SteadyTime now) const override {
        return visible_overlays(now);
    }
    // The emerging overlays are map texts too: none may stay on screen after the player cleared them.
    void map_texts_cleared() override { state.emerging.clear(); }
    // Its steps among the game world's takers (app/features.cpp), in their order: the console's own keys (Tab
    // through the tabs, Ctrl+C copying the line's selection, else the console's, Ctrl+E closing a channel
    // tab); the own-channel invite field while it has the keyboard (typing and its editing keys, Enter
    // invites, Escape lets go of it); the line's editing keys while it has the keyboard; the first key press
    // in the game world reading the sent-line history, once per run; and the line: opening, typing,
    // stepping through the history, sending, closing.
    input_model::TakerResult console_keys(input_model::GameEvent& game);
    input_model::TakerResult invite_field_keys(input_model::GameEvent& game);
    input_model::TakerResult line_editing_keys(input_model::GameEvent& game);
    input_model::TakerResult sent_history_keys(input_model::GameEvent& game);
    input_model::TakerResult chat_line_keys(input_model::GameEvent& game);
    // The input line has the keyboard: letters type into it, Enter sends it, Escape closes it.
    bool chat_line_open() const { return state.input.open; }
    // While the input line has the keyboard a Ctrl shortcut fires nothing.
    bool holds_ctrl_shortcuts() const override { return chat_line_open(); }
    // The line's editing keys and clipboard while it has the keyboard; true when taken.
    bool chat_line_edit_keys(const kemu::platform::InputEvent& event);
    // One submitted line as its talk command, echoed where it belongs.
    void send_chat_line(const std::string& line);
    // Writes the client-wide record "chat_history"; a failure is logged at ERROR.
    void save_sent_history();
    // Closes a console tab and tells the server where it has to know.
    void close_chat_tab(chat_model::tabs::ChatTab tab);
    // The console's scrollbar thumb dragged to the pointer.
    void scroll_chat_to_thumb(float x, float y);
    // A refusal of the console (a locked tab, no connection) in the status line.
    void chat_refusal(std::string_view text);

    // ---- The console panel: its memo key and root (console_panel.cpp, console_root.cpp), its widget messages
    //      and the Ignore List's (console_messages.cpp), the tooltips of its buttons (console_tooltips.cpp).
    // The console's memo key; none while the console is not shown.
    std::optional<chat_model::console::ChatKey> chat_key(const kemu::ui::text::TextMetrics& metrics, float vw,
                                                             float vh) const;
    // The console root "hud/chat" follows its key; the HUD pass paints the selection highlight over its rows.
    void sync_chat_root(kemu::ui::tree::Ui& tree);
    // The frame's housekeeping: the pending channel members and the overlay texts whose time is up go.
    void sweep_expired(kemu::base::SteadyTime now);
    void draw_chat_selection();
    void apply_chat_message(const chat_model::console::ConsoleMsg& msg);
    void apply_ignore_window_message(const chat_model::comm_window::IgnoreWindowMsg& msg);
    // The tooltips of the say-mode button and the stay-on toggle, when the point lies on them.
    std::optional<std::string> say_mode_tooltip_at(float x, float y) const;
    std::optional<std::string> chat_toggle_tooltip_at(float x, float y) const;
    // The same as the application tooltip's sources, and both wait the longer rest.
    bool say_mode_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const;
    bool chat_toggle_tooltip(float x, float y, std::optional<std::pair<std::string, bool>>& tooltip) const;
    bool slow_tooltip_at(float x, float y) const override;
    // The console on each say mode, the channel picker and the Ignore List (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // ---- Channels (channels.cpp): the picker, the own private channel's invitations and the ignore list.
    // Opens the picker and, while connected, asks the server for its channel list.
    void open_channel_picker();
    // The help channel's shortcut: the server is asked to open it, while connected.
    void open_help_channel();
    // A channel list the server sent, asked for or not (the world update's merge): the picker opens on it,
    // forgetting a selection the list no longer holds, and the quest windows give way to it.
    void show_server_channels();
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

    // ---- The mouse selection over the console rows, its copy and "Save messages" (console_selection.cpp)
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
    // The wheel over the console's rows scrolls the active tab's view; true when it was taken.
    bool chat_wheel(float x, float y, float amount);
    // The same among the game world's takers, at the pointer.
    input_model::TakerResult console_wheel(input_model::GameEvent& game);
    // Ctrl+C in the console: the exact selection, else the selected rows, else every shown row.
    void copy_chat_selection();
    // Appends the tab's lines to "{world} - {character} - {tab}.txt" in the save directory.
    void save_chat_tab(chat_model::tabs::ChatTab tab);

    // ---- The console's context menus: a tab's (a right click on it) and a row's (a right click on a row), and
    //      what their console rows do; true when the action was one of them (console_menus.cpp).
    bool chat_rows_menu(float x, float y);
    bool perform_console_action(const ::vandel::app::context_menu::ContextAction& action);

    // ---- Its steps in the mouse routes (app/features.cpp; console_selection.cpp)
    // Every click takes the keyboard from the own channel's invite field, and drops the console's character
    // selection, and its row selection unless the click is on a row; neither takes the click.
    bool click_closes_invite_field(kemu::platform::Modifiers modifiers, float x, float y);
    bool click_drops_selections(kemu::platform::Modifiers modifiers, float x, float y);
    // Behind the open channel picker a click does nothing.
    bool click_behind_channel_picker(kemu::platform::Modifiers modifiers, float x, float y);
    // A click on the console's rows selects one (Shift extends the selection); elsewhere it drops them.
    bool click_on_rows(kemu::platform::Modifiers modifiers, float x, float y);
    // A right click on a console row with no modal window open and no container window over it: its speaker's
    // and its text's menu.
    bool right_click_on_rows(kemu::platform::Modifiers modifiers, float x, float y);
    // A left press within 3 px of the console's top edge grips it; a drag moves the edge, the console 90 px
    // high at least and 260 px less than the window at most, and the release saves its height.
    bool press_on_console_edge(kemu::platform::Modifiers modifiers, float x, float y);
    bool drag_console_edge(float x, float y, float dy);
    bool release_console_edge(LeftRelease& release);
    // A left press on the scrollbar the active tab last showed (the last 9 px of its width) holds its thumb and
    // scrolls the rows to it, with no modal window open; a drag scrolls them along with the pointer.
    bool press_on_scrollbar(kemu::platform::Modifiers modifiers, float x, float y);
    bool drag_scrollbar_thumb(float x, float y, float dy);
    // A left press on the rows is where a character selection would start, unless a container window stands
    // over them (its cells are where a drag starts); a drag extends it, a release ends it and lets go of the
    // scrollbar's thumb.
    bool press_on_rows(kemu::platform::Modifiers modifiers, float x, float y);
    bool drag_selects_rows(float x, float y, float dy);
    bool release_rows(LeftRelease& release);
    // The scrollbar as the HUD pass just painted the console root: its track, its tab and the lines it stands
    // for, or not shown (no rows, or the console not in the tree).
    void note_scrollbar(const kemu::ui::tree::Ui& tree);

    // ---- The channel picker's and the Ignore List's window roots, messages and keys (chat_windows.cpp)
    void sync_channels_root(bool inert);
    void sync_ignore_list_root();
    // Both of them, once a frame and before the UI sees an input event.
    void sync_chat_windows(bool inert = false);
    // The picker's messages while it is open; the Ignore List's.
    void apply_channel_picker_msg(const ChannelPickerMsg& msg);
    void apply_ignore_list_msg(const IgnoreListMsg& msg);
    // The picker's Enter and Escape, and the Ignore List's name fields, while they are open.
    input_model::TakerResult chat_window_keys(const kemu::platform::InputEvent& event);
    // The Ignore List among the keys of open windows: its focused name field types, Enter adds, Escape
    // closes; every other key, typed character and the wheel stay with it.
    input_model::TakerResult ignore_list_keys(const kemu::platform::InputEvent& event);
    // The channel picker among the keys of open windows: Enter joins, Escape closes; typing reaches its name
    // field when the field itself does not hold the keyboard; every key and typed character stays with it.
    input_model::TakerResult channel_picker_keys(const kemu::platform::InputEvent& event);

    // The console's tabs and histories, and the lines the frame pass laid out from the active one.
    chat_model::tabs::ChatPanel panel;
    chat_model::console::ChatLines lines;
    // The console's options (its chat mode), the input line, the say mode and the overlay cascade.
    Console console;
    State state;
    chat_model::console::ConsoleSelection selection;
    // What the open console root was built from.
    std::optional<chat_model::console::ChatKey> root_key;
    // The Ignore List window's working copy, while it is open.
    std::optional<chat_model::comm_window::CommunicationWindow> ignore_window;
    // Where "Save messages" writes; the configuration directory when none is set.
    std::optional<std::filesystem::path> save_dir;
    chat_model::picker::ChannelPicker channel_picker;
    // The console's top edge is being dragged (its height is saved when the drag ends).
    bool grip_drag = false;
    // The scrollbar's thumb is held: the rows follow the pointer up and down the track.
    bool thumb_drag = false;
    // Among the gestures every mouse gesture's end ends (app/features.cpp): the drag of the console's top
    // edge (its height is saved), the scrollbar's thumb and the selection's press over its rows
    // (console_selection.cpp).
    void end_console_drags();
    // What the console left of the world update being merged for the game view: the tracked drops its loot
    // lines named, and the instant the update's messages show from.
    struct MergeNotes {
        std::vector<std::string> tracked_drops;
        kemu::base::SteadyTime at{};
    };
    MergeNotes merge_notes;
};

}  // namespace vandel::app::chat
