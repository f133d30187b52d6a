// The least the modal band needs of the windows that bring painters of their own (the market, the
// cyclopedia with its charms and houses, the store, the outfit window) until their owners build them: none of
// their roots is opened and nothing of theirs is polled.
// The overlay cascade shows the announcements pushed so far while their time runs, without its waiting queue.

#include "client/app/client_app.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel {

void ClientApp::sync_market_root() {}
void ClientApp::poll_cyclopedia(kemu::base::SteadyTime) {}
void ClientApp::sync_cyclopedia_root() {}
void ClientApp::refresh_cyclopedia_hits() {}
void ClientApp::sync_store_root() {}
void ClientApp::sync_outfit_root() {}

std::vector<chat::ScreenMessage> ClientApp::visible_overlays(kemu::base::SteadyTime now) const {
    std::vector<chat::ScreenMessage> out;
    for (const auto& overlay : emerging_overlays) {
        chat::ScreenMessage message{overlay.text, overlay.colour, overlay.start,
                                   chat::status_line_duration_ms(kemu::ui::widgets::field::cursor::char_count(overlay.text))};
        if (!message.showing(now)) continue;
        out.push_back(std::move(message));
        if (out.size() == 3) break;
    }
    return out;
}

}  // namespace vandel
