// The house controller in the application: opening the Houses tab asks for the catalogue and listing and joins
// the answers; a listing asked while one is arriving waits for it; selecting a house asks for its state and its
// preview (at most two previews at once); a fitting state makes the selection current; an unmatched unchanged
// preview is asked for whole; the journal is loaded once per character, restores the pending operation, and
// blocks house changes when it cannot be trusted; the journal writer writes what the loader reads back.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/persist/paths.hpp"
#include "client/settings/house_journal.hpp"
#include "client/settings/journal_lock.hpp"
#include "cyclopedia/cyclopedia_support.hpp"

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using Tag = app::cyclopedia::CyclopediaMsg::Tag;
namespace houses = kemu::game::cyclopedia::houses;

constexpr std::uint64_t houses_tab = 4;

std::string catalog(int part) {
    const std::string row = part == 0 ? R"([1,"Stone Cottage",1,"Meadowbrook","1200",42,false,2,null,"p1",true,null])"
                                      : R"([2,"Mill Lane 1",1,"Meadowbrook","900",30,false,1,null,"",false,"no_preview"])";
    return R"({"t":"house_catalog","v":"houses-1","part":)" + std::to_string(part) + R"(,"parts":2,"total":2,"rows":[)" +
           row + "]}";
}
std::string listing(int snapshot) {
    return R"({"t":"house_list_state","snapshot":")" + std::to_string(snapshot) +
           R"(","part":0,"parts":1,"total":2,"rows":[[1,"1","1",null,null,null],[2,"1","1",[7,"Marla"],null,null]]})";
}
std::string house_state_text(std::uint32_t house, const char* leading_maximum = "null") {
    return R"({"t":"house_state","house_id":)" + std::to_string(house) + R"(,"generation":"1","revision":"1",
        "owner":null,"auction":null,"own":{"spendable_gold":"500","reserved_gold":"0","total_gold":"500",
        "leading_maximum":)" + leading_maximum + R"(,"escrows":[],"operations":[],"capacity":[0,0,0,0,1,1]},
        "actions":{"bid":[true,null],"propose_transfer":[false,"not_owner"],"accept_transfer":[false,"x"],
        "reject_transfer":[false,"x"],"cancel_transfer":[false,"x"],"leave":[false,"x"],"keep":[false,"x"]},
        "notice":null})";
}

struct HousesController : CyclopediaApp {
    using HousesUiRef = app::cyclopedia::houses::HousesUi&;
    HousesUiRef ui() { return app->feature<app::cyclopedia::CyclopediaFeature>().ui.houses; }
    houses::HousesCache& cache() { return app->feature<app::cyclopedia::CyclopediaFeature>().cache.houses; }
    void open_houses() {
        app->feature<app::cyclopedia::CyclopediaFeature>().ui.open = true;
        send(Tag::SelectTab, houses_tab);
    }
};

TEST_F(HousesController, TheHousesTabAsksForTheListsAndJoinsThem) {
    open_houses();
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Houses{std::nullopt}}}));
    answer_texts({catalog(1), catalog(0), listing(1)});
    ASSERT_TRUE(cache().catalog);
    EXPECT_EQ(cache().catalog->rows.size(), 2u);
    EXPECT_EQ(cache().catalog->rows[0].name, "Stone Cottage");
    ASSERT_TRUE(cache().listing);
    EXPECT_EQ(cache().listing->rows[1].owner->name, "Marla");
    // Asked again (the tab entered again), the held catalogue's version travels with it.
    send(Tag::SelectTab, std::uint64_t{0});
    (void)requests();
    send(Tag::SelectTab, houses_tab);
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Houses{"houses-1"}}}));
}

TEST_F(HousesController, AListingAskedWhileOneArrivesWaitsForIt) {
    open_houses();
    (void)requests();
    app->request_house_listing();
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(ui().listing_deferred);
    answer_texts({catalog(0), catalog(1)});
    EXPECT_TRUE(requests().empty()) << "the listing is still arriving";
    answer_texts({listing(1)});
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Houses{"houses-1"}}}));
    EXPECT_FALSE(ui().listing_deferred);
    // Offline nothing is asked and nothing waits.
    app->net.reset();
    answer_texts({R"({"t":"house_catalog","same":true,"v":"houses-1"})", listing(2)});
    app->request_house_listing();
    EXPECT_FALSE(ui().listing_deferred);
}

