// The keys of open modal windows and dialogs, tried after the UI's window bands. The windows are tried in a
// fixed order and the first concerned one decides, so the order is also the priority between windows open
// together: it decides what Escape closes first. What no window takes goes on to the next taker. The order is
// declared once, beside the features' list (app/features.cpp); each step belongs to the feature whose window
// it serves.

#include "client/app/client_app.hpp"

namespace vandel {

input_model::TakerResult ClientApp::modal_keys(const kemu::platform::InputEvent& event) {
    // Releases reach the key mapper whoever takes them (the routing forwards them), so walking keys held
    // before a window opened are let go.
    return modal_key_steps.run(event);
}

}  // namespace vandel
