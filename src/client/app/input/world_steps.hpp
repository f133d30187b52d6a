#pragma once
// The core's own steps among the input routing's declared lists (app/features.cpp). Among the game world's
// takers after the window roots (declare_world_takers): the mouse buttons' bookkeeping, the UI's window bands
// and their answer, the keys of open windows, and the UI's base band for keys and for the pointer, with the
// left press that owns the moves and the release after it. Among the mouse gestures' ends
// (declare_drag_ends): what the core carries itself. Every feature's step stands between them in those lists.
// UI thread only.

#include "client/input_model/routing.hpp"
#include "platform/keys.hpp"

namespace kemu::ui::input {
struct BandRange;
}
namespace vandel {
class ClientApp;
}
namespace vandel::app {
struct LeftRelease;
}

namespace vandel::app::input {

using input_model::GameEvent;
using input_model::TakerResult;

// The UI host as a taker of the events of these bands: ui_input's answer as a taker's.
TakerResult offer_to_ui(ClientApp& app, const kemu::platform::InputEvent& event, kemu::ui::input::BandRange bands);

// A button other than the left one notes whether it is held (focus loss lets go of it); a left press starts a
// gesture of its own: an item an earlier one carried, whose release a window took, is carried no more. Never
// takes the event.
TakerResult mouse_buttons(ClientApp& app, GameEvent& game);
// The UI's window bands (every window, dialog and menu, the modal band and the overlay with them) are offered
// the event, unless it passes them; their answer waits for the takers that act on it. Never takes the event.
TakerResult window_bands(ClientApp& app, GameEvent& game);
// What the window bands took ends the routing; a left release they took ends the base band's press.
TakerResult window_answer(ClientApp& app, GameEvent& game);
// The keys of open modal windows and dialogs, with the Ctrl shortcuts (ClientApp::modal_keys).
TakerResult open_window_keys(ClientApp& app, GameEvent& game);
// Keys and typed text for the base band (the docked panels); a field of the top window that shows its caret
// keeps the rest of the keys from the world.
TakerResult base_band_keys(ClientApp& app, GameEvent& game);
// Whether a pointer event may reach the docked panels: not behind a fill the modal band queued this frame, a
// modal window or dialog, nor under what a feature stands over them with (Feature::covers_docked_panels).
// Never takes the event.
TakerResult docked_panels_cover(ClientApp& app, GameEvent& game);
// A pointer event the docked panels may have goes to the base band; the left press it took owns the moves
// and the release that follow, and a left release of no press of its own passes it by.
TakerResult base_band_pointer(ClientApp& app, GameEvent& game);

// The core's own steps among the mouse gestures' ends (declare_drag_ends): the item carried, the spell carried
// from the cyclopedia with its drag, a crosshair's press; last the dock as it stands is kept and the cursor
// follows.
void end_item_drag(ClientApp& app);
void end_spell_drag(ClientApp& app);
void end_crosshair_press(ClientApp& app);
void keep_dock_and_cursor(ClientApp& app);

// The core's own steps in the mouse routes (declare_click_route and the routes after it): every gesture ends
// with a left click; behind a modal window or dialog no click, right click, pair of buttons or left press acts
// on what the client draws itself; a Shift-click that looked at nothing does nothing else.
bool click_ends_gestures(ClientApp& app, kemu::platform::Modifiers modifiers, float x, float y);
bool behind_a_modal(ClientApp& app, kemu::platform::Modifiers modifiers, float x, float y);
bool behind_a_modal(ClientApp& app, float x, float y);
bool shift_on_nothing(ClientApp& app, kemu::platform::Modifiers modifiers, float x, float y);
// A left press that nothing else took is where a drag would carry an item from, the one under the point (Ctrl
// held or not); a drag moves the pointer the gestures follow and lifts that item once it moves; the release
// after it takes the item from the drag, which ends the drag whatever takes the release, and ends there when
// nothing was carried.
bool press_starts_item_drag(ClientApp& app, kemu::platform::Modifiers modifiers, float x, float y);
bool drag_moves_pointer(ClientApp& app, float x, float y, float dy);
bool drag_lifts_item(ClientApp& app, float x, float y, float dy);
bool release_takes_carried_item(ClientApp& app, LeftRelease& release);

}  // namespace vandel::app::input