TEST_F(HousesController, AListingThatNeverComesTimesOutInTheFrame) {
    open_houses();
    clock.advance(5s);
    band();
    EXPECT_EQ(cache().catalog_error, houses::HouseCacheError::TimedOut);
    EXPECT_EQ(cache().listing_error, houses::HouseCacheError::TimedOut);
}

TEST_F(HousesController, SelectingAHouseAsksForItsStateAndPreview) {
    app->select_house(1);
    app->select_house(2);
    app->select_house(3);  // two previews are under way already
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::HouseState{1}}, {Request::HousePreview{1, std::nullopt}},
                                                {Request::HouseState{2}}, {Request::HousePreview{2, std::nullopt}},
                                                {Request::HouseState{3}}}));
    EXPECT_EQ(cache().selected, 3u);
    EXPECT_TRUE(ui().state_requested_at);
    // A state of another house changes nothing; the selected house's state makes it current and fills the
    // empty bid with the character's leading maximum, never a bid already typed.
    answer_texts({house_state_text(2, R"("700")")});
    EXPECT_FALSE(ui().state_fresh);
    answer_texts({house_state_text(3, R"("700")")});
    EXPECT_TRUE(ui().state_fresh);
    EXPECT_FALSE(ui().state_requested_at);
    EXPECT_EQ(ui().maximum_text, "700");
    ui().maximum_text = "900";
    app->select_house(3);
    EXPECT_FALSE(ui().state_fresh);
    answer_texts({house_state_text(3, R"("700")")});
    EXPECT_EQ(ui().maximum_text, "900");
    app->select_house(1);
    EXPECT_TRUE(ui().maximum_text.empty());
}

TEST_F(HousesController, AnUnmatchedUnchangedPreviewIsAskedForWhole) {
    app->select_house(4);
    (void)requests();
    answer_texts({R"({"t":"house_preview","same":true,"house_id":4,"v":"p9"})"});
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::HousePreview{4, std::nullopt}}}));
    EXPECT_EQ(cache().preview_assemblies.count(4), 1u);
}

TEST_F(HousesController, TheJournalRestoresThePendingOperationOfThisCharacterOnly) {
    const std::string quote_text = R"({"house_id":3,"generation":"1","revision":"1","action":{"op":"bid","maximum":"800"},
        "quote_id":"q-1","eligible":true,"reason":null,"cost":[null,null,null,null,null],"server_now":"1",
        "quote_expires_at":"60","duration_hours":null,"estimated_deadline":null,"deadline":null,"recipient":null})";
    const auto quote = houses::HouseQuote::deserialize(kemu::game::cyclopedia::json::parse(quote_text).value()).value();
    const settings::HousePending pending{
        houses::HouseMutation{std::string(48, 'a'), 3, 1, 1, "q-1", quote.action}, quote};
    ASSERT_TRUE(app->save_house_pending(pending));

    open_houses();
    EXPECT_EQ(ui().pending, pending.first);
    EXPECT_EQ(ui().pending_quote, pending.second);
    EXPECT_FALSE(ui().blocked);
    EXPECT_EQ(ui().notice, "Unresolved operation. Refresh before retrying the same request.");
    // Entering the tab selected the pending operation's house.
    EXPECT_EQ(cache().selected, 3u);

    // A record another character wrote blocks house changes for this one and is left as it is.
    const auto other = settings::encode_house_pending("Aurel", "Someone", pending).value();
    app->character = persist::CharacterKey{"Aurel", "Bea2"};
    ASSERT_TRUE(app->char_blob_save(settings::house_journal_record, other));
    app->ensure_house_journal();
    EXPECT_TRUE(ui().blocked);
    EXPECT_FALSE(ui().pending);
    EXPECT_FALSE(cache().selected) << "the cache of the former character is gone";
    EXPECT_EQ(ui().notice, "Recovery file is unreadable. House changes are blocked to protect pending funds.");
    EXPECT_EQ(app->char_blob_load(settings::house_journal_record), other);

    // Without a character the controller forgets everything, and nothing is written.
    app->character.reset();
    app->ensure_house_journal();
    EXPECT_FALSE(ui().journal.identity());
    EXPECT_FALSE(ui().blocked);
    EXPECT_EQ(app->save_house_pending(std::nullopt).error(), "Missing character identity");
}


