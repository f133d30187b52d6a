// The battle list: who is listed (kinds, filters, range, invisibility), the ages and sequence numbers, the
// five orders with their ties, the record "battle", and clicks and greetings through the application.

#include <gtest/gtest.h>

#include <functional>

#include "client/app/battle/battle_feature.hpp"
#include "client/app/battle/battle_list.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "support/world_scene.hpp"

namespace vandel {
namespace {

namespace world = kemu::game::world;
using world::Position;

// The range and distance checks measure from this square; the creatures' coordinates below are
// chosen relative to it.
constexpr Position here{100, 100, 7};
constexpr std::uint32_t own = 0x10000001;

// The defaults make a creature that gets listed. Health 0 keeps it out, and so does look type 0
// for a monster, while a player with look type 0 is still listed. The kind comes from the id:
// 0x1... is a player, 0x4... a monster and 0x8... an NPC in these tests.
world::Creature creature(std::uint32_t id, std::string name, std::uint8_t health = 100, std::uint16_t look = 21) {
    world::Creature c;
    c.id = id;
    c.name = std::move(name);
    c.health = health;
    c.outfit.look_type = look;
    return c;
}

// The age updates need only the id; name, distance and health matter just to the sort orders that
// read them.
app::battle::BattleEntry entry(std::uint32_t id, std::string name = "", std::uint32_t distance = 0, std::uint8_t health = 0) {
    app::battle::BattleEntry e;
    e.id = id;
    e.name = std::move(name);
    e.distance = distance;
    e.health = health;
    return e;
}

// The defaults with one field set.
app::battle::BattleFilters with(std::uint8_t app::battle::BattleFilters::*field, std::uint8_t value = 1) {
    app::battle::BattleFilters f;
    f.*field = value;
    return f;
}

// An order of 0 is ascending and 1 is descending.
app::battle::BattleFilters sorted(app::battle::BattleSort sort, std::uint8_t order = 0) {
    app::battle::BattleFilters f;
    f.sort = sort;
    f.order = order;
    return f;
}

std::vector<std::uint32_t> ids(const std::vector<app::battle::BattleEntry>& entries) {
    std::vector<std::uint32_t> out;
    for (const auto& e : entries) out.push_back(e.id);
    return out;
}

// One scene holds a creature for each rule, and each case lists who remains. The view reaches 7
// squares sideways and 5 up or down on the same floor: (107, 105) is the last corner inside, while
// 108 east, 106 south and floor 6 are outside. The own player is never listed. Hiding by skull
// drops only players without one, so monsters and NPCs stay. Hiding the party goes by the shield,
// so it takes the shielded monster along with the member.
TEST(BattleList, FiltersKindsAndRange) {
    testing::SnapshotBuilder b(here, own);
    auto skulled = creature(0x10000002, "Skulled");
    skulled.skull = 3;
    auto member = creature(0x10000003, "Member");
    member.shield = 3;
    auto invisible_player = creature(0x10000004, "Ghost", 100, 0);
    auto party_monster = creature(0x40000005, "Pet");
    party_monster.shield = 4;
    b.creature(here, creature(own, "Me"))
        .creature({101, 100, 7}, skulled)
        .creature({102, 100, 7}, member)
        .creature({103, 100, 7}, invisible_player)
        .creature({104, 100, 7}, creature(0x40000001, "Rat"))
        .creature({105, 100, 7}, creature(0x40000002, "Invisible", 100, 0))
        .creature({106, 100, 7}, creature(0x40000003, "Dead", 0))
        .creature({100, 101, 7}, party_monster)
        .creature({100, 102, 7}, creature(0x80000001, "Trader"))
        .creature({107, 105, 7}, creature(0x40000010, "Corner"))
        .creature({108, 100, 7}, creature(0x40000011, "Far east"))
        .creature({100, 106, 7}, creature(0x40000012, "Far south"))
        .creature({101, 101, 6}, creature(0x40000013, "Upstairs"));
    const auto map = b.world();
    const struct {
        const char* name;
        app::battle::BattleFilters filters;
        std::vector<std::uint32_t> listed;
    } cases[] = {
        {"all", {}, {0x10000002, 0x10000003, 0x10000004, 0x40000001, 0x40000005, 0x80000001, 0x40000010}},
        {"no players", with(&app::battle::BattleFilters::hide_players), {0x40000001, 0x40000005, 0x80000001, 0x40000010}},
        {"no monsters", with(&app::battle::BattleFilters::hide_monsters), {0x10000002, 0x10000003, 0x10000004, 0x80000001}},
        {"no NPCs", with(&app::battle::BattleFilters::hide_npcs), {0x10000002, 0x10000003, 0x10000004, 0x40000001, 0x40000005, 0x40000010}},
        {"skulled players only", with(&app::battle::BattleFilters::hide_skulls), {0x10000002, 0x40000001, 0x40000005, 0x80000001, 0x40000010}},
        {"no party", with(&app::battle::BattleFilters::hide_party), {0x10000002, 0x10000004, 0x40000001, 0x80000001, 0x40000010}},
    };
    for (const auto& c : cases) {
        auto listed = ids(app::battle::gather_entries(map, here, own, c.filters));
        auto want = c.listed;
        // Both sides are sorted because this test is about who is listed; the order has its own
        // test.
        std::ranges::sort(listed);
        std::ranges::sort(want);
        EXPECT_EQ(listed, want) << c.name;
    }
    const auto all = app::battle::gather_entries(map, here, own, {});
    const auto corner = std::ranges::find(all, 0x40000010u, &app::battle::BattleEntry::id);
    ASSERT_NE(corner, all.end());
    // The distance is the larger of the two offsets, 7 east and 5 south, not their sum of 12.
    EXPECT_EQ(corner->distance, 7u);
}

TEST(BattleList, AgesKeepShortAbsencesAndNumberingWraps) {
    app::battle::Ages ages;
    // The entries come in with the higher id first, so the numbers below cannot simply follow the
    // input order.
    app::battle::update_ages(ages, {entry(0x40000009), entry(0x40000002)}, 1000);
    // Two newcomers of one frame are numbered in ascending id order.
    EXPECT_EQ(ages.sequence.at(0x40000002), 0u);
    EXPECT_EQ(ages.sequence.at(0x40000009), 1u);
    // Away for 250 ms: the stay goes on; away for 251 ms: it starts again.
    app::battle::update_ages(ages, {entry(0x40000002)}, 1250);
    // 0x40000009 was last seen at 1000, so at 1251 it has been away for 251 ms. Only its
    // first-seen time starts again: it keeps sequence number 1, because a number belongs to the
    // creature until the wrap. 0x40000002 was there at each update and keeps 1000.
    app::battle::update_ages(ages, {entry(0x40000002), entry(0x40000009)}, 1251);
    EXPECT_EQ(ages.seen.at(0x40000002).first, 1000u);
    EXPECT_EQ(ages.seen.at(0x40000009).first, 1251u);
    EXPECT_EQ(ages.sequence.at(0x40000009), 1u);

    // At 1000 numbers the numbering restarts and what is not in view this frame is forgotten.
    ages.next_sequence = app::battle::sequence_wrap;
    // The newcomer meets a full counter, so it takes 0 and the next number becomes 1. 0x40000009
    // is absent from this update and loses its record, while 0x40000002 is present and keeps one.
    app::battle::update_ages(ages, {entry(0x40000002), entry(0x40000077)}, 5000);
    EXPECT_EQ(ages.sequence.at(0x40000077), 0u);
    EXPECT_EQ(ages.next_sequence, 1u);
    EXPECT_FALSE(ages.seen.contains(0x40000009));
    EXPECT_TRUE(ages.seen.contains(0x40000002));
}

TEST(BattleList, SortsWithTiesAndDirection) {
    app::battle::Ages ages;
    std::vector<app::battle::BattleEntry> entries{
        entry(0x40000003, "bob", 2, 50),
        entry(0x40000001, "Ämma", 1, 50),
        entry(0x40000002, "Alice", 3, 10),
        entry(0x40000004, "émile", 1, 90),
    };
    // Numbered in id order.
    app::battle::update_ages(ages, entries, 10);
    // All four were first seen at 10 and hold the numbers 0 to 3 by id. Without its time,
    // 0x40000004 goes last by screen age.
    ages.seen.erase(0x40000004);  // a missing first-seen time counts as the largest
    // This puts 0x40000003 ahead of the two still at 10, which then tie and follow their sequence
    // numbers. The resulting screen-age order is 3, 1, 2, 4, unlike the plain age order 1, 2, 3,
    // 4, which reads the sequence alone. Equal distances and healths are settled by the sequence
    // as well: at distance 1, number 0 comes before number 3.
    ages.seen.at(0x40000003).first = 5;
    const struct {
        app::battle::BattleSort sort;
        std::uint8_t order;
        std::vector<std::uint32_t> want;
    } cases[] = {
        // Lower-cased names compare by bytes: "alice" < "bob" < "ämma" < "émile".
        {app::battle::BattleSort::Name, 0, {0x40000002, 0x40000003, 0x40000001, 0x40000004}},
        {app::battle::BattleSort::Distance, 0, {0x40000001, 0x40000004, 0x40000003, 0x40000002}},
        {app::battle::BattleSort::Health, 0, {0x40000002, 0x40000001, 0x40000003, 0x40000004}},
        // Descending reverses the ties too: the equal healths come in reverse sequence order.
        {app::battle::BattleSort::Health, 1, {0x40000004, 0x40000003, 0x40000001, 0x40000002}},
        {app::battle::BattleSort::Age, 0, {0x40000001, 0x40000002, 0x40000003, 0x40000004}},
        {app::battle::BattleSort::ScreenAge, 0, {0x40000003, 0x40000001, 0x40000002, 0x40000004}},
    };
    for (const auto& c : cases) {
        // Each case sorts a fresh copy, so no case starts from the order the one before it left.
        auto list = entries;
        app::battle::sort_entries(list, sorted(c.sort, c.order), ages);
        EXPECT_EQ(ids(list), c.want) << static_cast<int>(c.sort) << " " << int{c.order};
    }
}


TEST(BattleList, RecordReadsOnlyWhatItWrote) {
    // Each value set here differs from its default, so a field lost in writing or in reading would
    // come back changed.
    app::battle::BattleFilters all{1, 1, 1, 1, 1, 1, app::battle::BattleSort::ScreenAge};
    const auto [back, hidden] = app::battle::parse_battle_prefs(app::battle::battle_prefs_blob(all, true));
    EXPECT_EQ(back, all);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(app::battle::battle_prefs_blob({}, false),
              "hide_players=0\nhide_monsters=0\nhide_npcs=0\nhide_skulls=0\nhide_party=0\nsort=name\norder=asc\n"
              "hide_filters=0\n");
    // Keys and values must match exactly, case included, and a line that does not match changes
    // nothing: after "sort=health" the unknown "sort=Distance" leaves health in place. White space
    // is trimmed around the whole line, carriage return included, but not around the equals sign.
    // Of several valid lines for one key the last wins, so hide_monsters ends at 0. A filter is
    // switched on by 1, not by "true".
    const struct {
        const char* text;
        app::battle::BattleFilters want;
    } cases[] = {
        {"order=DESC\n", {}},
        {"order=desc\r\n", with(&app::battle::BattleFilters::order)},
        {"hide_npcs=true\n", {}},
        {"sort=Name\nsort=health\nsort=Distance", sorted(app::battle::BattleSort::Health)},
        {"hide_players = 1\n", {}},
        {"  hide_players=1  \nhide_monsters=1\nhide_monsters=0\nnonsense\n", with(&app::battle::BattleFilters::hide_players)},
    };
    for (const auto& c : cases) EXPECT_EQ(app::battle::parse_battle_prefs(c.text).first, c.want) << c.text;
}

class BattleApp : public testing::AppFixture {
protected:
    // Looks the feature up in the application at each call, so it can be used only after make_app.
    app::battle::BattleFeature& battle() const { return app->feature<app::battle::BattleFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        make_app(true);
        // The character has to be set before the list is first refreshed, because the filters and
        // the order are stored per character.
        app->character = persist::CharacterKey{"Velka", "Hero"};
        app->in_world = true;
        app->screen = Screen::InGame;
        testing::SnapshotBuilder b(here, own);
        // The three others stand 2, 3 and 4 squares east. All are in view, but only the first
        // trader is near enough to be greeted.
        b.creature(here, creature(own, "Me"))
            .creature({102, 100, 7}, creature(0x40000001, "Rat"))
            .creature({103, 100, 7}, creature(0x80000001, "Trader"))
            .creature({104, 100, 7}, creature(0x80000002, "Far trader"));
        // The state has to know the own id before it is handed over; the list uses it to leave the
        // player out.
        auto state = b.build();
        state.player_id = own;
        // The application takes ownership of the state. Commands sent while it is taken in are
        // drained right after, so each test starts with an empty queue.
        app->on_world(std::make_unique<kemu::game::GameState>(std::move(state)));
        (void)fake_net.commands();
    }
};

TEST_F(BattleApp, AFrameListsAtMostThirtyRows) {
    testing::SnapshotBuilder b(here, own);
    b.creature(here, creature(own, "Me"));
    // Forty rats fill rows of fifteen from x 93 to 107 and y 95 to 97. That is within 7 squares
    // sideways and 5 up or down, so the range leaves none out and only the row limit can shorten
    // the list.
    for (std::uint32_t i = 0; i < 40; ++i) {
        b.creature({static_cast<std::uint16_t>(93 + i % 15), static_cast<std::uint16_t>(95 + i / 15), 7},
                   creature(0x40000100 + i, "Rat"));
    }
    auto state = b.build();
    state.player_id = own;
    // Replaces the scene from SetUp. The ids asked for next come from the same limited list, so a
    // key cannot step to a monster that has no row.
    app->on_world(std::make_unique<kemu::game::GameState>(std::move(state)));
    // The battle keys step through the list the panel shows.
    EXPECT_EQ(app->battle_monster_ids().size(), app::battle::max_entries);
}

TEST_F(BattleApp, RowClicksLookFollowAndAttack) {
    battle().refresh_list();
    ASSERT_EQ(battle().list.entries.size(), 3u);
    // The rows are placed by hand as x, y, width and height: the rat covers y 10 to 32 and the
    // trader y 32 to 54. The clicks at y 20 and y 40 therefore hit one row each.
    app->panel_hits = {{{10, 10, 100, 22}, 0x40000001}, {{10, 32, 100, 22}, 0x80000001}};
    const struct {
        const char* name;
        kemu::platform::Modifiers m;
        float y;
        std::optional<std::uint32_t> attack, follow;
        std::size_t sent;
    } cases[] = {
        {"plain click attacks", {}, 20, 0x40000001, std::nullopt, 1},
        {"again stops", {}, 20, std::nullopt, std::nullopt, 1},
        {"shift looks", {.shift = true}, 20, std::nullopt, std::nullopt, 1},
        {"ctrl follows", {.ctrl = true}, 20, std::nullopt, 0x40000001, 1},
        {"an NPC is not attacked", {}, 40, std::nullopt, 0x40000001, 0},
        {"ctrl follows an NPC", {.ctrl = true}, 40, std::nullopt, 0x80000001, 1},
    };
    // The cases build on each other, as the targets carry over. The second plain click finds the
    // rat already attacked and stops, which is also a command to send. The plain click on the NPC
    // sends nothing and leaves the rat followed from the case before; the last click moves the
    // following to the trader.
    for (const auto& c : cases) {
        app->route_click(c.m, 50, c.y);
        EXPECT_EQ(app->attack_target, c.attack) << c.name;
        EXPECT_EQ(app->follow_target, c.follow) << c.name;
        EXPECT_EQ(fake_net.commands().size(), c.sent) << c.name;
    }
}

// The frame asks for the list more than once and gathers it once: a change of any of its sources (the world
// state, the filters, the order, the clock) shows at the next ask.
TEST_F(BattleApp, TheListFollowsEachChangeOfWhatItIsMadeFrom) {
    battle().refresh_list();
    // Ascending by name: "Far trader", "Rat", "Trader".
    const std::vector<std::uint32_t> by_name{0x80000002, 0x40000001, 0x80000001};
    ASSERT_EQ(ids(battle().list.entries), by_name);
    battle().refresh_list();
    EXPECT_EQ(ids(battle().list.entries), by_name);

    // Each change stays in force for the cases after it. The wolf sorts behind "Trader"; hiding
    // monsters then removes both the wolf and the rat; the other order turns the two remaining
    // traders round. The filters are written directly, with no call to announce it, so the refresh
    // has to notice the difference by itself.
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::uint32_t> want;
    } cases[] = {
        {"a new world state",
         [&] {
             app->change_ui_game([](kemu::game::GameState& s) {
                 s.world->edit_tile(here, [](world::Tile& t) { t.push_back(creature(0x40000002, "Wolf")); });
             });
         },
         {0x80000002, 0x40000001, 0x80000001, 0x40000002}},
        {"other filters", [&] { battle().list.filters.hide_monsters = 1; }, {0x80000002, 0x80000001}},
        {"the other order", [&] { battle().list.filters.order = 1; }, {0x80000001, 0x80000002}},
    };
    for (const auto& c : cases) {
        c.change();
        battle().refresh_list();
        EXPECT_EQ(ids(battle().list.entries), c.want) << c.name;
    }

