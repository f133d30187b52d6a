// The list cache: pieces assembled in any order into the held list, ranges and stale versions ignored, a
// restart on a new version, "same" confirmations, deadlines that expire at equality, the unavailable flags,
// the bestiary thresholds and the charm state's revisions.

#include <gtest/gtest.h>

#include <string>

#include "game/cyclopedia/cache.hpp"

namespace kemu::game::cyclopedia {
namespace {

using namespace std::chrono_literals;

// Feeds a CyclopediaCache hand-built messages and checks what it holds afterwards. Small helpers
// build the item pieces, confirmations and charm messages; the tests hand them to apply with a
// time counted from t0, arm deadlines through expect and expect_charms, and let them run out
// through poll and poll_charms. Time is passed in as an argument, so a deadline can be checked to
// the millisecond without waiting. Each test, and each case of a table, starts with a fresh cache,
// and within one the order of calls matters because every step builds on the state left by the
// last.
const base::SteadyTime t0 = base::SteadyTime{} + 1000s;

// The name follows from the id and the other fields are constant, so comparing ids is enough to
// tell rows apart: row(5) is "item 5".
ItemRow row(std::uint16_t id) { return ItemRow{id, "item " + std::to_string(id), 1, 0, 0, 1}; }

// Nothing is checked here: part and of go into the message as given, even 1 of 1 or 0 of 65, so
// that refusing them is left to the cache.
CyclopediaMsg piece(std::string v, std::uint32_t part, std::uint32_t of, std::vector<std::uint16_t> ids) {
    ItemsPart p;
    p.v = std::move(v);
    p.part = part;
    p.of = of;
    for (const auto id : ids) p.rows.push_back(row(id));
    return CyclopediaMsg{std::move(p)};
}

CyclopediaMsg same(std::string v) {
    ItemsSame s;
    s.v = std::move(v);
    return CyclopediaMsg{std::move(s)};
}

// Ids come out in held order, so a comparison also checks how the pieces were joined. No list and
// a list without rows both give an empty vector; the version tells them apart.
std::vector<std::uint16_t> held_ids(const CyclopediaCache& cache) {
    std::vector<std::uint16_t> ids;
    if (cache.items_list) {
        for (const auto& r : cache.items_list->rows) ids.push_back(r.id);
    }
    return ids;
}

// The time is an offset from t0, and a step that leaves it out happens at t0 itself.
struct Step {
    CyclopediaMsg message;
    std::chrono::milliseconds at{0};
};

TEST(CyclopediaCache, AssemblesPiecesInOrderOfTheirNumbers) {
    struct Case {
        std::string name;
        bool requested;  // a request armed the assembly first
        std::vector<Step> steps;
        std::optional<std::string> held_version;
        std::vector<std::uint16_t> held;
        // The assembly left: its version and piece count, or none.
        std::optional<std::pair<std::string, std::size_t>> pending;
        bool armed_only = false;  // an assembly with no piece yet
    };
    // Rows are joined by part number, not by arrival: parts 2, 0, 1 with {5}, {1, 2}, {3} give 1,
    // 2, 3, 5. In the restart case B's part 1 is dropped while A is pending, B's part 0 throws A
    // away, A's part 1 is now the foreign one, and B's part 1 has to arrive again to complete {3,
    // 5}.
    const Case cases[] = {
        {"after a request a late piece starts it; the others complete it", true,
         {{piece("A", 2, 3, {5})}, {piece("A", 0, 3, {1, 2})}, {piece("A", 1, 3, {3})}}, "A", {1, 2, 3, 5}, std::nullopt},
        {"a piece received twice keeps its later rows", true,
         {{piece("A", 0, 2, {1})}, {piece("A", 0, 2, {9})}, {piece("A", 1, 2, {2})}}, "A", {9, 2}, std::nullopt},
        {"a single piece completes at once, unasked", false, {{piece("A", 0, 1, {1})}}, "A", {1}, std::nullopt},
        {"of 0, of 65 and a part equal to of are ignored", true,
         {{piece("A", 0, 0, {1})}, {piece("A", 0, 65, {1})}, {piece("A", 1, 1, {1})}}, std::nullopt, {}, std::nullopt, true},
        {"of 64 with part 63 is taken", true, {{piece("A", 63, 64, {1})}}, std::nullopt, {}, std::pair{"A", 64}},
        {"a piece of another version is ignored; its piece 0 restarts the assembly", false,
         {{piece("A", 0, 2, {1})}, {piece("B", 1, 2, {2})}, {piece("B", 0, 2, {3})}, {piece("A", 1, 2, {4})},
          {piece("B", 1, 2, {5})}},
         "B", {3, 5}, std::nullopt},
        {"another piece count restarts on its piece 0", false,
         {{piece("A", 0, 2, {1})}, {piece("A", 0, 3, {2})}, {piece("A", 2, 3, {3})}}, std::nullopt, {}, std::pair{"A", 3}},
        {"unasked, only piece 0 starts an assembly", false, {{piece("A", 1, 2, {1})}}, std::nullopt, {}, std::nullopt},
        {"unasked, piece 0 of the held version is ignored", false,
         {{piece("A", 0, 1, {1})}, {piece("A", 0, 2, {7})}}, "A", {1}, std::nullopt},
        {"a new version unasked replaces the held list once complete", false,
         {{piece("A", 0, 1, {1})}, {piece("B", 0, 2, {7})}, {piece("B", 1, 2, {8})}}, "B", {7, 8}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CyclopediaCache cache;
        // An armed assembly has no version yet, so the first valid piece sets it whatever its
        // number. Without this call a piece 0 is needed to start one.
        if (c.requested) cache.expect(Catalog::Items, t0);
        for (const auto& s : c.steps) cache.apply(s.message, t0 + s.at);
        // This is the version of the completed list; it stays absent while pieces are still being
        // gathered.
        EXPECT_EQ(cache.version(Catalog::Items), c.held_version);
        EXPECT_EQ(held_ids(cache), c.held);
        if (c.pending) {
            ASSERT_TRUE(cache.items_pending);
            EXPECT_EQ(cache.items_pending->version, c.pending->first);
            // The slots count the announced pieces, not the received ones: the single piece 63 of
            // 64 already gives 64.
            EXPECT_EQ(cache.items_pending->slots.size(), c.pending->second);
        } else if (c.armed_only) {
            ASSERT_TRUE(cache.items_pending);
            // The refused pieces all said version A, so an absent version shows that none of them
            // left a trace in the assembly.
            EXPECT_EQ(cache.items_pending->version, std::nullopt);
        } else {
            EXPECT_FALSE(cache.items_pending);
        }
    }
}

TEST(CyclopediaCache, DeadlinesExpireAtEquality) {
    struct Case {
        std::string name;
        // Absent means that expect is not called at all, which differs from 0ms, a request made at
        // t0.
        std::optional<std::chrono::milliseconds> requested;
        std::vector<Step> steps;
        std::chrono::milliseconds poll_quiet, poll_expired;
    };
    // The limit is 5000 ms from whatever started the assembly. In the last case B's piece 0
    // arrives at 3000 ms, so the limit moves to 8000 ms; had A's limit of 5000 ms survived the
    // restart, the quiet poll at 7999 ms would already report it.
    const Case cases[] = {
        {"a request's deadline", 0ms, {}, 4999ms, 5000ms},
        {"the request's deadline stays when its first piece comes later", 0ms, {{piece("A", 0, 2, {1}), 3000ms}}, 4999ms,
         5000ms},
        {"an unasked piece 0 brings its own", std::nullopt, {{piece("A", 0, 2, {1}), 1000ms}}, 5999ms, 6000ms},
        {"a restart on a new version brings a fresh one", std::nullopt,
         {{piece("A", 0, 2, {1}), 0ms}, {piece("B", 0, 2, {1}), 3000ms}}, 7999ms, 8000ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CyclopediaCache cache;
        if (c.requested) cache.expect(Catalog::Items, t0 + *c.requested);
        for (const auto& s : c.steps) cache.apply(s.message, t0 + s.at);
        // The quiet poll has to come first, because the poll that finds the deadline passed also
        // removes the assembly.
        EXPECT_TRUE(cache.poll(t0 + c.poll_quiet).empty());
        EXPECT_FALSE(cache.items_unavailable);
        EXPECT_EQ(cache.poll(t0 + c.poll_expired), (std::vector<Unavailable>{{Catalog::Items}}));
        EXPECT_TRUE(cache.items_unavailable);
        // The pieces gathered so far are given up with the assembly, which leaves the next poll
        // nothing to report.
        EXPECT_FALSE(cache.items_pending);
        EXPECT_TRUE(cache.poll(t0 + c.poll_expired + 10s).empty());  // once
    }
}

// The deadlines fall at 5 s for the bestiary, 6 s for items and 7 s for spells, so one poll at 10
// s finds all three. The result follows neither the order of the requests nor that of the
// deadlines.
TEST(CyclopediaCache, ExpiredListsAreNamedInTheirOrder) {
    CyclopediaCache cache;
    cache.expect(Catalog::Bestiary, t0);
    cache.expect(Catalog::Items, t0 + 1s);
    cache.expect(Catalog::Spells, t0 + 2s);
    EXPECT_EQ(cache.poll(t0 + 10s), (std::vector<Unavailable>{{Catalog::Items}, {Catalog::Spells}, {Catalog::Bestiary}}));
    EXPECT_TRUE(cache.spells_unavailable && cache.bestiary_unavailable);
    EXPECT_EQ(catalog_name(Catalog::Items), "Items");
    EXPECT_EQ(catalog_name(Catalog::Spells), "Spells");
    EXPECT_EQ(catalog_name(Catalog::Bestiary), "Bestiary");

    // The charm state has its own deadline and its own poll, which answers with a bool instead of
    // joining the vector of lists.
    cache.expect_charms(t0);
    EXPECT_FALSE(cache.poll_charms(t0 + 4999ms));
    EXPECT_TRUE(cache.poll_charms(t0 + 5s));
    EXPECT_TRUE(cache.charms_unavailable);
    EXPECT_FALSE(cache.poll_charms(t0 + 6s));
}

TEST(CyclopediaCache, SameConfirmationsEndOnlyTheirOwnVersion) {
    CyclopediaCache cache;
    cache.apply(piece("A", 0, 1, {1}), t0);
    // The held version confirmed: the assembly goes, the flag clears, the list stays.
    cache.items_unavailable = true;
    // Asking again while A is held arms a new assembly beside the list instead of replacing it.
    cache.expect(Catalog::Items, t0);
    cache.apply(same("A"), t0 + 1s);
    EXPECT_FALSE(cache.items_pending);
    EXPECT_FALSE(cache.items_unavailable);
    EXPECT_EQ(held_ids(cache), (std::vector<std::uint16_t>{1}));
    // Another version confirmed changes nothing: the request runs into its deadline although a list is held.
    cache.expect(Catalog::Items, t0 + 2s);
    cache.apply(same("B"), t0 + 3s);
    ASSERT_TRUE(cache.items_pending);
    // The request was made at 2 s and so ends at 7 s: the confirmation of B at 3 s neither ended
    // nor extended it.
    EXPECT_EQ(cache.poll(t0 + 7s), (std::vector<Unavailable>{{Catalog::Items}}));
    // The flag and a held list can stand together: the flag speaks of the last request, and the
    // older rows remain usable.
    EXPECT_TRUE(cache.items_unavailable);
    EXPECT_EQ(held_ids(cache), (std::vector<std::uint16_t>{1}));
    // A completed list clears the flag again.
    cache.apply(piece("C", 0, 1, {4}), t0 + 8s);
    EXPECT_FALSE(cache.items_unavailable);
    // With no list held a confirmation leaves the assembly to its deadline.
    CyclopediaCache empty;
    empty.expect(Catalog::Items, t0);
    empty.apply(same(""), t0);
    EXPECT_TRUE(empty.items_pending);
}

TEST(CyclopediaCache, BestiaryPiecesBringThresholdsEvenWhenIgnored) {
    CyclopediaCache cache;
    BestiaryPart p;
    p.v = "A";
    p.part = 0;
    p.of = 0;  // ignored as a piece
    p.thresholds.table["easy"] = {1, 2, 3, 4};
    // The thresholds are taken although the count of 0 makes the piece itself invalid, so they
    // can't depend on the check of part and of.
    cache.apply(CyclopediaMsg{p}, t0);
    EXPECT_EQ(cache.thresholds, p.thresholds);
    EXPECT_FALSE(cache.bestiary_pending);
    p.of = 1;
    p.thresholds.table.clear();  // an empty table keeps the held one
    cache.apply(CyclopediaMsg{p}, t0);
    EXPECT_EQ(cache.thresholds.table.at("easy"), (std::array<std::uint32_t, 4>{1, 2, 3, 4}));
    // Piece 0 of 1 completes a list even without rows, so version A is now held.
    EXPECT_EQ(cache.version(Catalog::Bestiary), "A");
}

charms::CharmState state_at(std::uint64_t revision) {
    charms::CharmState s;
    s.revision = revision;
    return s;
}
// The expected revision names the charm state the quote was made against; the cache compares it
// with the state it holds.
charms::CharmQuote quote_for(std::uint64_t revision) {
    charms::CharmQuote q;
    q.expected_revision = revision;
    return q;
}
charms::CharmResult result_with(std::uint64_t revision) {
    charms::CharmResult r;
    r.state = state_at(revision);
    return r;
}

TEST(CyclopediaCache, CharmStateKeepsTheNewestRevision) {
    CyclopediaCache cache;
    cache.apply(CyclopediaMsg{quote_for(3)}, t0);  // no state: any quote is kept
    EXPECT_TRUE(cache.charm_quote);
    cache.apply(CyclopediaMsg{state_at(5)}, t0);
    cache.apply(CyclopediaMsg{state_at(4)}, t0);
    // Revision 4 arrived after 5 and was dropped: the revision decides, not the order of arrival.
    EXPECT_EQ(cache.charm_state->revision, 5u);
    cache.apply(CyclopediaMsg{quote_for(4)}, t0);  // made for an older state
    // The quote for 3 also outlived the arrival of state 5. A newer state doesn't remove a quote
    // already held; the check is made when a quote comes in.
    EXPECT_EQ(cache.charm_quote->expected_revision, 3u);
    cache.apply(CyclopediaMsg{quote_for(5)}, t0);
    EXPECT_EQ(cache.charm_quote->expected_revision, 5u);
    cache.apply(CyclopediaMsg{result_with(4)}, t0);
    EXPECT_EQ(cache.charm_state->revision, 5u);  // the result's older state is not taken, the result is
    EXPECT_EQ(cache.charm_result, (result_with(4)));
    // A result carries a state of its own, and a newer one moves the held state forward without a
    // separate state message.
    cache.apply(CyclopediaMsg{result_with(6)}, t0);
    EXPECT_EQ(cache.charm_state->revision, 6u);

    // Leaving the game drops the charm session; the lists and their flags stay.
    cache.apply(piece("A", 0, 1, {1}), t0);
    cache.spells_unavailable = true;
    cache.clear_session();
    EXPECT_FALSE(cache.charm_state || cache.charm_quote || cache.charm_result);
    EXPECT_EQ(cache.version(Catalog::Items), "A");
    EXPECT_TRUE(cache.spells_unavailable);
}

}  // namespace
}  // namespace kemu::game::cyclopedia
