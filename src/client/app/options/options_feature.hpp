#pragma once
// The Options window as a feature of the application: whether it is open, its tab and the key of its root
// (`State`, options.hpp), the hotkeys page with its rows, selection and key captures, the slider whose change is
// saved on the button's release, and what the window's messages and keys do. The window covers the world and
// counts as modal; leaving the game closes it and its tab stays. ClientApp's Options entries forward here
// (options_entries.hpp). UI thread only.

#include <cstdint>
#include <optional>

#include "client/app/feature.hpp"
#include "client/app/options/hotkeys_page_state.hpp"
#include "client/app/options/options.hpp"
#include "client/app/options/options_msg.hpp"
#include "client/input_model/routing.hpp"
#include "platform/keys.hpp"

namespace vandel::app::options {

class OptionsFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The window's messages (options_msg.hpp) and the top menu's options button come here.
    void routes(MessageRoutes& routes) override;
    void sync_roots(const SyncPass& pass) override;
    bool covers_world(float x, float y) override;
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    void leave_game() override;
    // The window on each of its tabs and the defaults question (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // ---- The window (options_app.cpp)
    // The window's root and the hotkeys page's rows kept in step with the state, then the hotkey windows placed
    // against it. `key_event`: the event about to be routed is a key or typed text, which a running key capture
    // of the hotkeys page must keep from the window.
    void sync_options_root(bool key_event);
    void apply_options_msg(const OptionsMsg& msg);
    // The top menu's options button: opens the window, or closes it as its close button does.
    void toggle_options();
    void apply(const ToggleOptions& msg);
    // Closing also closes the assign window and ends the page's line and add-hotkey captures.
    void close_options();
    // After a Big Slot was switched: the items of a side whose Big Slot is off move to the other Big Slot,
    // the first right-hand column (the Map View) or the end of the last column.
    void big_slot_cleanup();

    // ---- The hotkeys page (hotkeys_page.cpp)
    // The rows of the page's shown list, rebuilt from the hotkeys, the bars and the reserved keys.
    void refresh_hotkey_lines();
    void apply_hotkeys_page_msg(const OptionsMsg& msg);

    // ---- The window's keys (options_keys.cpp): the defaults question, the shortcut and line captures, Escape.
    input_model::TakerResult options_keys(const kemu::platform::InputEvent& event);
    void capture_shortcut_key(kemu::platform::Key key, kemu::platform::Modifiers modifiers);

    // Open or not, its tab and the key of its open root; the tab outlives the session.
    State window;
    // The hotkeys page: its selection and the key captures it runs. The hotkey windows' captures share it.
    HotkeyManagerState hotkey_page;
    // A slider of the window is being dragged: the settings are saved when the left button is released.
    std::optional<std::uint8_t> pending_slider_save;
    // Among the gestures every mouse gesture's end ends (app/features.cpp): a slider held lets go, and its
    // value is saved now, as its release would (options_app.cpp).
    void end_slider_drag();
    // After the interface took an event: a left release ends a slider's drag, and the settings are saved now,
    // once. Never ends the steps that follow the interface.
    bool save_after_slider(const kemu::platform::InputEvent& event);
};

}  // namespace vandel::app::options
