// The Options window's part in the core's loops. Leaving the game closes it; its tab stays.

#include "client/app/options/options_feature.hpp"

#include "client/app/client_app.hpp"

namespace vandel::app {

namespace {

class OptionsFeature final : public Feature {
public:
    explicit OptionsFeature(ClientApp& client) : client(client) {}

    void sync_roots(const SyncPass& pass) override { client.sync_options_root(pass.keyboard); }
    bool covers_world(float, float) override { return client.options.open; }
    bool modal_open(std::uint8_t) const override { return client.options.open; }
    void leave_game() override { client.options.open = false; }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_options_feature(ClientApp& app) { return std::make_unique<OptionsFeature>(app); }

}  // namespace vandel::app
