// The small world's cyclopedia answers agree with the client's built-in data, with each other and with today:
// every archive spell but one speaks words of the built-in table under the same name; the bestiary's charm
// points are the charms' points to spend, before and after a purchase; a creature may hold the charms its
// bestiary stage allows; the auctions end after now by the real clock; a bid's leader stands at no more than
// its maximum, in the house's state and in the listing alike; every house's preview is answered, with one that
// the client's cache completes at once (an empty one for a house without a preview) and then confirms; a house
// change sent again, in the same session or a later one, is answered as a replay and made once. Each answer is read
// by the client's own parser.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "client/app/cyclopedia/spells/rules.hpp"
#include "client/spell_model/table.hpp"
#include "client/support/small_world_asking.hpp"
#include "game/cyclopedia/houses/cache.hpp"
#include "game/cyclopedia/message.hpp"
#include "testserver/charms.hpp"
#include "testserver/cyclopedia.hpp"
#include "testserver/houses.hpp"
#include "testserver/small_world.hpp"

namespace vandel::testing::small_world_cyclopedia {
namespace {

namespace cyc = kemu::game::cyclopedia;
namespace houses = kemu::game::cyclopedia::houses;
using kemu::testserver::Bytes;
using kemu::testserver::SmallWorld;

std::int64_t seconds_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST(SmallWorldCyclopedia, EveryArchiveSpellButOneIsABuiltInSpellOfTheSameName) {
    SmallWorld world(7, "Aldric");
    std::vector<cyc::SpellRow> rows;
    for (const auto& part : all_of<cyc::SpellsPart>(ask(world, R"({"t":"spells","v":""})"))) {
        rows.insert(rows.end(), part.rows.begin(), part.rows.end());
    }
    ASSERT_EQ(rows.size(), kemu::testserver::CyclopediaDesk::spell_count());
    std::vector<std::string> unknown;
    for (const auto& row : rows) {
        const auto index = app::cyclopedia::spells::local_spell_index(row.words);
        if (!index) {
            unknown.push_back(row.name);
            continue;
        }
        // The list names the spell that the drag picture and the action bar show.
        EXPECT_EQ(spell_model::table()[*index].name, row.name) << row.words;
    }
    EXPECT_EQ(unknown, std::vector<std::string>{"Find Person"}) << "one spell the client does not know, on purpose";
}

TEST(SmallWorldCyclopedia, TheBestiaryTellsTheCharmPointsTheCharmsSpendAndTheStagesTheyNeed) {
    kemu::testserver::CharmDesk::reset_books();
    SmallWorld world(7, "Aldric");
    const auto charm_state = [&] {
        const auto states = all_of<cyc::charms::CharmState>(ask(world, R"({"t":"charms","v":""})"));
        EXPECT_EQ(states.size(), 1u);
        return states.empty() ? cyc::charms::CharmState{} : states.back();
    };
    const auto bestiary_points = [&] {
        const auto progress = all_of<cyc::Progress>(ask(world, R"({"t":"bestiary","v":""})"));
        EXPECT_EQ(progress.size(), 1u);
        return progress.empty() ? 0u : progress.back().charm_points;
    };
    const auto before = charm_state();
    EXPECT_EQ(bestiary_points(), before.available_points);

    // Grade 1 of Ember Brand bought for 100 points: both tell the points that are left.
    const auto quotes = all_of<cyc::charms::CharmQuote>(ask(world,
        R"({"action":{"key":"ember_brand","next_grade":1,"op":"purchase"},"expected_revision":")" + std::to_string(before.revision) +
            R"(","t":"charm_quote"})"));
    ASSERT_EQ(quotes.size(), 1u);
    ASSERT_TRUE(quotes[0].eligible);
    const auto results = all_of<cyc::charms::CharmResult>(ask(world,
        R"({"action":{"key":"ember_brand","next_grade":1,"op":"purchase"},"expected_revision":")" + std::to_string(before.revision) +
            R"(","quote_id":")" + quotes[0].quote_id + R"(","request_id":"r1","t":"charm_mutate"})"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, cyc::charms::CharmResultStatus::Committed);
    const auto after = charm_state();
    EXPECT_EQ(after.available_points, before.available_points - 100);
    EXPECT_EQ(bestiary_points(), after.available_points);

