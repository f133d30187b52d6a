// The merchant's shop's part in the core's loops: its window stands over the map, so no world tooltip shows
// through it.

#include "client/app/shop/shop_feature.hpp"

#include "client/app/client_app.hpp"
#include "ui/tree.hpp"

namespace vandel::app {

namespace {

class ShopFeature final : public Feature {
public:
    explicit ShopFeature(ClientApp& client) : client(client) {}

    void sync_roots(const SyncPass& pass) override { client.sync_shop_root(pass.keyboard); }
    bool covers_world(float x, float y) override {
        bool over = false;
        client.with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            if (const auto r = tree.rect("shop"); r && containers::contains(*r, x, y)) over = true;
        });
        return over;
    }
    bool window_open() const override { return client.shop_present(); }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_shop_feature(ClientApp& app) { return std::make_unique<ShopFeature>(app); }

}  // namespace vandel::app