// Two clients of one configuration directory: while another holds the character's house journal, this one reads
// nothing, sends no change and says why; once the lock is free, the next character's check takes it.
TEST_F(HousesController, AJournalAnotherClientHoldsBlocksHouseChanges) {
    const auto path = persist::char_blob_path("Aurel", "Bea", settings::house_journal_record);
    {
        auto other = settings::JournalLock::take(settings::journal_lock_path(path));
        ASSERT_TRUE(other);
        app->ensure_house_journal();
        EXPECT_TRUE(ui().blocked);
        EXPECT_FALSE(ui().journal.locked());
        EXPECT_EQ(ui().notice,
                  "Another client is using this character's houses. House changes are blocked to protect pending funds.");
        app->select_house(3);
        answer_texts({house_state_text(3)});
        ui().maximum_text = "500";
        (void)requests();
        app->feature<app::cyclopedia::CyclopediaFeature>().request_house_terms(0);
        EXPECT_TRUE(requests().empty()) << "no terms are asked while blocked";
    }
    app->character = persist::CharacterKey{"Aurel", "Cid"};
    app->ensure_house_journal();
    EXPECT_FALSE(ui().blocked);
    EXPECT_TRUE(ui().journal.locked());
    // The lock is held: a second taker is refused; leaving the game lets it go.
    const auto cid_lock = settings::journal_lock_path(persist::char_blob_path("Aurel", "Cid", settings::house_journal_record));
    EXPECT_FALSE(settings::JournalLock::take(cid_lock));
    app->leave_game();
    EXPECT_FALSE(ui().journal.locked());
    EXPECT_TRUE(settings::JournalLock::take(cid_lock));
}

// ---- The operation flow, with the fake clock: a bid from its terms to its result.

namespace flow {

std::string quote_for(std::uint32_t house, const std::string& maximum, bool eligible, const std::string& reason = "null",
                      const std::string& expires = "1060", const std::string& first_rent = R"("1200")") {
    return R"({"t":"house_quote","house_id":)" + std::to_string(house) + R"(,"generation":"1","revision":"1",
        "action":{"op":"bid","maximum":")" + maximum + R"("},"quote_id":)" + (eligible ? R"("q-1")" : "null") +
           R"(,"eligible":)" + (eligible ? "true" : "false") + R"(,"reason":)" + reason + R"(,
        "cost":{"maximum":null,"reserved_delta":null,"first_rent":)" + first_rent + R"(,"spendable_gold":null,
        "transfer_amount":null},"server_now":"1000","quote_expires_at":")" + expires + R"(","duration_hours":null,
        "estimated_deadline":null,"deadline":null,"recipient":null})";
}

std::string result_for(const std::string& request_id, const std::string& status, const std::string& code,
                       const std::string& state_text, const std::string& message = "The auction has just ended.") {
    std::string state_object = state_text;
    state_object.replace(state_object.find(R"("t":"house_state",)"), std::string(R"("t":"house_state",)").size(), "");
    return R"({"t":"house_result","request_id":")" + request_id + R"(","status":")" + status + R"(","code":")" + code +
           R"(","message":")" + message + R"(","generation":"1","revision":"1","state":)" + state_object + "}";
}

}  // namespace flow

struct HouseFlow : HousesController {
    // House 3 selected with its state current, and a bid of 5000 typed.
    void SetUp() override {
        HousesController::SetUp();
        app->select_house(3);
        answer_texts({house_state_text(3)});
        ASSERT_TRUE(ui().state_fresh);
        ui().maximum_text = "5000";
        (void)requests();
    }
    // The terms of the typed bid asked for and answered eligible after `after`.
    void quoted(std::chrono::milliseconds after = 1s) {
        app->feature<app::cyclopedia::CyclopediaFeature>().request_house_terms(0);
        ASSERT_EQ(requests().size(), 1u);
        clock.advance(after);
        answer_texts({flow::quote_for(3, "5000", true)});
    }
};