    // A creature takes a minor charm from bestiary stage 2 and a major one from stage 3.
    for (const auto& c : after.creatures) {
        const auto detail = all_of<cyc::CreatureDetail>(ask(world, R"({"t":"creature","id":)" + std::to_string(c.id) + "}"));
        ASSERT_EQ(detail.size(), 1u) << c.name;
        EXPECT_EQ(c.minor_eligible, detail[0].stage >= 2) << c.name;
        EXPECT_EQ(c.major_eligible, detail[0].stage >= 3) << c.name;
    }
    EXPECT_TRUE(std::ranges::any_of(after.creatures, [](const auto& c) { return c.major_eligible; }));
    EXPECT_TRUE(std::ranges::any_of(after.creatures, [](const auto& c) { return c.minor_eligible && !c.major_eligible; }));
}

TEST(SmallWorldCyclopedia, EveryHousesPreviewIsAnsweredAndTheCacheCompletesAndConfirmsIt) {
    SmallWorld world(7, "Aldric");
    for (std::uint32_t house = 1; house <= kemu::testserver::HouseDesk::house_count(); ++house) {
        SCOPED_TRACE("house " + std::to_string(house));
        houses::HousesCache cache;
        const auto now = std::chrono::steady_clock::now();
        // Asked as the client asks when it holds no preview of the house, then again with the version it holds.
        for (int asked = 0; asked < 2; ++asked) {
            const auto* preview = cache.preview(house);
            const std::string held = preview ? "\"" + preview->version + "\"" : "null";
            ASSERT_FALSE(cache.expect_preview(house, now));
            const auto answers = all_of<cyc::HouseMessage>(
                ask(world, R"({"house_id":)" + std::to_string(house) + R"(,"t":"house_preview","v":)" + held + "}"));
            ASSERT_FALSE(answers.empty()) << "no answer";
            for (const auto& answer : answers) cache.apply(*answer.message, 1000, now);
            EXPECT_TRUE(cache.preview_assemblies.empty()) << "the preview still waits";
            EXPECT_FALSE(cache.preview_errors.contains(house));
            ASSERT_NE(cache.preview(house), nullptr);
            EXPECT_EQ(cache.preview(house)->tiles.empty(), house != kemu::testserver::HouseDesk::previewed_house);
        }
    }
}

TEST(SmallWorldCyclopedia, AuctionsEndAfterNowAndABidLeadsAtNoMoreThanItsMaximum) {
    SmallWorld world(7, "Aldric");
    const auto state_of = [&](std::uint32_t house) {
        const auto states = houses_of<houses::HouseState>(ask(world, R"({"t":"house_state","house_id":)" + std::to_string(house) + "}"));
        EXPECT_EQ(states.size(), 1u);
        return states.empty() ? houses::HouseState{} : states.back();
    };
    const auto listing_row = [&](std::uint32_t house) {
        for (const auto& chunk : houses_of<houses::HouseListingChunk>(ask(world, R"({"t":"houses"})"))) {
            for (const auto& row : chunk.rows) {
                if (row.id == house) return row;
            }
        }
        ADD_FAILURE() << "no listing row for house " << house;
        return houses::HouseListRow{};
    };
    // Harbour Street 4's running auction ends at a server save after now, within two days.
    const auto running = state_of(2);
    ASSERT_TRUE(running.auction);
    const std::int64_t now = seconds_now();
    EXPECT_GT(running.auction->deadline, now);
    EXPECT_LE(running.auction->deadline, now + 2 * 86400);
    EXPECT_LT(running.auction->started_at, now + 1);

    // A bid of at most 500 on Stone Cottage, nobody's yet: its terms are timed by the real clock.
    const auto before = state_of(1);
    const std::string terms_request = R"({"action":{"maximum":"500","op":"bid"},"expected_generation":"1","expected_revision":")" +
                                      std::to_string(before.revision) + R"(","house_id":1,"t":"house_quote"})";
    const auto quotes = houses_of<houses::HouseQuote>(ask(world, terms_request));
    ASSERT_EQ(quotes.size(), 1u);
    ASSERT_TRUE(quotes[0].eligible && quotes[0].quote_id);
    EXPECT_NEAR(static_cast<double>(quotes[0].server_now), static_cast<double>(seconds_now()), 5.0);
    EXPECT_GT(quotes[0].quote_expires_at, quotes[0].server_now);
    const auto results = houses_of<houses::HouseResult>(ask(world,
        R"({"action":{"maximum":"500","op":"bid"},"expected_generation":"1","expected_revision":")" + std::to_string(before.revision) +
            R"(","house_id":1,"quote_id":")" + *quotes[0].quote_id + R"(","request_id":"r1","t":"house_mutate"})"));
    ASSERT_EQ(results.size(), 1u);
    const auto& led = results[0].state;
    ASSERT_TRUE(led.auction);
    EXPECT_EQ(led.auction->leader.name, "Aldric");
    EXPECT_LE(led.auction->standing_price, 500);
    EXPECT_EQ(led.own.leading_maximum, 500);
    EXPECT_GT(led.auction->deadline, seconds_now());
    // The state asked again and the listing say the same.
    EXPECT_EQ(state_of(1), led);
    const auto row = listing_row(1);
    EXPECT_EQ(row.revision, led.revision);
    EXPECT_EQ(row.auction, led.auction);
}


