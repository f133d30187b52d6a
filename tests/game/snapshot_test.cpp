/*
 * Checks what GameState::take_snapshot moves out of the state, what it leaves there and what it
 * shares. News fields go into the next snapshot and are gone from the state, while state fields
 * stay and show up in every snapshot. Two tables of setter and test pairs drive those checks. The
 * map's squares and the rarely changing groups are compared by address as well as by value, which
 * tells sharing from copying. The last test reads snapshots on a second thread while the first
 * goes on editing the map.
 */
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

// One field under test: set writes it and is_set looks for that write, on the state and on
// snapshots alike. is_set has to be false for a fresh GameState, because a test that always holds
// would let the state field checks pass without proving anything.
struct FieldCase {
    std::string name;
    std::function<void(GameState&)> set;
    // Takes a const reference so that it also accepts const snapshots and the temporary that
    // take_snapshot returns.
    std::function<bool(const GameState&)> is_set;
};

// Every field a snapshot takes out of the state, with a value and a test for "still there".
std::vector<FieldCase> news_fields() {
    // The list is kept by hand and the test loops over nothing else, so a new news field is
    // covered only once it has an entry here. The values are arbitrary; what matters is that
    // is_set turns true after set.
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
    // Grouped fields are written through edit() and read through ->, while session_end_text, stats
    // and world are assigned directly. Several tests look for the exact value or a size of 1, so a
    // field that arrives reset or doubled fails too.
    return {
        {"session_end_text", [](GameState& s) { s.session_end_text = "bye"; },
         [](const GameState& s) { return s.session_end_text == "bye"; }},
        {"stats", [](GameState& s) { s.stats = PlayerStats{.hp = 5}; },
         [](const GameState& s) { return s.stats && s.stats->hp == 5; }},
        {"inventory", [](GameState& s) { s.belongings.edit().inventory.push_back({1, InventoryItem{100, 1}}); },
         [](const GameState& s) { return s.belongings->inventory.size() == 1; }},
        {"parties", [](GameState& s) { s.social.edit().parties[7].key = 7; },
         [](const GameState& s) { return s.social->parties.contains(7); }},
        {"creature_squares", [](GameState& s) { s.marks.edit().creature_squares[3] = {base::SteadyTime{}, 4}; },
         [](const GameState& s) { return s.marks->creature_squares.contains(3); }},
        {"rule_violation_reports", [](GameState& s) { s.reports.edit().rule_violation_reports.push_back({"Ann", "help"}); },
         [](const GameState& s) { return s.reports->rule_violation_reports.size() == 1; }},
        {"containers", [](GameState& s) { s.windows.edit().containers.emplace_back().id = 2; },
         [](const GameState& s) { return s.windows->containers.size() == 1; }},
        {"market", [](GameState& s) { s.trade.edit().market.emplace().balance = 9; },
         [](const GameState& s) { return s.trade->market && s.trade->market->balance == 9; }},
        {"world", [](GameState& s) { s.world = world::WorldMap({5, 5, 7}); },
         [](const GameState& s) { return s.world && s.world->centre == Position{5, 5, 7}; }},
    };
}

// The three checks belong together: the first snapshot has the news, the state has lost it, and a
// second snapshot does not bring it back.
TEST(Snapshot, NewsReachesExactlyOneSnapshotAndLeavesTheState) {
    for (const FieldCase& field : news_fields()) {
        SCOPED_TRACE(field.name);
        // A fresh state for each case, so that no field set by an earlier one can hide a failure.
        GameState state;
        field.set(state);
        const GameState first = state.take_snapshot();
        EXPECT_TRUE(field.is_set(first));
        EXPECT_FALSE(field.is_set(state));
        EXPECT_FALSE(field.is_set(state.take_snapshot()));
    }
}

// Here the state must still have the field after a snapshot was taken, and the second snapshot
// shows that the first did not use it up.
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
    // Both quest lines are set before any snapshot, so the second assignment overwrites the first
    // and only quest 2 can arrive. The outfit windows and talk lines below are appended instead,
    // so both entries of each must arrive.
    state.quest_line = QuestLine{1, {}};
    state.quest_line = QuestLine{2, {}};
    state.outfit_window.emplace_back().outfits = {{1, "first", 0}};
    state.outfit_window.emplace_back().outfits = {{2, "second", 0}};
    state.talk_lines.push_back({"Ann", "one", std::nullopt, 1, 1});
    state.talk_lines.push_back({"Bob", "two", std::nullopt, 1, 1});
    const GameState snap = state.take_snapshot();
    ASSERT_TRUE(snap.quest_line);
    EXPECT_EQ(snap.quest_line->quest_id, 2);
    // The size is asserted rather than expected because the next line indexes element 1, which
    // must not be read if it is missing.
    ASSERT_EQ(snap.outfit_window.size(), 2u) << "every window opened since the last snapshot, in order";
    EXPECT_EQ(snap.outfit_window[1].outfits.at(0).name, "second");
    ASSERT_EQ(snap.talk_lines.size(), 2u) << "lists keep everything in arrival order";
    EXPECT_EQ(snap.talk_lines[1].text, "two");
}