TEST_F(HouseFlow, ABidGoesFromItsTermsThroughTheJournalToBidPlaced) {
    app->feature<app::cyclopedia::CyclopediaFeature>().request_house_terms(0);
    const auto asked = requests();
    ASSERT_EQ(asked.size(), 1u);
    const auto* terms = std::get_if<Request::HouseQuote>(&asked[0].value);
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->action, (houses::HouseAction{houses::HouseAction::Bid{5000, std::nullopt}}));
    EXPECT_EQ(ui().notice, "Checking the price and requirements...");
    // Taken within 4 whole seconds: held for its 60 s, the dialog's terms.
    clock.advance(4900ms);
    answer_texts({flow::quote_for(3, "5000", true)});
    ASSERT_TRUE(ui().quote);
    EXPECT_FALSE(ui().notice);
    EXPECT_EQ(*ui().quote_deadline, clock.now() + 60s);

    app->feature<app::cyclopedia::CyclopediaFeature>().confirm_house_action();
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 1u);
    const auto* mutate = std::get_if<Request::HouseMutate>(&sent[0].value);
    ASSERT_TRUE(mutate);
    const auto id = mutate->mutation.request_id;
    EXPECT_EQ(id.size(), 48u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(ui().notice, "Waiting for server receipt...");
    EXPECT_FALSE(ui().quote);
    // Journaled before it left.
    const auto journal = settings::decode_house_pending(*app->char_blob_load(settings::house_journal_record), "Aurel", "Bea");
    ASSERT_TRUE(journal && *journal);
    EXPECT_EQ((*journal)->first, mutate->mutation);

    // A result for another request id changes nothing; the matching "ok" resolves it.
    answer_texts({flow::result_for(std::string(48, '0'), "committed", "ok", house_state_text(3))});
    EXPECT_TRUE(ui().pending);
    answer_texts({flow::result_for(id, "committed", "ok", house_state_text(3))});
    EXPECT_FALSE(ui().pending);
    EXPECT_EQ(ui().notice, "Bid placed.");
    EXPECT_EQ(settings::decode_house_pending(*app->char_blob_load(settings::house_journal_record), "Aurel", "Bea").value(),
              std::nullopt);
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Houses{std::nullopt}}})) << "the listing is asked again";
}

