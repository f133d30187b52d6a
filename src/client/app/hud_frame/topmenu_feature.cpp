// The top menu's part in the core's loops: its overflow menu counts as an open window.

#include "client/app/hud_frame/topmenu_feature.hpp"

#include "client/app/client_app.hpp"

namespace vandel::app {

namespace {

class TopmenuFeature final : public Feature {
public:
    explicit TopmenuFeature(ClientApp& client) : client(client) {}

    bool window_open() const override { return client.more_menu_open; }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_topmenu_feature(ClientApp& app) { return std::make_unique<TopmenuFeature>(app); }

}  // namespace vandel::app
