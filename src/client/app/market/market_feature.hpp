#pragma once
// The market as a feature of the application: the player's choices in the market window (`Market`), the
// window kept in step and painted in the band, its messages and keys, and its part in the core's loops. The
// market itself is the server's, in the copy of the game state; leaving drops it from there at once. The core
// reaches it through the feature host; ClientApp's market entries forward here. UI thread only.

#include "base/clock.hpp"
#include "client/app/feature.hpp"
#include "client/app/market/market.hpp"

namespace vandel::app::market {

class MarketFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The window's messages (app/market/market_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    // Each frame of an open market: its first frame starts the window from the defaults, then the window is
    // kept in step and painted with the item painter.
    void band_step(kemu::base::SteadyTime now) override;
    // A market message or a failure text in the update answers the requests that wait.
    void merge_world(const kemu::game::GameState& next, MergeStage stage) override;
    void sync_roots(const SyncPass& pass) override;
    // Its focused field, while its window is up: typing and the field's editing keys reach it before any
    // window root.
    std::optional<input_model::FocusedField> focused_field() override;
    bool covers_world(float x, float y) override;
    bool modal_open(std::optional<ToggleId> except_toggle) const override;
    bool window_open() const override;
    // The server's market on each view and detail tab (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // A message of the market window; nothing while no market is open.
    void apply(const MarketMsg& msg);
    // The leave command while connected; the market goes from the copy of the game state at once.
    void leave();
    // The server opened a market and it is in the copy of the game state.
    bool open() const;
    // The top menu's Market entry: leaves the market, only while there is one to leave.
    void leave_from_menu();
    // Typing into the market's fields, Backspace, Escape; while its window is up, keys and the wheel stay
    // with it.
    input_model::TakerResult market_keys(const kemu::platform::InputEvent& event);
    // Opens, rebuilds or closes the window to match the market; keeps the item browser's list. `inert`: the
    // window lets this event pass (keys and typed text) (market_root.cpp).
    void sync_market_root(bool inert);

    Market state;
};

}  // namespace vandel::app::market
