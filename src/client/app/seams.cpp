// The least behaviour of the operations that later subsystems own (the cyclopedia results, text windows,
// the quest tracker, the outfit dialog and the information dialog). Each keeps what
// it is handed where its owner will find it, and claims nothing it does not do.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"

namespace vandel {

void ClientApp::merge_cyclopedia_results(const kemu::game::GameState&) {}

void ClientApp::open_text_window(app::seams::TextWindowRequest request) { text_windows.push_back(std::move(request)); }

void ClientApp::apply_quest_line(const kemu::game::QuestLine& line) {
    spdlog::debug("world: quest line quest={} missions={}", line.quest_id, line.missions.size());
}

void ClientApp::show_outfit_window(const kemu::game::OutfitWindow& window) { outfit_window = window; }

void ClientApp::show_information(const std::string& text) {
    information_text = text;
    if (!app_dialog) app_dialog = 3;
}

}  // namespace vandel
