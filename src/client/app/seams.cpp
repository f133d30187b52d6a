// The least behaviour of the operations that later subsystems own (the console, the ignore list, the
// overlay cascade, the cyclopedia results, text windows, the channel picker, the quest tracker, the outfit
// dialog and the information dialog). Each keeps what
// it is handed where its owner will find it, and claims nothing it does not do.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"

namespace vandel {

std::vector<std::string> ClientApp::absorb_console(const kemu::game::GameState&) {
    // No console keeps the lines yet, so no item is tracked and no drop is seen.
    return {};
}

bool ClientApp::talk_dropped(std::string_view, std::uint8_t, const std::vector<kemu::game::VipEntry>&) const {
    // An empty ignore list drops nothing.
    return false;
}

void ClientApp::push_emerging(std::string text, kemu::graphics::Color colour, kemu::base::SteadyTime start) {
    emerging_overlays.push_back({std::move(text), colour, start});
}

void ClientApp::merge_cyclopedia_results(const kemu::game::GameState&) {}

void ClientApp::open_text_window(app::seams::TextWindowRequest request) { text_windows.push_back(std::move(request)); }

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

void ClientApp::load_ignore_list(const std::optional<std::string>&) {}

}  // namespace vandel