// Fills 65 by 65 squares (968 to 1032 both ways) on 8 floors, 33,800 in all. The last test's
// expected total depends on these bounds.
GameState state_with_full_map() {
    GameState state;
    state.world = world::WorldMap({1000, 1000, 7});
    for (std::uint16_t x = 968; x <= 1032; ++x) {
        for (std::uint16_t y = 968; y <= 1032; ++y) {
            // Exactly one item per square, so the number of things on the map equals the number of
            // squares.
            for (std::uint8_t z = 0; z <= 7; ++z) state.world->insert_tile({x, y, z}, Tile{world::Item{100, 0}});
        }
    }
    return state;
}

TEST(Snapshot, SharesUnchangedSquaresAndIsUnaffectedByLaterChanges) {
    GameState state = state_with_full_map();
    const Position changed{1000, 1000, 7};
    // A corner of the filled area that none of the edits below touch, so it must stay shared
    // throughout.
    const Position far{968, 968, 7};
    world::Creature player;
    player.id = 1;

    const GameState snap = state.take_snapshot();
    ASSERT_TRUE(snap.world);
    // tile() yields a pointer, so this compares where the square lives and not just what is on it.
    EXPECT_EQ(snap.world->tile(changed), state.world->tile(changed)) << "the snapshot shares the square";

    // The snapshot is already held when these edits run: one square gains a creature, its
    // neighbour is emptied, and the centre and stats change. Each edit has its own check against
    // the snapshot below.
    state.world->edit_tile(changed, [&](Tile& t) { t.push_back(player); });
    state.world->insert_tile({1001, 1000, 7}, std::nullopt);
    state.world->centre = {1001, 1000, 7};
    state.stats = PlayerStats{.hp = 1};

    // Compared by value this time: the snapshot still shows the single item although the state's
    // square now holds two things.
    EXPECT_EQ(*snap.world->tile(changed), (Tile{world::Item{100, 0}}));
    EXPECT_NE(snap.world->tile({1001, 1000, 7}), nullptr);
    EXPECT_EQ(snap.world->centre, (Position{1000, 1000, 7}));
    EXPECT_FALSE(snap.stats);
    EXPECT_EQ(snap.world->tile(far), state.world->tile(far)) << "unchanged squares stay shared";

    const GameState next = state.take_snapshot();
    EXPECT_EQ(next.world->tile(changed)->size(), 2u);
    EXPECT_EQ(next.world->tile(far), snap.world->tile(far)) << "a square nobody changed is shared by every snapshot";
    // Only the emptied neighbour lowers the count, since adding a creature to an existing square
    // leaves the number of squares as it was.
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
    // The first snapshot is const, so its one piece of news is cleared on a copy. What is left
    // must equal the second snapshot as a whole, including the stats and the map.
    GameState first_without_news = first;
    first_without_news.talk_lines.clear();
    EXPECT_EQ(second, first_without_news);
}

struct GroupCase {
    std::string name;
    // Must add exactly one entry per call, because the test expects counts of 1, 2 and 4 at fixed
    // points.
    std::function<void(GameState&)> add;  // adds one entry to a list of the group
    std::function<std::size_t(const GameState&)> count;
    // Used only to compare identity. It reads through the const state, so asking for the address
    // never goes through edit(), which could itself copy a shared group.
    std::function<const void*(const GameState&)> address;  // where the group lives
};

