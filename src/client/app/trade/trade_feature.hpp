#pragma once
// The player trade as a feature of the application: the window's memo and scroll offsets (`TradeUi`), the
// window "trade" kept in step with the game state's trade sides, its messages sent as trade commands, Escape
// refusing it, and the trade ending with the connection it ran on.
// The core reaches it through the feature host, which hands it the window's messages; ClientApp's trade entry
// forwards here. UI thread only.

#include "client/app/feature.hpp"
#include "client/app/trade/trade.hpp"

namespace vandel::app::trade {

class TradeFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The window's messages (app/trade/trade_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    void sync_roots(const SyncPass& pass) override;
    // Its window stands over the map: no world tooltip shows through it.
    bool covers_world(float x, float y) override;
    // Either side of a trade is in the game state.
    bool window_open() const override;
    // The trade the other player offered (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;
    // A trade ends with the connection: its window closes and Local Chat says why; the game state's copy of it
    // shows no more, and the next connection's first world update brings the trade as that server knows it.
    void connection_lost() override;
    void merge_world(const kemu::game::GameState& next, MergeStage stage) override;
    void leave_game() override;

    // Each frame, and before every input event (`inert`: the window lets keys pass).
    void sync_trade_root(bool inert);
    // Its window is on screen: the trade's Escape acts only then.
    bool on_screen() const;
    // Offline the trade stays as it was and the player is told that nothing went out; an Accept counts as
    // given only once it was sent.
    void apply(const TradeMsg& msg);
    // Escape refuses the trade on screen as the window's Reject does (offline the player is told nothing went
    // out); the key is taken either way.
    input_model::TakerResult escape_keys(const kemu::platform::InputEvent& event);

    TradeUi state;

private:
    // The game state as far as the trade goes: none once the trade ended with its connection.
    const kemu::game::GameState* trade_game() const;
};

}  // namespace vandel::app::trade
