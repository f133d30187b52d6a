// The item selector's part in the core's loops.

#include "client/app/item_selector/item_selector_feature.hpp"

#include "client/app/client_app.hpp"

namespace vandel::app {

namespace {

// Adapts the client's item selector to the feature interface. It keeps no state of its own:
// whether `client.item_selector` holds a value decides both queries, and leaving the game resets
// it. The client is held by reference and must outlive this object.
class ItemSelectorFeature final : public Feature {
public:
    explicit ItemSelectorFeature(ClientApp& client) : client(client) {}

    void sync_roots(const SyncPass& pass) override { client.sync_item_select_root(pass.keyboard); }
    bool covers_world(float, float) override { return client.item_selector.has_value(); }
    bool modal_open(std::uint8_t) const override { return client.item_selector.has_value(); }
    void leave_game() override { client.item_selector.reset(); }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_item_selector_feature(ClientApp& app) {
    return std::make_unique<ItemSelectorFeature>(app);
}

}  // namespace vandel::app
