// The outfit window's part in the core's loops. Its root is kept in step by the band at each frame, where its
// painter comes with it, and by the event pass before the interface sees an event.

#include "client/app/outfit/outfit_feature.hpp"

#include "client/app/client_app.hpp"
#include "game/game_state.hpp"

namespace vandel::app {

namespace {

class OutfitFeature final : public Feature {
public:
    explicit OutfitFeature(ClientApp& client) : client(client) {}

    void merge_world(const kemu::game::GameState& next, MergeStage stage) override {
        if (stage != MergeStage::AfterMessages) return;
        for (const auto& window : next.outfit_window) client.show_outfit_window(window);
    }
    void band_step(kemu::base::SteadyTime now) override {
        client.sync_outfit_root();
        if (client.outfit_dialog) client.paint_outfit_root(now);
    }
    void sync_roots(const SyncPass& pass) override {
        if (pass.kind == SyncPass::Kind::Event) client.sync_outfit_root();
    }
    bool covers_world(float, float) override { return client.outfit_dialog.has_value(); }
    bool modal_open(std::uint8_t) const override { return client.outfit_dialog.has_value(); }
    void leave_game() override { client.outfit_dialog.reset(); }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_outfit_feature(ClientApp& app) { return std::make_unique<OutfitFeature>(app); }

}  // namespace vandel::app
