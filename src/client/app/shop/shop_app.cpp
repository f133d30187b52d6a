// The merchant shop in the application: the window "shop" kept in step with the shop and its client state,
// the window's messages, which the host hands here, and the commands they send. UI thread only.

#include <spdlog/spdlog.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/keyed_root.hpp"
#include "client/app/shop/shop_feature.hpp"
#include "client/app/shop/shop_header.hpp"
#include "client/app/shop/shop_window.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::shop {

namespace {

// The shop's commands go out while connected; offline the player is told and the shop stays as it was.
Send sender(Core& core) {
    return [&core](net::NetCommand command) {
        if (core.send_game_command(std::move(command))) return true;
        core.status_message(app::not_sent_text);
        return false;
    };
}

}  // namespace

void ShopFeature::routes(MessageRoutes& routes) { routes.add(*this, &ShopFeature::apply); }

void ShopFeature::sync_roots(const SyncPass& pass) { sync_shop_root(pass.keyboard); }

bool ShopFeature::covers_world(float x, float y) { return core.ui_rect_holds(root_name, x, y); }

bool ShopFeature::covers_docked_panels(float x, float y) const {
    return present() && core.ui_rect_holds(root_name, x, y);
}

bool ShopFeature::window_open() const { return present(); }

std::optional<input_model::FocusedField> ShopFeature::focused_field() {
    if (!on_screen() || state.search_focused || core.feature<chat::ChatFeature>().state.input.open ||
        core.modal_open() || core.feature<hotkeys::HotkeysFeature>().windows.select_pick) {
        return std::nullopt;
    }
    return amount_field();
}

input_model::FocusedField ShopFeature::amount_field() {
    input_model::FocusedField field;
    field.root = root_name;
    field.text = std::to_string(state.shown_amount(world()));
    auto& edit = state.amount_caret.on(field.text, 0);
    edit.max_chars = 3;
    // No caret shows: unless something is selected, what is typed goes at the end.
    if (!edit.selection(field.text)) {
        edit.anchor.reset();
        edit.caret = kemu::ui::widgets::field::cursor::kEnd;
    }
    field.caret = &state.amount_caret;
    field.accepts = &input_model::is_decimal_digit;
    field.store = [this](std::string digits) { state.set_amount_text(world(), digits); };
    return field;
}

World ShopFeature::world() const { return {core.game.get(), core.things.get()}; }

bool ShopFeature::present() const { return ShopUi::present(world()); }

bool ShopFeature::on_screen() const { return present() && state.memo.has_value(); }

void ShopFeature::sync_shop_root(bool inert) {
    const auto key = state.sync(world(), core.screen == Screen::InGame, core.clock.now(), sender(core));
    const app::shop::FaceFn face = [](kemu::ui::AppRef app) -> const app::shop::ShopFace& {
        return app.get<ShopFeature>().state.face;
    };
    const bool built = app::sync_keyed_root(core, root_name, key, state.memo,
                                                [&](Core& app, const app::shop::ShopKey& k) {
        return app::shop::shop_root(k, face, app::shop::shop_header(app.ui.tree->metrics));
    });
    if (!key) state.memo.reset();
    if (built) {
        // Where the window's parts lie, for whoever drives the window from outside.
        core.with_ui([&](kemu::ui::tree::Ui& tree) {
            const auto at = [&](std::string_view part) { return app::part_rect_text(tree, root_name, part); };
            spdlog::info("shop: shown sell={} actionable={} tabs={} list={} action={} backpack={} sell_all={} "
                         "sell_all_delay={} amount={}",
                         key->sell, key->actionable, at("tabs"), at("list"), at("action"), at("backpack"), at("sell_all"),
                         at("sell_all_delay"), at("amount"));
        });
    }
    if (state.memo) core.with_ui([&](kemu::ui::tree::Ui& tree) { tree.set_inert(root_name, inert); });
}

void ShopFeature::apply(const app::shop::ShopMsg& msg) {
    auto done = state.apply(world(), msg, core.clock.now(), sender(core));
    if (done.status) core.status_message(*done.status);
    if (done.close) shop_close();
}

void ShopFeature::shop_close() {
    // Offline the shop stays: the server was not told that it closed.
    if (!state.close(sender(core))) return;
    if (core.game && (core.game->trade->shop || core.game->trade->shop_goods)) {
        core.change_ui_game([](kemu::game::GameState& game) {
            game.trade.edit().shop.reset();
            game.trade.edit().shop_goods.reset();
        });
    }
}

void ShopFeature::shop_send_trade() { state.send_trade(world(), sender(core)); }

}  // namespace vandel::app::shop