// The server's "replayed" with "ok" confirms a change it had made before, as a retry after a lost answer finds it:
// it resolves the journal and shows the success; a replayed refusal says why.
TEST_F(HouseFlow, AReplayedOkIsTheBidPlacedBeforeAndAReplayedRefusalSaysWhy) {
    struct Case {
        const char* code;
        const char* message;
        const char* notice;
    };
    const Case cases[] = {
        {"ok", "This change was made before.", "Bid placed."},
        {"auction_expired", "The auction has just ended.", "The auction has just ended."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        (void)requests();
        quoted();
        app->feature<app::cyclopedia::CyclopediaFeature>().confirm_house_action();
        const auto id = std::get<Request::HouseMutate>(requests().at(0).value).mutation.request_id;
        answer_texts({flow::result_for(id, "replayed", c.code, house_state_text(3), c.message)});
        EXPECT_FALSE(ui().pending);
        EXPECT_EQ(ui().notice, c.notice);
        EXPECT_EQ(settings::decode_house_pending(*app->char_blob_load(settings::house_journal_record), "Aurel", "Bea").value(),
                  std::nullopt);
    }
}

TEST_F(HouseFlow, ARejectedBidShowsItsReasonNeverBidPlaced) {
    quoted();
    app->feature<app::cyclopedia::CyclopediaFeature>().confirm_house_action();
    const auto id = std::get<Request::HouseMutate>(requests().at(0).value).mutation.request_id;
    answer_texts({flow::result_for(id, "rejected", "auction_expired", house_state_text(3))});
    EXPECT_EQ(ui().notice, "The auction has just ended.");
    EXPECT_FALSE(ui().pending);
    // Code "ok" on a result that was not committed is no success either: it says what the server said, and a
    // result that says nothing still ends in words.
    struct Case {
        const char* status;
        const char* code;
        const char* message;
        const char* notice;
    };
    const Case cases[] = {
        {"rejected", "ok", "The auction has just ended.", "The auction has just ended."},
        {"stale", "ok", "The auction has just ended.", "The auction has just ended."},
        {"rejected", "ok", "", "This action is unavailable. Refresh for current requirements."},
        {"stale", "ok", "", "This action is unavailable. Refresh for current requirements."},
        {"rejected", "auction_expired", "", "The auction has ended. Refresh for the result."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.code + " '" + c.message + "'");
        (void)requests();
        quoted();
        app->feature<app::cyclopedia::CyclopediaFeature>().confirm_house_action();
        const auto again = std::get<Request::HouseMutate>(requests().at(0).value).mutation.request_id;
        answer_texts({flow::result_for(again, c.status, c.code, house_state_text(3), c.message)});
        EXPECT_FALSE(ui().pending);
        EXPECT_EQ(ui().notice, c.notice);
    }
}

TEST_F(HouseFlow, AnOperationTheNetworkNoLongerTakesSaysItWasNotSentAndWaitsForRetry) {
    quoted();
    fake_net.close_commands();
    app->feature<app::cyclopedia::CyclopediaFeature>().confirm_house_action();
    EXPECT_TRUE(ui().pending) << "journaled, so that Retry sends it unchanged";
    EXPECT_FALSE(ui().mutation_sent_at);
    EXPECT_EQ(ui().notice, "The request could not be sent. Retry the same operation.");
    const auto journal = settings::decode_house_pending(*app->char_blob_load(settings::house_journal_record), "Aurel", "Bea");
    ASSERT_TRUE(journal && *journal);
    EXPECT_EQ((*journal)->first, *ui().pending);
    EXPECT_TRUE(app->house_retry_enabled());
}

TEST_F(HouseFlow, TermsAreTakenOnlyInTimeAndHeldOnlyUntilTheyLapse) {
    // At 5 whole seconds the quote is ignored, and the terms time out.
    app->feature<app::cyclopedia::CyclopediaFeature>().request_house_terms(0);
    clock.advance(5s);
    answer_texts({flow::quote_for(3, "5000", true)});
    EXPECT_FALSE(ui().quote);
    band();
    EXPECT_EQ(ui().notice, "Terms request timed out. Refresh and try again.");
    // A quote expiring at its own server time is refused silently; another action's quote is ignored.
    app->feature<app::cyclopedia::CyclopediaFeature>().request_house_terms(0);
    answer_texts({flow::quote_for(3, "5001", true), flow::quote_for(3, "5000", true, "null", "1000")});
    EXPECT_FALSE(ui().quote);
    EXPECT_FALSE(ui().notice);
    // Held for 60 s of the client's own clock.
    (void)requests();
    quoted();
    clock.advance(59s);
    band();
    EXPECT_TRUE(ui().quote);
    clock.advance(1s);
    band();
    EXPECT_FALSE(ui().quote);
    EXPECT_EQ(ui().notice, "Terms expired. Request a fresh quote.");
}

TEST_F(HouseFlow, TermsThatOutlastTheClockHaveNoDeadlineAndLapseAtTheNextFrame) {
    // Lives past 2^63 nanoseconds of the monotonic clock, up to the largest house number, from a server now of 1000.
    for (const std::string expires : {"9300001000", "9223372036854775807"}) {
        (void)requests();
        app->feature<app::cyclopedia::CyclopediaFeature>().request_house_terms(0);
        ASSERT_EQ(requests().size(), 1u);
        answer_texts({flow::quote_for(3, "5000", true, "null", expires)});
        ASSERT_TRUE(ui().quote) << expires;
        EXPECT_FALSE(ui().quote_deadline) << expires;
        app->feature<app::cyclopedia::CyclopediaFeature>().confirm_house_action();
        EXPECT_TRUE(requests().empty()) << expires << ": terms without a deadline are not confirmed";
        band();
        EXPECT_FALSE(ui().quote) << expires;
        EXPECT_EQ(ui().notice, "Terms expired. Request a fresh quote.") << expires;
    }
    // Terms for a span the clock still holds keep their exact deadline.
    (void)requests();
    app->feature<app::cyclopedia::CyclopediaFeature>().request_house_terms(0);
    answer_texts({flow::quote_for(3, "5000", true, "null", "9000001000")});
    EXPECT_EQ(ui().quote_deadline, clock.now() + std::chrono::seconds(9'000'000'000));
}

TEST_F(HouseFlow, AJournalEntryItsReaderWouldRefuseIsNeitherWrittenNorSent) {
    // The record of this bid for a character named by n bytes, so that a name makes it exactly `size` bytes.
    auto parsed = kemu::game::cyclopedia::parse(flow::quote_for(3, "5000", true));
    ASSERT_TRUE(parsed);
    const auto& quote = std::get<houses::HouseQuote>(std::get<kemu::game::cyclopedia::HouseMessage>(parsed->value).message->value);
    const houses::HouseMutation mutation{std::string(48, 'a'), 3, 1, 1, *quote.quote_id, quote.action};
    const std::size_t bare = settings::encode_house_pending("Aurel", "", settings::HousePending{mutation, quote})->size();
    struct Case {
        std::size_t size;
        bool sent;
    };
    for (const auto c : {Case{settings::max_house_journal_bytes, true}, Case{settings::max_house_journal_bytes + 1, false}}) {
        // Names of one letter each: their first 255 bytes name their record's folder, which they must not share.
        const std::string name(c.size - bare, c.sent ? 'c' : 'd');
        app->character = persist::CharacterKey{"Aurel", name};
        app->ensure_house_journal();
        app->select_house(3);
        answer_texts({house_state_text(3)});
        ASSERT_TRUE(ui().state_fresh) << c.size;
        ASSERT_FALSE(ui().blocked) << c.size << " " << ui().notice.value_or("");
        ui().maximum_text = "5000";
        (void)requests();
        quoted();
        ASSERT_TRUE(ui().quote);
        app->feature<app::cyclopedia::CyclopediaFeature>().confirm_house_action();
        const auto sent = requests();
        const auto journal = app->char_blob_load(settings::house_journal_record);
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u) << c.size;
            ASSERT_TRUE(journal);
            EXPECT_EQ(journal->size(), c.size);
            EXPECT_TRUE(ui().pending);
        } else {
            EXPECT_TRUE(sent.empty()) << c.size;
            EXPECT_FALSE(journal) << "nothing is written";
            EXPECT_FALSE(ui().pending);
            EXPECT_TRUE(ui().quote) << "the terms stay held";
            EXPECT_EQ(ui().notice, "Could not save recovery. No request was sent.");
        }
    }
}

TEST_F(HouseFlow, ARefusedBidTellsHowMuchGoldItNeeds) {
    app->feature<app::cyclopedia::CyclopediaFeature>().request_house_terms(0);
    answer_texts({flow::quote_for(3, "5000", false, R"("insufficient_funds")", "1060", R"("1000")")});
    EXPECT_EQ(ui().shortfall, (app::cyclopedia::houses::HouseShortfall{6000}));
    EXPECT_FALSE(ui().notice);
    app->feature<app::cyclopedia::CyclopediaFeature>().request_house_terms(0);
    answer_texts({flow::quote_for(3, "5000", false, R"("insufficient_funds")", "1060", "null")});
    EXPECT_EQ(ui().shortfall, (app::cyclopedia::houses::HouseShortfall{std::nullopt})) << "no catalogue: unknown";
    app->feature<app::cyclopedia::CyclopediaFeature>().request_house_terms(0);
    answer_texts({flow::quote_for(3, "5000", false, R"("house_owned")")});
    EXPECT_EQ(ui().notice, "This house already has an owner.");
}

TEST_F(HouseFlow, ConfirmingNeedsTheLeftButtonAndAStateThatHasNotMoved) {
    quoted();
    app->routing.other_button_held = true;
    app->feature<app::cyclopedia::CyclopediaFeature>().confirm_house_action();
    EXPECT_TRUE(requests().empty());
    app->routing.other_button_held = false;
    // A newer state of the house drops the held terms.
    answer_texts({R"({"t":"house_state","house_id":3,"generation":"1","revision":"2","owner":null,"auction":null,
        "own":{"spendable_gold":"500","reserved_gold":"0","total_gold":"500","leading_maximum":null,"escrows":[],
        "operations":[],"capacity":[0,0,0,0,1,1]},"actions":{"bid":[true,null],"propose_transfer":[false,"x"],
        "accept_transfer":[false,"x"],"reject_transfer":[false,"x"],"cancel_transfer":[false,"x"],"leave":[false,"x"],
        "keep":[false,"x"]},"notice":null})"});
    EXPECT_FALSE(ui().quote);
    EXPECT_EQ(ui().notice, "State changed. Request fresh terms.");
    app->feature<app::cyclopedia::CyclopediaFeature>().confirm_house_action();
    EXPECT_TRUE(requests().empty());
}

TEST_F(HouseFlow, AnUnansweredOperationIsSentAgainUnchanged) {
    quoted();
    app->feature<app::cyclopedia::CyclopediaFeature>().confirm_house_action();
    const auto first = std::get<Request::HouseMutate>(requests().at(0).value).mutation;
    EXPECT_FALSE(app->house_retry_enabled()) << "its reply is awaited";
    clock.advance(5s);
    band();
    EXPECT_EQ(ui().notice, "No reply yet. Retry the same operation safely.");
    ASSERT_TRUE(app->house_retry_enabled());
    app->feature<app::cyclopedia::CyclopediaFeature>().retry_house_operation();
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::HouseMutate{first}}}));
    EXPECT_EQ(ui().notice, "Retrying the exact pending operation...");
    // A house error for the selected house keeps the operation and asks for a refresh.
    answer_texts({R"({"t":"house_error","house_id":3,"code":"busy","message":"The world is busy."})"});
    EXPECT_EQ(ui().notice, "The world is busy. Refresh, then retry any pending operation unchanged.");
    EXPECT_TRUE(ui().pending);
    EXPECT_FALSE(app->house_retry_enabled()) << "its state is no longer current";
}

}  // namespace
}  // namespace vandel::testing
