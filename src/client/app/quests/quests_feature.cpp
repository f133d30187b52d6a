// The quests' part in the core's loops: the tracker paced each frame, the log and a quest line taken from the
// world update, their windows modal except to the quest log's own shortcut.

#include "client/app/quests/quests_feature.hpp"

#include "client/app/client_app.hpp"
#include "game/game_state.hpp"

namespace vandel::app {

namespace {

// The quest log's window toggle: its own shortcut still works while the log or a line is open.
constexpr std::uint8_t quest_log_toggle = 12;

class QuestsFeature final : public Feature {
public:
    explicit QuestsFeature(ClientApp& client) : client(client) {}

    void merge_world(const kemu::game::GameState& next, MergeStage stage) override {
        if (stage != MergeStage::AfterMessages) return;
        if (next.quest_log) client.apply_quest_log(*next.quest_log);
        if (next.quest_line) client.apply_quest_line(*next.quest_line);
    }
    void upkeep(kemu::base::SteadyTime now) override { client.pace_quest_tracker(now); }
    void sync_roots(const SyncPass& pass) override { client.sync_quest_roots(pass.keyboard); }
    bool covers_world(float, float) override { return open(); }
    bool modal_open(std::uint8_t except_toggle) const override { return open() && except_toggle != quest_log_toggle; }
    void leave_game() override {
        client.quest_windows.close_both();
        client.quest_windows.line_request.reset();
    }

private:
    bool open() const { return client.quest_windows.log_open || client.quest_windows.line_open; }

    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_quests_feature(ClientApp& app) { return std::make_unique<QuestsFeature>(app); }

}  // namespace vandel::app
