// The least behaviour of the operations that later subsystems own (the cyclopedia results, the information
// dialog, the hotkey windows and the rule-violation report). Each keeps what it is handed where its owner
// will find it, and claims nothing it does not do.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"

namespace vandel {

void ClientApp::merge_cyclopedia_results(const kemu::game::GameState&) {}


void ClientApp::show_information(const std::string& text) {
    information_text = text;
    if (!app_dialog) app_dialog = 3;
}

// The hotkey windows: the window asked for is remembered; their roots and key captures come with them.
void ClientApp::open_hotkey_assign(std::size_t line) {
    if (line >= hotkey_state.hotkeys.lines.size()) return;
    hotkey_windows.assign_open = true;
    hotkey_windows.assign_line = line;
    hotkey_windows.assign_cell.reset();
}

void ClientApp::open_action_text_assign_on(std::size_t bar, std::size_t slot) {
    hotkey_windows.assign_open = true;
    hotkey_windows.assign_line.reset();
    hotkey_windows.assign_cell = std::pair{bar, slot};
}

void ClientApp::open_cell_key_capture(std::size_t bar, std::size_t slot) {
    hotkey_windows.cell_key_capture = std::pair{bar, slot};
}

void ClientApp::open_parameter_assign_on(std::size_t bar, std::size_t slot, std::string parameter) {
    open_action_text_assign_on(bar, slot);
    hotkey_windows.assign_parameter = std::move(parameter);
}

// The report composer: only its open flag and text until the report windows come.
void ClientApp::open_rule_violation_report() { rule_violation_report = {true, ""}; }

void ClientApp::refuse_second_rule_violation() {
    chat.set_active({3, 0});
    const bool finished = chat.rvr_report && chat.rvr_report->closed;
    chat_refusal(finished ? "Close the finished report tab before filing a new one."
                          : "You already have a pending rule violation report. Close it before starting a new one.");
}

// There is no object selection yet.
bool ClientApp::object_selection_active() const { return false; }

}  // namespace vandel
