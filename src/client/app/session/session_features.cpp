// The death dialog's and the quit dialog's parts in the core's loops: both are modal and stand over the map,
// and neither outlives the session.

#include "client/app/session/session_features.hpp"

#include "client/app/client_app.hpp"

namespace vandel::app {

namespace {

class DeathFeature final : public Feature {
public:
    explicit DeathFeature(ClientApp& client) : client(client) {}

    bool covers_world(float, float) override { return client.dead; }
    bool modal_open(std::uint8_t) const override { return client.dead; }
    void leave_game() override {
        client.dead = false;
        client.death_notice.reset();
    }

private:
    ClientApp& client;
};

class QuitFeature final : public Feature {
public:
    explicit QuitFeature(ClientApp& client) : client(client) {}

    bool covers_world(float, float) override { return client.quit_dialog.mode.has_value(); }
    bool modal_open(std::uint8_t) const override { return client.quit_dialog.mode.has_value(); }
    void leave_game() override { client.quit_dialog = {}; }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_death_feature(ClientApp& app) { return std::make_unique<DeathFeature>(app); }
std::unique_ptr<Feature> make_quit_feature(ClientApp& app) { return std::make_unique<QuitFeature>(app); }

}  // namespace vandel::app
