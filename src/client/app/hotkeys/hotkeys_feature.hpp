#pragma once
// The hotkeys and action bars as a feature of the application: the hotkey-manager lines and the nine bars of the
// character in play with their files (`State`), what a bound key or a clicked cell does, the bars' root on screen,
// and the small windows the player edits keys and lines in (`HotkeyWindows`). Their key captures come before any
// window; the assign window and a cell's key capture are modal. ClientApp's hotkey entries forward here
// (hotkeys_entries.hpp). UI thread only.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "client/actionbar/action_bar.hpp"
#include "client/app/feature.hpp"
#include "client/app/hotkeys/action_bar_msg.hpp"
#include "client/app/hotkeys/assign_msg.hpp"
#include "client/app/hotkeys/bar_geom.hpp"
#include "client/app/hotkeys/hotkey_windows.hpp"
#include "client/app/hotkeys/hotkeys.hpp"
#include "client/app/options/hotkeys_page_state.hpp"
#include "client/hotkey_model/hotkey.hpp"
#include "platform/keys.hpp"

namespace vandel::app::hotkeys {

class HotkeysFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The assignment windows' messages (assign_msg.hpp) and the action bars' (app/hotkeys/action_bar_msg.hpp)
    // come here.
    void routes(MessageRoutes& routes) override;
    // The cell-key capture, then the add-hotkey capture.
    input_model::TakerResult take_keys(const kemu::platform::InputEvent& event) override;
    bool covers_world(float x, float y) override;
    // While a select-object pick waits, the docked panels take no pointer.
    bool covers_docked_panels(float x, float y) const override;
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    bool window_open() const override;
    // The hotkey windows and the Options page's captures go; the page itself stays as it was.
    void leave_game() override;

    // ---- A character entering the world (entering.cpp): each a step app/features.cpp declares, in that order
    // The hotkey-manager lines, from the file (or its copy of an older installation).
    void load_hotkeys();
    // Bar 0, from its file; an unreadable one leaves an empty bar that is never saved over.
    void load_bar0();
    // Bars 1 to 8, when bar 0 could be read.
    void load_other_bars();
    // Bar 0's one-time migrations (manager F-keys into cells, the default cell keys), when it could be read.
    void migrate_bar0();
    // The hotkey-manager lines left over move into free cells of shown bars, when bar 0 could be read.
    void move_hotkey_lines_to_cells();
    // Bar 0's cells start without cooldowns.
    void clear_bar0_cooldowns();

    // ---- Hotkeys and action bars (hotkeys.cpp)
    // Loads bars 1 to 8 of the character in play once per identity.
    void ensure_action_bars();
    // Replaces a bar and saves it; true when it reached its file. A bar whose saved form could not be read
    // this run keeps the edit in memory and says so once in the status line.
    bool set_action_bar_cfg(std::size_t bar, actionbar::ActionBarConfig cfg);
    // True, with the locked notice in the status line, while the bars may not be edited.
    bool bars_locked_notice();
    // The first cell of a shown bar with neither a binding nor a key.
    std::optional<CellRef> free_bar_cell();
    // Whether bar n (0-8) shows, by the three side counts of the settings.
    bool bar_shown(std::size_t bar) const;
    // Whether a bar's edits can reach its file this session.
    bool bar_saveable(std::size_t bar) const;
    // Takes the key from the cell a TakeFromCell names, unless the bars are locked (the notice shows);
    // true when the key was taken.
    bool release_owner(const ComboCheck& check);
    // One edit of one cell, unless the bars are locked (the notice shows): made on a copy of the bar, which
    // is then stored. A cell index past the bar changes nothing but still stores the bar.
    void edit_bar(std::size_t bar, std::size_t cell, const BarEdit& edit);
    // Whether a combination may be given to a hotkey line or a cell: Backspace and the reserved keys are
    // refused, as is one a hotkey line (other than `skip_line`) holds; one a cell (other than `skip_cell`)
    // holds asks for a second press, and that press (`pending` equal to it) takes it from the cell.
    ComboCheck check_combo(const hotkey_model::KeyCombo& combo, std::optional<std::size_t> skip_line,
                           std::optional<CellRef> skip_cell, std::optional<hotkey_model::KeyCombo> pending);
    // The key pressed while the hotkeys page rebinds a line: the line takes the combination when it is
    // free (or taken from a cell) and the list is saved; otherwise the page says why and keeps capturing.
    void rebind_hotkey(std::size_t line, kemu::platform::Key key, kemu::platform::Modifiers flags);
    // Ends the page's rebinding and the add-hotkey capture; the cell-key capture stays.
    void drop_hotkey_capture();
    // The cell a drag would land on now, for the bars to highlight.
    void refresh_action_drop();
    // ---- Its steps among the game world's takers (app/features.cpp)
    // An item the mouse routes carry, moved with the left button held or released over a cell of the bars,
    // passes the UI's windows by: the routes drop it on the cell, which would take its moves and release for
    // itself (hotkeys.cpp).
    input_model::TakerResult carried_item_over_cells(input_model::GameEvent& game);
    // A key press in the game world: held keys and the hotkey a first press fires; never takes the event
    // (held_keys.cpp).
    input_model::TakerResult held_key_press(input_model::GameEvent& game);

