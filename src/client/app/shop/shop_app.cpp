// The merchant shop in the application: the window "shop" kept in step with the shop and its client state,
// the window's messages, and the commands they send. UI thread only.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/dialogs/keyed_root.hpp"
#include "client/app/shop/shop_feature.hpp"
#include "client/app/walk/walk.hpp"
#include "client/windows/shop/shop_header.hpp"
#include "game/game_state.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace {

constexpr std::string_view root_name = "shop";

// The shop's commands go out while connected; offline the player is told and the shop stays as it was.
app::shop::Send sender(ClientApp& app) {
    return [&app](net::NetCommand command) {
        if (app.send_game_command(std::move(command))) return true;
        app.status_message(app::walk::not_sent_text);
        return false;
    };
}

}  // namespace

app::shop::World ClientApp::shop_world() const { return {game.get(), things.get()}; }

bool ClientApp::shop_present() const { return app::shop::ShopUi::present(shop_world()); }

bool ClientApp::shop_window_open() const { return shop_present() && shop.memo.has_value(); }

void ClientApp::sync_shop_root(bool inert) {
    const auto key = shop.sync(shop_world(), screen == Screen::InGame, clock.now(), sender(*this));
    const windows::shop::FaceFn face = [](kemu::ui::AppRef app) -> const windows::shop::ShopFace& {
        return app.get<ClientApp>().shop.face;
    };
    const bool built = app::dialogs::sync_keyed_root(*this, root_name, key, shop.memo, [&](ClientApp& app, const windows::shop::ShopKey& k) {
        return windows::shop::shop_root(k, face, windows::shop::shop_header(app.ui.tree->metrics));
    });
    if (!key) shop.memo.reset();
    if (built) {
        // Where the window's parts lie, for whoever drives the window from outside.
        with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            const auto at = [&](std::string_view part) { return app::dialogs::part_rect_text(tree, root_name, part); };
            spdlog::info("shop: shown sell={} actionable={} tabs={} list={} action={} backpack={} sell_all={} "
                         "sell_all_delay={}",
                         key->sell, key->actionable, at("tabs"), at("list"), at("action"), at("backpack"), at("sell_all"),
                         at("sell_all_delay"));
        });
    }
    if (shop.memo) with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { tree.set_inert(root_name, inert); });
}

void ClientApp::apply_shop_msg(const ui_host::ShopMsg& msg) {
    auto done = shop.apply(shop_world(), msg, clock.now(), sender(*this));
    if (done.status) status_message(*done.status);
    if (done.close) shop_close();
}

void ClientApp::shop_close() {
    // Offline the shop stays: the server was not told that it closed.
    if (!shop.close(sender(*this))) return;
    if (game && (game->trade->shop || game->trade->shop_goods)) {
        change_ui_game([](kemu::game::GameState& state) {
            state.trade.edit().shop.reset();
            state.trade.edit().shop_goods.reset();
        });
    }
}

void ClientApp::shop_send_trade() { shop.send_trade(shop_world(), sender(*this)); }

void ClientApp::shop_sell_all(bool paced, kemu::base::SteadyTime now) { shop.sell_all(shop_world(), paced, now, sender(*this)); }

}  // namespace vandel

// The merchant's shop's part in the core's loops: its window stands over the map, so no world tooltip shows
// through it.

namespace vandel::app {

namespace {

class ShopFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void sync_roots(const SyncPass& pass) override { client.sync_shop_root(pass.keyboard); }
    bool covers_world(float x, float y) override { return root_under("shop", x, y); }
    bool window_open() const override { return client.shop_present(); }
};

}  // namespace

std::unique_ptr<Feature> make_shop_feature(ClientApp& app) { return std::make_unique<ShopFeature>(app); }

}  // namespace vandel::app
