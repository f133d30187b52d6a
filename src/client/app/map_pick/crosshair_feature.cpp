// The crosshair's part in the core's loops: its own hint stands where the world tooltip would.

#include "client/app/map_pick/crosshair_feature.hpp"

#include "client/app/client_app.hpp"

namespace vandel::app {

namespace {

class CrosshairFeature final : public Feature {
public:
    explicit CrosshairFeature(ClientApp& client) : client(client) {}

    void sync_roots(const SyncPass&) override { client.sync_crosshair_root(); }
    bool covers_world(float, float) override { return client.pending_crosshair.kind != map_pick::crosshair_none; }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_crosshair_feature(ClientApp& app) { return std::make_unique<CrosshairFeature>(app); }

}  // namespace vandel::app