    // The same after the interface took an event: a release that comes before any frame drops on the cell the
    // pointer is over now. Never ends the steps that follow the interface.
    bool follow_drop_cell(const kemu::platform::InputEvent& event);
    // The cell of the shown bars under a window point (px) that nothing stands over: neither an open container
    // window nor a window of the interface.
    std::optional<CellRef> cell_under(float x, float y);
    // The rows of the "My hotkeys" list: each shown bar's twelve cells, then the hotkey-manager lines.
    std::vector<options::MineLine> my_hotkey_lines();

    // ---- Hotkey and cell firing (firing.cpp, held_keys.cpp)
    // Fires the hotkey line, visible cell or battle key bound to the press; false when nothing binds it.
    bool dispatch_bound_combo(const hotkey_model::KeyCombo& press);
    // The first visible cell (bars 0 to 8) keyed exactly to the press, filled or not.
    std::optional<CellRef> bar_slot_for_combo(kemu::platform::Key key, kemu::platform::Modifiers flags);
    bool bar_combo_fires_action(kemu::platform::Key key, kemu::platform::Modifiers flags);
    // Carries out one cell; indices out of range and empty cells do nothing.
    void fire_bar_slot(std::size_t bar, std::size_t cell);
    void run_hotkey_line(const hotkey_model::Hotkey& line);
    // The text a press would say (a sent say line or text cell, a spell cell's words); null for none.
    const std::string* held_say_text(const hotkey_model::KeyCombo& press);
    // How often a held key that casts a spell may repeat.
    std::optional<std::chrono::milliseconds> held_spell_lock(const hotkey_model::KeyCombo& press);
    std::optional<actionbar::BattleAction> combo_battle_key(const hotkey_model::KeyCombo& press);
    void battle_key(actionbar::BattleAction action);
    void use_item_by_id(std::uint16_t id, std::uint8_t count);
    void use_item_in_mode(std::uint16_t id, std::uint8_t count, hotkey_model::ItemUseMode mode);
    // Queues a say line for `hotkey_delay_ms` from now; the frame loop sends it.
    void say_after_hotkey_delay(std::string text);
    void send_due_says(kemu::base::SteadyTime now);
    // The input routing's hotkey step for a key press in the game world (held_key_press), and a key's release:
    // the held key's repeat ends.
    void hotkey_key_press(const kemu::platform::input::Key& key);
    void key_released(kemu::platform::Key key) override;
    // Each redraw: due say lines go out; a held hotkey fires again at its deadline.
    void tick_hotkeys(kemu::base::SteadyTime now);