    // A later millisecond gathers again: the ages move on with it.
    const auto last = battle().list.ages.seen.at(0x80000001).last;
    clock.advance(std::chrono::milliseconds(5));
    battle().refresh_list();
    EXPECT_EQ(battle().list.ages.seen.at(0x80000001).last, last + 5);
}

// Each ask ages the list at its own millisecond; the order is sorted again only when an age the sort reads
// moved. By screen age: the rat, back after more than the grace time, goes behind the traders; a pause longer
// than the grace time over the same world state brings every first sighting to one time, and the order of
// appearance decides again.
TEST_F(BattleApp, TheScreenAgeOrderFollowsTheAgesOverOneWorldState) {
    constexpr std::uint32_t rat = 0x40000001, trader = 0x80000001, far_trader = 0x80000002;
    app->set_battle_sort(app::battle::BattleSort::ScreenAge);
    battle().refresh_list();
    // All three were first seen in the same refresh, so the tie falls to the sequence numbers,
    // given in ascending id order: rat 0, trader 1, far trader 2.
    EXPECT_EQ(ids(battle().list.entries), (std::vector<std::uint32_t>{rat, trader, far_trader}));
    // The counter shows whether a refresh sorted at all; the order alone could not, since sorting
    // again would give the same one.
    const std::uint64_t sorts = battle().list.sorts;
    clock.advance(std::chrono::milliseconds(5));
    battle().refresh_list();
    EXPECT_EQ(battle().list.sorts, sorts) << "a later millisecond that moves no age sorts nothing";

    app->change_ui_game([](kemu::game::GameState& s) { s.world->remove_creature(rat); });
    // The refreshes fall 0, 100, 200 and 300 ms after the removal and the clock ends at 400. The
    // rat is then gone for longer than the 250 ms of grace, while the traders are never unseen for
    // more than 100 ms and keep their first-seen times. One jump of 400 ms would restart all
    // three.
    for (int step = 0; step < 4; ++step) {
        battle().refresh_list();
        clock.advance(std::chrono::milliseconds(100));
    }
    // The rat returns under its old id, so it keeps its sequence number 0 and only its first-seen
    // time is new.
    app->change_ui_game([](kemu::game::GameState& s) {
        s.world->edit_tile({102, 100, 7}, [](world::Tile& t) { t.push_back(creature(rat, "Rat")); });
    });
    battle().refresh_list();
    EXPECT_EQ(ids(battle().list.entries), (std::vector<std::uint32_t>{trader, far_trader, rat}));

    // No refresh falls within this pause, so the traders' stays run out too, although nobody left
    // the map. All three start again at one time, and the rat's number 0 brings it back to the
    // front.
    clock.advance(std::chrono::milliseconds(app::battle::screen_age_grace_ms + 1));
    battle().refresh_list();
    EXPECT_EQ(ids(battle().list.entries), (std::vector<std::uint32_t>{rat, trader, far_trader}));
}

TEST_F(BattleApp, GreetsOnlyNearNpcs) {
    // The result tells whether the creature is an NPC, not whether anything was said: a monster
    // gives false, while an NPC out of reach gives true with no command sent.
    EXPECT_FALSE(app->greet_npc(0x40000001));
    EXPECT_TRUE(app->greet_npc(0x80000002));  // 4 squares away: an NPC, but not greeted
    EXPECT_TRUE(fake_net.commands().empty());
    // This trader stands 3 squares away, which is near enough.
    EXPECT_TRUE(app->greet_npc(0x80000001));
    // Kept in a variable because reading empties the queue, and because the pointer taken below
    // points into this vector.
    const auto sent = fake_net.commands();
    ASSERT_EQ(sent.size(), 1u);
    const auto* say = std::get_if<net::cmd::SayChannelTo>(&sent[0]);
    ASSERT_NE(say, nullptr);
    EXPECT_EQ(say->channel, 9);
    EXPECT_EQ(say->text, "hi");
    EXPECT_EQ(say->creature, 0x80000001u);
}

TEST_F(BattleApp, PrefsLoadOncePerCharacterSaveEveryChangeAndAgesEndWithTheSession) {
    // Saved before the first refresh, which is when the record is read; a record written after
    // that would not reach the filters.
    ASSERT_TRUE(app->char_blob_save("battle", "sort=health\norder=desc\n"));
    battle().refresh_list();
    EXPECT_EQ(battle().list.filters.sort, app::battle::BattleSort::Health);
    // Filter number 2 is hide_npcs, and the toggle turns it from 0 to 1. The record is written at
    // once, with the loaded sort and order kept in it.
    app->apply_ui_message(ui_bridge::UiMsg{app::battle::BattleMsg{app::battle::BattleMsg::Kind::ToggleFilter, 2}});
    EXPECT_EQ(battle().list.filters.hide_npcs, 1);
    EXPECT_EQ(app->char_blob_load("battle"),
              "hide_players=0\nhide_monsters=0\nhide_npcs=1\nhide_skulls=0\nhide_party=0\nsort=health\norder=desc\n"
              "hide_filters=0\n");
    // The keys' list follows the new filter without a refresh being asked for here: both traders
    // are gone and the rat remains.
    EXPECT_EQ(app->battle_monster_ids(), std::vector<std::uint32_t>{0x40000001});
    EXPECT_FALSE(battle().list.ages.sequence.empty());
    // Sequence numbers and first-seen times belong to one session. If they stayed, creatures met
    // in the next one would be ordered by sightings from this one.
    app->leave_game();
    EXPECT_TRUE(battle().list.ages.sequence.empty());
    EXPECT_TRUE(battle().list.ages.seen.empty());
}

}  // namespace
}  // namespace vandel
