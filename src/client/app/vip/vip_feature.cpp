// The VIP list's part in the core's loops: its add and edit dialogs, a refused addition reopened with the
// server's reason, and the session's list forgotten on leaving the game.

#include "client/app/vip/vip_feature.hpp"

#include "client/app/client_app.hpp"
#include "game/game_state.hpp"

namespace vandel::app {

namespace {

class VipFeature final : public Feature {
public:
    explicit VipFeature(ClientApp& client) : client(client) {}

    void merge_world(const kemu::game::GameState& next, MergeStage stage) override {
        if (stage != MergeStage::AfterMessages) return;
        // A refused addition reopens its window with the server's reason, within 3 s of sending it.
        for (const auto& message : next.text_messages) {
            if (message.type != 23) continue;
            auto pending = std::exchange(client.pending_vip_add, std::nullopt);
            if (!pending) continue;
            if (client.clock.now() - pending->sent > vip::refusal_window) continue;
            if (!vip::is_vip_refusal(message.text)) {
                client.pending_vip_add = std::move(pending);
                continue;
            }
            if (!client.vip_add_dialog) {
                client.vip_add_dialog = vip::VipAddDialog{};
                client.vip_add_dialog->name = pending->name;
                client.vip_add_dialog->error = message.text;
            }
        }
    }
    void sync_roots(const SyncPass&) override {
        client.sync_vip_add_root();
        client.sync_vip_edit_root();
    }
    bool modal_open(std::uint8_t) const override { return client.vip_add_dialog.has_value() || client.vip.edit.has_value(); }
    void leave_game() override {
        client.vip_add_dialog.reset();
        client.pending_vip_add.reset();
        // The online flags and last-seen times belong to the session, and so does an edit under way.
        client.vip = {};
    }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_vip_feature(ClientApp& app) { return std::make_unique<VipFeature>(app); }

}  // namespace vandel::app
