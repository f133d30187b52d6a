// The context menu's part in the core's loops. A menu opened on something of the world closes when the player
// leaves it.

#include "client/app/context_menu/context_menu_feature.hpp"

#include "client/app/client_app.hpp"

namespace vandel::app {

namespace {

class ContextMenuFeature final : public Feature {
public:
    explicit ContextMenuFeature(ClientApp& client) : client(client) {}

    void sync_roots(const SyncPass&) override { client.sync_context_menu_root(); }
    bool covers_world(float, float) override { return client.context_menu.has_value(); }
    bool window_open() const override { return client.context_menu.has_value(); }
    void leave_game() override { client.close_context_menu(); }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_context_menu_feature(ClientApp& app) { return std::make_unique<ContextMenuFeature>(app); }

}  // namespace vandel::app
