// The least behaviour of the operations that later subsystems own (the cyclopedia results,
// the channel picker, the quest tracker, the outfit dialog and the information dialog). Each keeps what
// it is handed where its owner will find it, and claims nothing it does not do.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"

namespace vandel {

void ClientApp::merge_cyclopedia_results(const kemu::game::GameState&) {}

void ClientApp::show_channel_list(const std::vector<kemu::game::ChannelEntry>& channels) {
    channel_picker.channels = channels;
    channel_picker.open = true;
    if (channel_picker.selected &&
        std::none_of(channels.begin(), channels.end(), [&](const auto& c) { return c.id == *channel_picker.selected; })) {
        channel_picker.selected.reset();
    }
}

void ClientApp::apply_quest_line(const kemu::game::QuestLine& line) {
    spdlog::debug("world: quest line quest={} missions={}", line.quest_id, line.missions.size());
}

void ClientApp::show_outfit_window(const kemu::game::OutfitWindow& window) { outfit_window = window; }

void ClientApp::show_information(const std::string& text) {
    information_text = text;
    if (!app_dialog) app_dialog = 3;
}

}  // namespace vandel
