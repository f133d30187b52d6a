// The cyclopedia's part in the core's loops: its results merged before the console reads the update (a loot
// line names the tracked drops of an items list that came with it), its lists' deadlines and the house
// controller's upkeep in the band whether or not the window is open, and a fresh start on leaving the game.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include "client/app/client_app.hpp"

namespace vandel::app {

namespace {

// The cyclopedia's window toggle: it asks whether another window stands over it.
constexpr std::uint8_t cyclopedia_toggle = 15;

class CyclopediaFeature final : public Feature {
public:
    explicit CyclopediaFeature(ClientApp& client) : client(client) {}

    void merge_world(const kemu::game::GameState& next, MergeStage stage) override {
        if (stage == MergeStage::BeforeConsole) client.merge_cyclopedia_results(next);
    }
    void band_step(kemu::base::SteadyTime now) override {
        client.house_upkeep(now);
        client.cyclopedia_band(now);
    }
    void sync_roots(const SyncPass& pass) override { client.sync_cyclopedia_root(pass.keyboard); }
    bool covers_world(float, float) override { return client.cyclopedia.ui.open; }
    bool modal_open(std::uint8_t except_toggle) const override {
        return client.cyclopedia.ui.open && except_toggle != cyclopedia_toggle;
    }
    // Closed, on the Items tab, without the charm and house session; its lists stay, so the next requests echo
    // their versions.
    void leave_game() override { client.cyclopedia.leave_game(); }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_cyclopedia_feature(ClientApp& app) { return std::make_unique<CyclopediaFeature>(app); }

}  // namespace vandel::app
