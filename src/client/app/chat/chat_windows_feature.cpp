// The chat's windows' part in the core's loops: the channel picker and the ignore list are modal; leaving the
// game closes the picker.

#include "client/app/chat/chat_windows_feature.hpp"

#include "client/app/client_app.hpp"

namespace vandel::app {

namespace {

class ChatWindowsFeature final : public Feature {
public:
    explicit ChatWindowsFeature(ClientApp& client) : client(client) {}

    void sync_roots(const SyncPass& pass) override { client.sync_chat_windows(pass.keyboard); }
    bool modal_open(std::uint8_t) const override {
        return client.channel_picker.open || client.ignore_window.has_value();
    }
    void leave_game() override { client.channel_picker = {}; }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_chat_windows_feature(ClientApp& app) { return std::make_unique<ChatWindowsFeature>(app); }

}  // namespace vandel::app
