// The store's part in the core's loops: while open, its workers' answers are taken and its window painted
// with its own painter in the band; it stands over the map; leaving the game closes it, and the login form
// makes it forget the account.

#include "client/app/store/store_feature.hpp"

#include "client/app/client_app.hpp"
#include "client/app/store/store_ui.hpp"
#include "ui/tree.hpp"

namespace vandel::app {

namespace {

class StoreFeature final : public Feature {
public:
    explicit StoreFeature(ClientApp& client) : client(client) {}

    void band_step(kemu::base::SteadyTime now) override {
        if (!client.store_window.open) return;
        client.poll_store();
        client.sync_store_root();
        client.paint_store_root(now);
    }
    void sync_roots(const SyncPass&) override { client.sync_store_root(); }
    bool covers_world(float x, float y) override {
        if (!client.store_window.open) return false;
        bool over = false;
        client.with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            if (const auto r = tree.rect(store::root_name); r && containers::contains(*r, x, y)) over = true;
        });
        return over;
    }
    bool window_open() const override { return client.store_window.open; }
    void leave_game() override { client.store_window.close(); }
    void logged_out() override { client.store_window.forget_account(); }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_store_feature(ClientApp& app) { return std::make_unique<StoreFeature>(app); }

}  // namespace vandel::app
