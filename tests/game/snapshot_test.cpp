#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/game_state.hpp"

namespace kemu::game {
namespace {

using world::Position;
using world::Tile;

struct FieldCase {
    std::string name;
    std::function<void(GameState&)> set;
    std::function<bool(const GameState&)> is_set;
};

// Every field a snapshot takes out of the state, with a value and a test for "still there".
std::vector<FieldCase> news_fields() {
    return {
        {"ambient_events", [](GameState& s) { s.ambient_events.push_back(ambient::Effect{{1, 2, 7}, 3}); },
         [](const GameState& s) { return !s.ambient_events.empty(); }},
        {"creature_timers", [](GameState& s) { s.creature_timers.push_back({1, 2, true}); },
         [](const GameState& s) { return !s.creature_timers.empty(); }},
        {"walk_cancelled", [](GameState& s) { s.walk_cancelled = 2; },
         [](const GameState& s) { return s.walk_cancelled.has_value(); }},
        {"target_cancelled", [](GameState& s) { s.target_cancelled = true; },
         [](const GameState& s) { return s.target_cancelled; }},
        {"text_messages", [](GameState& s) { s.text_messages.push_back({19, "hello"}); },
         [](const GameState& s) { return !s.text_messages.empty(); }},
        {"cyclopedia_messages", [](GameState& s) { s.cyclopedia_messages.emplace_back(); },
         [](const GameState& s) { return !s.cyclopedia_messages.empty(); }},
        {"talk_lines", [](GameState& s) { s.talk_lines.push_back({"Ann", "hi", std::nullopt, 8, 1}); },
         [](const GameState& s) { return !s.talk_lines.empty(); }},
        {"channel_list", [](GameState& s) { s.channel_list.push_back({4, "Trade"}); },
         [](const GameState& s) { return !s.channel_list.empty(); }},
        {"opened_channels", [](GameState& s) { s.opened_channels.push_back({4, "Trade"}); },
         [](const GameState& s) { return !s.opened_channels.empty(); }},
        {"opened_private_channels", [](GameState& s) { s.opened_private_channels.push_back("Ann"); },
         [](const GameState& s) { return !s.opened_private_channels.empty(); }},
        {"own_private_channel", [](GameState& s) { s.own_private_channel = ChannelEntry{9, "Mine"}; },
         [](const GameState& s) { return s.own_private_channel.has_value(); }},
        {"closed_channels", [](GameState& s) { s.closed_channels.push_back(4); },
         [](const GameState& s) { return !s.closed_channels.empty(); }},
        {"removed_reports", [](GameState& s) { s.removed_reports.push_back("Ann"); },
         [](const GameState& s) { return !s.removed_reports.empty(); }},
        {"cancelled_reports", [](GameState& s) { s.cancelled_reports.push_back("Ann"); },
         [](const GameState& s) { return !s.cancelled_reports.empty(); }},
        {"report_locked", [](GameState& s) { s.report_locked = true; },
         [](const GameState& s) { return s.report_locked; }},
        {"quest_log", [](GameState& s) { s.quest_log = std::vector<QuestEntry>{{1, "Q", false}}; },
         [](const GameState& s) { return s.quest_log.has_value(); }},
        {"quest_line", [](GameState& s) { s.quest_line = QuestLine{1, {}}; },
         [](const GameState& s) { return s.quest_line.has_value(); }},
        {"text_window", [](GameState& s) { s.text_window.emplace_back(); },
         [](const GameState& s) { return !s.text_window.empty(); }},
        {"list_window", [](GameState& s) { s.list_window.emplace_back(); },
         [](const GameState& s) { return !s.list_window.empty(); }},
        {"modal_dialog", [](GameState& s) { s.modal_dialog.emplace_back(); },
         [](const GameState& s) { return !s.modal_dialog.empty(); }},
        {"outfit_window", [](GameState& s) { s.outfit_window.emplace_back(); },
         [](const GameState& s) { return !s.outfit_window.empty(); }},
        {"death", [](GameState& s) { s.death = Death{0, 50}; }, [](const GameState& s) { return s.death.has_value(); }},
        {"notice_text", [](GameState& s) { s.notice_text = "restart soon"; },
         [](const GameState& s) { return s.notice_text.has_value(); }},
        {"fight_modes", [](GameState& s) { s.fight_modes = FightModes{1, 2, 3}; },
         [](const GameState& s) { return s.fight_modes.has_value(); }},
        {"extended_texts", [](GameState& s) { s.extended_texts.push_back({60, "x"}); },
         [](const GameState& s) { return !s.extended_texts.empty(); }},
    };
}

// A sample of state fields: each snapshot shows them and the state keeps them.
std::vector<FieldCase> state_fields() {
    return {
        {"session_end_text", [](GameState& s) { s.session_end_text = "bye"; },
         [](const GameState& s) { return s.session_end_text == "bye"; }},
        {"stats", [](GameState& s) { s.stats = PlayerStats{.hp = 5}; },
         [](const GameState& s) { return s.stats && s.stats->hp == 5; }},
        {"inventory", [](GameState& s) { s.inventory.push_back({1, InventoryItem{100, 1}}); },
         [](const GameState& s) { return s.inventory.size() == 1; }},
        {"parties", [](GameState& s) { s.parties[7].key = 7; },
         [](const GameState& s) { return s.parties.contains(7); }},
        {"creature_squares", [](GameState& s) { s.creature_squares[3] = {base::SteadyTime{}, 4}; },
         [](const GameState& s) { return s.creature_squares.contains(3); }},
        {"rule_violation_reports", [](GameState& s) { s.rule_violation_reports.push_back({"Ann", "help"}); },
         [](const GameState& s) { return s.rule_violation_reports.size() == 1; }},
        {"containers", [](GameState& s) { s.containers.emplace_back().id = 2; },
         [](const GameState& s) { return s.containers.size() == 1; }},
        {"market", [](GameState& s) { s.market.emplace().balance = 9; },
         [](const GameState& s) { return s.market && s.market->balance == 9; }},
        {"world", [](GameState& s) { s.world = world::WorldMap({5, 5, 7}); },
         [](const GameState& s) { return s.world && s.world->centre == Position{5, 5, 7}; }},
    };
}

TEST(Snapshot, NewsReachesExactlyOneSnapshotAndLeavesTheState) {
    for (const FieldCase& field : news_fields()) {
        SCOPED_TRACE(field.name);
        GameState state;
        field.set(state);
        const GameState first = state.take_snapshot();
        EXPECT_TRUE(field.is_set(first));
        EXPECT_FALSE(field.is_set(state));
        EXPECT_FALSE(field.is_set(state.take_snapshot()));
    }
}

TEST(Snapshot, StateFieldsAreShownByEverySnapshotAndKept) {
    for (const FieldCase& field : state_fields()) {
        SCOPED_TRACE(field.name);
        GameState state;
        field.set(state);
        EXPECT_TRUE(field.is_set(state.take_snapshot()));
        EXPECT_TRUE(field.is_set(state));
        EXPECT_TRUE(field.is_set(state.take_snapshot()));
    }
}

TEST(Snapshot, ListsOfNewsArriveWholeAReplacedOptionalOnlyAsItsLatestValue) {
    GameState state;
    state.quest_line = QuestLine{1, {}};
    state.quest_line = QuestLine{2, {}};
    state.outfit_window.emplace_back().outfits = {{1, "first", 0}};
    state.outfit_window.emplace_back().outfits = {{2, "second", 0}};
    state.talk_lines.push_back({"Ann", "one", std::nullopt, 1, 1});
    state.talk_lines.push_back({"Bob", "two", std::nullopt, 1, 1});
    const GameState snap = state.take_snapshot();
    ASSERT_TRUE(snap.quest_line);
    EXPECT_EQ(snap.quest_line->quest_id, 2);
    ASSERT_EQ(snap.outfit_window.size(), 2u) << "every window opened since the last snapshot, in order";
    EXPECT_EQ(snap.outfit_window[1].outfits.at(0).name, "second");
    ASSERT_EQ(snap.talk_lines.size(), 2u) << "lists keep everything in arrival order";
    EXPECT_EQ(snap.talk_lines[1].text, "two");
}

GameState state_with_full_map() {
    GameState state;
    state.world = world::WorldMap({1000, 1000, 7});
    for (std::uint16_t x = 968; x <= 1032; ++x) {
        for (std::uint16_t y = 968; y <= 1032; ++y) {
            for (std::uint8_t z = 0; z <= 7; ++z) state.world->insert_tile({x, y, z}, Tile{world::Item{100, 0}});
        }
    }
    return state;
}

TEST(Snapshot, SharesUnchangedSquaresAndIsUnaffectedByLaterChanges) {
    GameState state = state_with_full_map();
    const Position changed{1000, 1000, 7};
    const Position far{968, 968, 7};
    world::Creature player;
    player.id = 1;

    const GameState snap = state.take_snapshot();
    ASSERT_TRUE(snap.world);
    EXPECT_EQ(snap.world->tile(changed), state.world->tile(changed)) << "the snapshot shares the square";

    state.world->edit_tile(changed, [&](Tile& t) { t.push_back(player); });
    state.world->insert_tile({1001, 1000, 7}, std::nullopt);
    state.world->centre = {1001, 1000, 7};
    state.stats = PlayerStats{.hp = 1};

    EXPECT_EQ(*snap.world->tile(changed), (Tile{world::Item{100, 0}}));
    EXPECT_NE(snap.world->tile({1001, 1000, 7}), nullptr);
    EXPECT_EQ(snap.world->centre, (Position{1000, 1000, 7}));
    EXPECT_FALSE(snap.stats);
    EXPECT_EQ(snap.world->tile(far), state.world->tile(far)) << "unchanged squares stay shared";

    const GameState next = state.take_snapshot();
    EXPECT_EQ(next.world->tile(changed)->size(), 2u);
    EXPECT_EQ(next.world->tile(far), snap.world->tile(far)) << "a square nobody changed is shared by every snapshot";
    EXPECT_EQ(next.world->tile_count(), snap.world->tile_count() - 1);
}

TEST(Snapshot, TwoSnapshotsInARowCarryEqualStateAndNoRepeatedNews) {
    GameState state = state_with_full_map();
    state.talk_lines.push_back({"Ann", "hi", std::nullopt, 1, 1});
    state.stats = PlayerStats{.hp = 7};
    const GameState first = state.take_snapshot();
    const GameState second = state.take_snapshot();
    EXPECT_EQ(first.talk_lines.size(), 1u);
    EXPECT_TRUE(second.talk_lines.empty());
    GameState first_without_news = first;
    first_without_news.talk_lines.clear();
    EXPECT_EQ(second, first_without_news);
}

// The UI thread reads snapshots while the network thread goes on changing its map and taking new ones.
// Run under a thread sanitizer, this shows that shared squares are never written.
TEST(Snapshot, CanBeReadOnAnotherThreadWhileTheStateChanges) {
    GameState state = state_with_full_map();
    std::vector<GameState> snapshots;
    for (int round = 0; round < 4; ++round) snapshots.push_back(state.take_snapshot());

    std::atomic<std::size_t> seen{0};
    std::thread reader([&] {
        for (const GameState& snap : snapshots) {
            snap.world->for_each_tile([&](Position, const Tile& t) { seen += t.size(); });
        }
    });
    for (std::uint16_t x = 968; x <= 1032; ++x) {
        state.world->edit_tile({x, 1000, 7}, [](Tile& t) { t.push_back(world::Item{101, 1}); });
        if (x % 8 == 0) (void)state.take_snapshot();
    }
    reader.join();
    EXPECT_EQ(seen.load(), 4u * 65 * 65 * 8);
}

}  // namespace
}  // namespace kemu::game
