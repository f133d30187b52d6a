// The least behaviour of the operations that later subsystems own (the cyclopedia results, the information
// dialog and the rule-violation report). Each keeps what it is handed where its owner
// will find it, and claims nothing it does not do.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"

namespace vandel {

void ClientApp::merge_cyclopedia_results(const kemu::game::GameState&) {}


void ClientApp::show_information(const std::string& text) {
    information_text = text;
    if (!app_dialog) app_dialog = 3;
}

// The report composer: only its open flag and text until the report windows come.
void ClientApp::open_rule_violation_report() { rule_violation_report = {true, ""}; }

void ClientApp::refuse_second_rule_violation() {
    chat.set_active({3, 0});
    const bool finished = chat.rvr_report && chat.rvr_report->closed;
    chat_refusal(finished ? "Close the finished report tab before filing a new one."
                          : "You already have a pending rule violation report. Close it before starting a new one.");
}

}  // namespace vandel
