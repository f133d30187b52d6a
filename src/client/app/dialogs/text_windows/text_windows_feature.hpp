#pragma once
// The server's text windows as a feature of the application: the queue of books, letters, signs and house
// lists (`TextWindows`, text_windows.hpp) opened from world updates, a window's text sent back, the windows'
// messages, one root per window with the active one on top, and the keys of the active window. The core reaches
// it through the feature host; ClientApp's dialog entries forward here (dialogs_entries.hpp). UI thread only.

#include <cstdint>

#include "client/app/dialogs/text_windows/text_window_msg.hpp"
#include "client/app/dialogs/text_windows/text_windows.hpp"
#include "client/app/feature.hpp"

namespace vandel::app::dialogs::text_windows {

class TextWindowsFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The windows's messages (text_window_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    // Texts to read or write, then lists to edit, once the update's messages stand on screen.
    void merge_world(const kemu::game::GameState& next, MergeStage stage) override;
    // The wheel passes the windows to the modal keys, which scroll the active one.
    void sync_roots(const SyncPass& pass) override;
    // The active window is modal.
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    // The texts belong to the session: the server that sent them is gone with it.
    void leave_game() override;
    // A book, a letter and a house list the server opened (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // A text window the server opened becomes the active one; with every window holding the player's writing
    // it is refused with a notice.
    void open_text_window(TextWindowRequest request);
    // The active window closes unsent; the window displaced last becomes active.
    void close_text_window();
    // Sends a window's text back; false (nothing sent, "not connected" in the status line) while offline.
    bool send_text_window(const TextWindowUi& window);
    void apply(const TextWindowMsg& msg);
    // One root per text window, the active one on top.
    // `inert`: the event (a key, typed text or a wheel turn) goes past the windows to the active window's own
    // keys and scrolling (modal keys).
    void sync_text_roots(bool inert);
    // The active window: an editable one edits, a read-only one closes on Enter or Escape, scrolls with the
    // arrows and the page keys, and lets typed text go on. The wheel scrolls either.
    input_model::TakerResult keys(const kemu::platform::InputEvent& event);

    TextWindows queue;
};

}  // namespace vandel::app::dialogs::text_windows
