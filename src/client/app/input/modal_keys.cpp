// The keys of open modal windows and dialogs, tried after the UI's window bands. The windows are tried in a
// fixed order and the first concerned one decides, so the order is also the priority between windows open
// together: it decides what Escape closes first. What is typed and the other keys reach only the window the
// player sees on top: a window another stands over is passed by. What no window takes goes on to the next
// taker. The order is declared once, beside the features' list (app/features.cpp); each step belongs to the
// feature whose window it serves.

#include <variant>

#include "client/app/client_app.hpp"

namespace vandel {

namespace app {

bool KeySteps::passes_by(const Event& event, std::span<const std::string_view> roots) const {
    namespace in = kemu::platform::input;
    const auto* key = std::get_if<in::Key>(&event);
    // Escape keeps the order: it closes the window the order names first, on top or not.
    const bool typing = std::holds_alternative<in::Text>(event) || (key && key->code != kemu::platform::Key::Escape);
    if (!typing || !m_app.window_covered(roots)) return false;
    m_passed_by = true;
    return true;
}

KeySteps::Result KeySteps::run(const Event& event) const {
    m_passed_by = false;
    const Result answer = m_steps.run(event);
    // A window passed by still keeps from the world, while a modal window is open, what it would have kept
    // alone: no hotkey fires and no chat line opens behind it.
    if (answer == Result::NotTaken && m_passed_by && m_app.modal_open()) return Result::Taken;
    return answer;
}

}  // namespace app

input_model::TakerResult ClientApp::modal_keys(const kemu::platform::InputEvent& event) {
    // Releases reach the key mapper whoever takes them (the routing forwards them), so walking keys held
    // before a window opened are let go.
    return modal_key_steps.run(event);
}

}  // namespace vandel