// A bid sent again with its request id, as a client retries it from its journal: the world answers "replayed" with
// the first answer's code, in the same session and in the next one, and the gold is held back once. A refusal
// replays as the refusal it was.
TEST(SmallWorldCyclopedia, AHouseChangeSentAgainIsAnsweredAsAReplayAndMadeOnce) {
    auto keep = std::make_shared<kemu::testserver::WorldKeep>();
    auto world = std::make_unique<SmallWorld>(7, "Aldric", keep);
    // Terms for a bid, and the change on them as the client sends it.
    const auto bid_on = [&](std::uint32_t house, const std::string& maximum, const std::string& request_id) {
        const std::string action = R"({"action":{"maximum":")" + maximum + R"(","op":"bid"},"expected_generation":"1",)" +
                                   R"("expected_revision":"1","house_id":)" + std::to_string(house);
        const auto quotes = houses_of<houses::HouseQuote>(ask(*world, action + R"(,"t":"house_quote"})"));
        EXPECT_EQ(quotes.size(), 1u);
        const std::string quote_id = quotes.empty() || !quotes[0].quote_id ? "none" : *quotes[0].quote_id;
        return action + R"(,"quote_id":")" + quote_id + R"(","request_id":")" + request_id + R"(","t":"house_mutate"})";
    };
    const auto result_of = [&](const std::string& mutate) {
        const auto results = houses_of<houses::HouseResult>(ask(*world, mutate));
        EXPECT_EQ(results.size(), 1u) << mutate;
        return results.empty() ? houses::HouseResult{} : results.back();
    };
    const std::string placed = bid_on(1, "500", "r1"), refused = bid_on(5, "6000", "r2");
    const auto first = result_of(placed);
    ASSERT_EQ(first.status, houses::HouseResultStatus::Committed);
    ASSERT_EQ(first.code, "ok");
    const auto held = keep->purses.at("Aldric").held();
    EXPECT_EQ(result_of(refused).status, houses::HouseResultStatus::Rejected);

    struct Case {
        const char* name;
        bool new_session;
    };
    for (const Case c : {Case{"the same session", false}, Case{"the next session", true}}) {
        SCOPED_TRACE(c.name);
        if (c.new_session) world = std::make_unique<SmallWorld>(7, "Aldric", keep);
        const auto again = result_of(placed);
        EXPECT_EQ(again.status, houses::HouseResultStatus::Replayed);
        EXPECT_EQ(again.code, "ok");
        EXPECT_EQ(again.state.own.leading_maximum, 500);
        const auto no = result_of(refused);
        EXPECT_EQ(no.status, houses::HouseResultStatus::Replayed);
        EXPECT_EQ(no.code, "auction_expired");
        EXPECT_EQ(no.message, "The auction has just ended.");
        EXPECT_EQ(keep->purses.at("Aldric").held(), held) << "the bid is held back once";
    }
}

}  // namespace
}  // namespace vandel::testing::small_world_cyclopedia
