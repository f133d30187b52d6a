// The trade's part in the core's loops: its window stands over the map, so no world tooltip shows through it.

#include "client/app/trade/trade_feature.hpp"

#include "client/app/client_app.hpp"
#include "game/game_state.hpp"
#include "ui/tree.hpp"

namespace vandel::app {

namespace {

class TradeFeature final : public Feature {
public:
    explicit TradeFeature(ClientApp& client) : client(client) {}

    void sync_roots(const SyncPass& pass) override { client.sync_trade_root(pass.keyboard); }
    bool covers_world(float x, float y) override {
        bool over = false;
        client.with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            if (const auto r = tree.rect("trade"); r && containers::contains(*r, x, y)) over = true;
        });
        return over;
    }
    bool window_open() const override {
        return client.game && (client.game->trade->own_trade || client.game->trade->counter_trade);
    }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_trade_feature(ClientApp& app) { return std::make_unique<TradeFeature>(app); }

}  // namespace vandel::app