    // ---- Action bars on screen (bars_on_screen.cpp)
    // The shown bars' geometry, screen size and lock; none outside the game world or while the top menu
    // hides the bars.
    std::optional<BarsKey> action_bars_key() const;
    // Opens, rebuilds or closes "hud/actionbars" by its key.
    void sync_action_bars_root();
    // The ghost of an action-bar cell the toolkit carries (a cell of the bars, or a hotkey-bar cell by its
    // widget path): its item, or its binding's label.
    std::optional<DragGhost> drag_ghost(const kemu::ui::dnd::Payload& payload) const override;
    // The assign window, the key captures and the bars (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;
    // The frame's hand-over to the UI: the action bars of the character in play, the cell a drag would land
    // on, and the root that follows the shown bars (the UI pass binds and paints it).
    void hand_over_bars(frame::FrameCtx& ctx, kemu::base::SteadyTime now);
    // What cell `cell` of bar `bar` shows now.
    CellFace action_cell_face(std::uint64_t bar, std::uint64_t cell) const;
    // A drop at this point (UI units) may land on a cell: nothing drawn over the bars covers it.
    bool action_cell_open_at(float x, float y) const;
    void apply_action_bar_message(const ActionBarMsg& msg);
    // An item the player carried onto cell `cell` of bar `bar` (its type's id and the count it had): the cell
    // uses it from then on, with the count held in the item's range (a fluid keeps its kind). An item no hotkey
    // may use, or locked bars, change nothing and say why.
    void drop_item_on_cell(std::size_t bar, std::size_t cell, std::uint16_t id, std::uint8_t count);
    // A spell of the built-in table (`row`) carried onto a cell: the cell casts it, unless another window stands
    // open over the game or the bars are locked, which change nothing and say why.
    void drop_spell_on_cell(std::size_t bar, std::size_t cell, std::size_t row);

    // ---- Hotkey windows (hotkey_windows.cpp, capture_keys.cpp, assign_window.cpp): the assign window, the two
    //      key captures and the select-object pick.
    void open_hotkey_assign(std::size_t line);
    void open_action_text_assign_on(std::size_t bar, std::size_t slot);
    void open_cell_key_capture(std::size_t bar, std::size_t slot);
    // Abandons the action-slot key capture when one is open.
    void abandon_action_key_capture();
    // The assign window in its parameter form for a spell cell (the design's open_assign_dialog).
    void open_parameter_assign_on(std::size_t bar, std::size_t slot, std::string parameter);
    bool object_selection_active() const;
    // The cell-key capture and the add-hotkey capture, in that order the first takers of the game world's keys.
    input_model::TakerResult action_key_capture_input(const kemu::platform::InputEvent& event);
    input_model::TakerResult hotkey_add_capture_keys(const kemu::platform::InputEvent& event);
    // The assign window's fields, Enter and Escape.
    input_model::TakerResult hotkey_assign_keys(const kemu::platform::InputEvent& event);
    // OK: the line or cell takes the item, the text or nothing; an item not allowed on hotkeys changes nothing.
    void confirm_hotkey_assign();
    void apply_assign_msg(const AssignMsg& msg);
    // The click that ends a pending select-object pick: the item under the point fills the assign window.
    void resolve_select_object(float x, float y);
    // A pending select-object pick: Escape cancels it, every other key and typed character is swallowed.
    input_model::TakerResult select_pick_keys(const kemu::platform::InputEvent& event);
    // Opens, rebuilds or closes "hotkey_assign", "add_key" and "slot_key" to match the state.
    void sync_hotkey_windows(bool inert);

    // ---- Its steps in the mouse routes (app/features.cpp; select_pick.cpp)
    // The assign window's pick: a left click, or the release after a left drag, takes the item under it; a right
    // click cancels the pick.
    bool click_picks_object(kemu::platform::Modifiers modifiers, float x, float y);
    bool release_picks_object(LeftRelease& release);
    bool right_click_cancels_pick(kemu::platform::Modifiers modifiers, float x, float y);
    // A dragged item released over a cell of the shown bars becomes that cell's item use
    // (bars_on_screen.cpp).
    bool drop_on_cell(LeftRelease& release);

    // Hotkey lines and action bars of the character in play.
    State state;
    HotkeyWindows windows;
};

}  // namespace vandel::app::hotkeys