std::vector<GroupCase> groups() {
    return {
        {"belongings", [](GameState& s) { s.belongings.edit().inventory.push_back({1, std::nullopt}); },
         [](const GameState& s) { return s.belongings->inventory.size(); },
         [](const GameState& s) -> const void* { return &*s.belongings; }},
        {"social", [](GameState& s) { s.social.edit().vip.push_back({"Ann", 1, 0}); },
         [](const GameState& s) { return s.social->vip.size(); },
         [](const GameState& s) -> const void* { return &*s.social; }},
        {"marks", [](GameState& s) { s.marks.edit().far_lights.push_back({}); },
         [](const GameState& s) { return s.marks->far_lights.size(); },
         [](const GameState& s) -> const void* { return &*s.marks; }},
        {"reports", [](GameState& s) { s.reports.edit().rule_violation_reports.push_back({"Ann", "help"}); },
         [](const GameState& s) { return s.reports->rule_violation_reports.size(); },
         [](const GameState& s) -> const void* { return &*s.reports; }},
        {"windows", [](GameState& s) { s.windows.edit().containers.emplace_back(); },
         [](const GameState& s) { return s.windows->containers.size(); },
         [](const GameState& s) -> const void* { return &*s.windows; }},
        {"trade",
         [](GameState& s) {
             std::optional<MarketState>& market = s.trade.edit().market;
             // Creates the market on the first call only. A second emplace would replace it and
             // drop the depot items added so far, and the count would stay at 1 instead of
             // growing.
             if (!market) market.emplace();
             market->depot_items.emplace_back();
         },
         [](const GameState& s) { return s.trade->market ? s.trade->market->depot_items.size() : 0; },
         [](const GameState& s) -> const void* { return &*s.trade; }},
    };
}

// A snapshot holds the rarely changing groups without copying them; the state's next write copies the
// group first, so the snapshot keeps what it showed. Once no snapshot holds a group, writing it copies
// nothing.
TEST(Snapshot, SharesEachGroupUntilTheStateWritesIt) {
    for (const GroupCase& group : groups()) {
        SCOPED_TRACE(group.name);
        GameState state;
        EXPECT_EQ(group.count(state), 0u) << "a group never written reads empty";
        group.add(state);
        const GameState snap = state.take_snapshot();
        EXPECT_EQ(group.address(snap), group.address(state)) << "shared, not copied";
        // Copying a snapshot has to share the groups as well, so the group now has three holders:
        // the state, snap and copy.
        const GameState copy = snap;
        EXPECT_EQ(group.address(copy), group.address(snap));

        // This write happens while both snapshots hold the group, so the state must move to a copy
        // of its own: it counts 2 entries there while snap and copy still count 1.
        group.add(state);
        EXPECT_EQ(group.count(state), 2u);
        EXPECT_EQ(group.count(snap), 1u);
        EXPECT_EQ(group.count(copy), 1u);
        EXPECT_NE(group.address(state), group.address(snap));
        EXPECT_EQ(group.address(copy), group.address(snap)) << "the snapshots still share theirs";
        EXPECT_FALSE(state == snap);
        EXPECT_TRUE(copy == snap);

        // The state's group after the split. Snap and copy are still alive but hold the old one,
        // so the next write must not move it again.
        const void* own = group.address(state);
        group.add(state);
        EXPECT_EQ(group.address(state), own) << "a group the state alone holds is written in place";
        (void)state.take_snapshot();  // dropped at once: the group is the state's alone again
        // The fourth add. The temporary snapshot has already been destroyed at the end of its
        // statement, so the address must still be the same.
        group.add(state);
        EXPECT_EQ(group.address(state), own);
        EXPECT_EQ(group.count(state), 4u);
    }
}

// The UI thread reads snapshots while the network thread goes on changing its map and taking new ones.
// Run under a thread sanitizer, this shows that shared squares are never written.
TEST(Snapshot, CanBeReadOnAnotherThreadWhileTheStateChanges) {
    GameState state = state_with_full_map();
    std::vector<GameState> snapshots;
    // All four are taken before the reader starts, so the vector itself does not change while the
    // other thread walks it.
    for (int round = 0; round < 4; ++round) snapshots.push_back(state.take_snapshot());

    std::atomic<std::size_t> seen{0};
    std::thread reader([&] {
        for (const GameState& snap : snapshots) {
            snap.world->for_each_tile([&](Position, const Tile& t) { seen += t.size(); });
        }
    });
    // Edits the 65 squares of one row on floor 7, all of them shared with the four snapshots. At
    // every x divisible by 8, nine times from 968 to 1032, another snapshot is taken and dropped
    // at once, so sharing also starts and ends on this thread during the reading.
    for (std::uint16_t x = 968; x <= 1032; ++x) {
        state.world->edit_tile({x, 1000, 7}, [](Tile& t) { t.push_back(world::Item{101, 1}); });
        if (x % 8 == 0) (void)state.take_snapshot();
    }
    // The total is complete only after the reader has finished, so the join has to come before the
    // load.
    reader.join();
    // Four snapshots of 33,800 squares with one item each give 135,200. An item added by the loop
    // above that reached a snapshot before it was read would push the total higher.
    EXPECT_EQ(seen.load(), 4u * 65 * 65 * 8);
}

}  // namespace
}  // namespace kemu::game
