// The charm controller through the application: price requests, which quotes it accepts, confirmation with its
// journal written before the send, results, the 5 s time-outs while the window is open, Retry Same with the
// same bytes, the journal restored after a restart, refusals before anything is written or sent, and the
// button rules and texts the page and the creature page share.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/persist/paths.hpp"
#include "client/settings/charm_pending.hpp"
#include "client/support/button_overlap.hpp"
#include "client/support/persist_env.hpp"
#include "cyclopedia/cyclopedia_support.hpp"
#include "ui/widgets/window.hpp"

namespace vandel::testing::charms_controller {
namespace {

using namespace std::chrono_literals;
using namespace kemu::game::cyclopedia::charms;
using kemu::game::cyclopedia::CyclopediaMsg;
using Tag = app::cyclopedia::CyclopediaMsg::Tag;
namespace ch = app::cyclopedia::charms;

// Builds a catalogue row whose default grades cost 100 points, 300 points and 600 gold. Tests
// count on that ladder: the 500 points of `state_at` pay for grade 1 or 2, while grade 3 needs
// gold, which that state doesn't hold. Changing a price here changes which buttons can act in the
// tests below.
CharmRow row(CharmKey key, CharmCategory category, std::vector<CharmGrade> grades = {{1, 100, CharmCurrency::Points, 0, "g1"},
                                                                                 {2, 300, CharmCurrency::Points, 5, "g2"},
                                                                                 {3, 600, CharmCurrency::Gold, 25, "g3"}}) {
    CharmRow r;
    r.key = key;
    r.name = std::string(name(key));
    r.category = category;
    r.grades = std::move(grades);
    r.art_key = key;
    return r;
}

// The default hash has to equal the `v` of the catalogue part in `arrive()`, since a quote is only
// taken when revision and hash both match. The two creatures differ on purpose: the rat can take a
// Major charm and the cave spider can't, though a Minor charm can go to the spider.
CharmState state_at(std::uint64_t revision, std::string hash = "h1") {
    CharmState s;
    s.revision = revision;
    s.catalog_hash = std::move(hash);
    s.available_points = 500;
    s.echoes = 10;
    s.active_limit = 2;
    s.creatures = {{"rat", 1, "Rat", 3, true, true}, {"cave_spider", 3, "Cave Spider", 2, false, true}};
    return s;
}

// The defaults give an eligible quote for catalogue "h1", so a test spoils one argument at a time
// to see that this argument alone gets the quote ignored or refused. The price of 100 points is
// that of grade 1 in `row()`, whatever action is passed.
CharmQuote quote_for(CharmAction action, std::uint64_t revision, bool eligible = true, std::optional<std::string> reason = {},
                     std::string hash = "h1") {
    CharmQuote q;
    q.quote_id = "q-1";
    q.action = std::move(action);
    q.expected_revision = revision;
    q.catalog_hash = std::move(hash);
    q.cost = {CharmCurrency::Points, 100};
    q.eligible = eligible;
    q.reason = std::move(reason);
    return q;
}

// The request and the quote that answers it are both built from this one action. The controller
// compares the two, so a different grade or kind of action counts as an answer to something else.
const CharmAction buy_ember{CharmAction::Purchase{CharmKey::EmberBrand, 1}};

// Drives the controller from outside: `send` passes in a player's action, `answer` a server
// message, and `requests()` hands over what was sent since it was last called. Because
// `requests()` empties the list, a test that skips reading it carries old requests into its next
// comparison.
class CharmControllerApp : public CyclopediaApp {
protected:
    app::cyclopedia::CyclopediaFeature& cyclopedia() const {
        return app->feature<app::cyclopedia::CyclopediaFeature>();
    }

    void SetUp() override {
        CyclopediaApp::SetUp();
        // Price and reply time-outs fire only while the window is open, so it has to be open
        // before the first frame of a test.
        cyclopedia().ui.open = true;
        cyclopedia().ui.tab = Tab::Charms;
    }
    ch::CharmsUi& ui() { return cyclopedia().ui.charms; }
    // The catalogue and a state at `revision`: the controller is ready.
    void arrive(std::uint64_t revision = 5) {
        // A catalogue complete in one part, 0 of 1. Ember Brand is the first Major row, which is
        // why `SelectCharm` with index 0 picks it throughout; Echo Strike is the only Minor one.
        kemu::game::cyclopedia::CharmsPart part;
        part.v = "h1";
        part.part = 0;
        part.of = 1;
        part.rows = {row(CharmKey::EmberBrand, CharmCategory::Major), row(CharmKey::EchoStrike, CharmCategory::Minor)};
        // Catalogue and state arrive in one update. The journal is loaded on the first of these
        // messages, so the state that follows it already counts as fresh.
        answer({CyclopediaMsg{part}, CyclopediaMsg{state_at(revision)}});
    }
    // The raw text of the record, or none when there is no file. Tests use it where a missing file
    // and an emptied record must be told apart, which `journaled()` can't do.
    std::optional<std::string> journal() { return persist::load_blob_from(persist::char_blob_path("Aurel", "Bea", settings::charm_pending_record)); }
    // Gives the mutation only if the record exists, decodes for this character and holds one. No
    // file, unreadable text and a null mutation all come back as none.
    std::optional<CharmMutation> journaled() {
        const auto text = journal();
        if (!text) return std::nullopt;
        auto m = settings::decode_charm_pending(*text, "Aurel", "Bea");
        return m ? *m : std::nullopt;
    }
    // Asks a price for buying Ember Brand grade 1 and has it accepted.
    void hold_quote() {
        // Needs `arrive()` at revision 5 and an empty request list, because the list must then
        // hold exactly the one price request. An `ASSERT` that fails here only leaves this helper;
        // the calling test goes on, so its later failures may be consequences of this one.
        send(Tag::SelectCharm, std::uint64_t{0});
        send(Tag::PurchaseCharm);
        ASSERT_EQ(requests(), (std::vector<Request>{{Request::CharmQuote{buy_ember, 5}}}));
        answer({CyclopediaMsg{quote_for(buy_ember, 5)}});
        ASSERT_TRUE(ui().quote);
    }
    // One poll at the fake clock's time. Advancing the clock alone changes nothing in the
    // controller; a time-out shows only after the next poll.
    void frame() { app->poll_cyclopedia(clock.now()); }
};

TEST_F(CharmControllerApp, AcceptsOnlyTheQuoteOfTheOutstandingRequestAtTheCachedRevisionAndCatalogue) {
    arrive();
    send(Tag::SelectCharm, std::uint64_t{0});
    EXPECT_EQ(ui().grade, 1);  // not owned: grade 1
    send(Tag::PurchaseCharm);
    EXPECT_EQ(ui().status, "Requesting a price...");
    ASSERT_EQ(requests().size(), 1u);
    // Quotes that answer something else are ignored; the request stays outstanding.
    const CharmQuote ignored[] = {
        quote_for(CharmAction{CharmAction::Purchase{CharmKey::EmberBrand, 2}}, 5),
        quote_for(CharmAction{CharmAction::Clear{CharmKey::EmberBrand}}, 5),
        quote_for(buy_ember, 4),
        quote_for(buy_ember, 5, true, {}, "h2"),
    };
    // Each quote misses in one respect: grade 2 for grade 1, a clear for a purchase, revision 4
    // for 5, hash "h2" for "h1". As the request survives each of them, all four are tested against
    // the same outstanding request.
    for (const auto& q : ignored) {
        answer({CyclopediaMsg{q}});
        EXPECT_FALSE(ui().quote);
        EXPECT_TRUE(ui().quote_request);
    }
    // The refused ones end the request with their text.
    struct Refused {
        std::optional<std::string> reason;
        std::string text;
    };
    // Three ways to a text: no reason gives the plain refusal, a known code its own sentence, and
    // an unknown code the general sentence that asks for a refresh, so a raw code never reaches
    // the player here.
    const Refused refused[] = {{std::nullopt, "This action is unavailable."}, {"slot_limit", "No active slots available"},
                               {"odd_code", "This action is unavailable. Refresh to continue."}};
    for (const auto& r : refused) {
        // On the first pass the request from the start of the test is still outstanding and this
        // refusal answers it. Later passes need the new request made here, since the refusal
        // before ended the old one.
        send(Tag::PurchaseCharm);
        answer({CyclopediaMsg{quote_for(buy_ember, 5, false, r.reason)}});
        EXPECT_FALSE(ui().quote);
        EXPECT_FALSE(ui().quote_request);
        EXPECT_EQ(ui().status, r.text);
    }
    // The eligible one is held (the dialog shows it) until a newer state makes it stale.
    send(Tag::PurchaseCharm);
    answer({CyclopediaMsg{quote_for(buy_ember, 5)}});
    ASSERT_TRUE(ui().quote);
    EXPECT_EQ(ui().status, std::nullopt);
    // The held quote was priced at revision 5; a state at 6 means the server would judge it
    // against other data, so it is dropped and the player is told to ask again.
    answer({CyclopediaMsg{state_at(6)}});
    EXPECT_FALSE(ui().quote);
    EXPECT_EQ(ui().status, "State changed. Request a new price.");
}

TEST_F(CharmControllerApp, ConfirmJournalsBeforeSendingAndTheResultEmptiesTheJournal) {
    arrive();
    hold_quote();
    (void)requests();
    send(Tag::ConfirmCharmAction);
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 1u);
    // `get_if` gives null when the request is of another kind, so a wrong kind fails the assertion
    // instead of throwing.
    const auto* mutate = std::get_if<Request::CharmMutate>(&sent[0].value);
    ASSERT_TRUE(mutate);
    const auto& m = mutate->mutation;
    // 24 random bytes as 48 lower-case hexadecimal digits.
    ASSERT_EQ(m.request_id.size(), 48u);
    EXPECT_TRUE(std::ranges::all_of(m.request_id, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }));
    // The id is random, so it is copied from the mutation itself; what this line really checks is
    // the revision 5, the quote id and the action. The next line then compares the journal with
    // all four, the id included.
    EXPECT_EQ(m, (CharmMutation{m.request_id, 5, "q-1", buy_ember}));
    EXPECT_EQ(journaled(), m);
    EXPECT_EQ(ui().status, "Waiting for the server...");
    // Confirming uses the quote up: from here on the operation lives in `pending` and in the
    // journal, and the dialog has nothing left to confirm.
    EXPECT_FALSE(ui().quote);

    // A result for another request id (one character apart) changes nothing.
    CharmResult other;
    other.request_id = m.request_id;
    // Swapping the last character keeps the id at 48 hexadecimal digits, so the result is turned
    // away for not matching and not for its form.
    other.request_id.back() = other.request_id.back() == 'a' ? 'b' : 'a';
    other.code = "ok";
    other.state = state_at(6);
    answer({CyclopediaMsg{other}});
    EXPECT_TRUE(ui().pending);
    EXPECT_EQ(journaled(), m);
    // Its own result empties the journal and says what the code means.
    CharmResult mine = other;
    // Everything but the id is copied from the ignored result, so the id alone decides. The status
    // is never set here, which means the default of `CharmResult` must be one that counts as
    // saved.
    mine.request_id = m.request_id;
    answer({CyclopediaMsg{mine}});
    EXPECT_FALSE(ui().pending);
    EXPECT_EQ(ui().status, "Charm change saved.");
    // The raw text is compared because an emptied journal is still a record: the file stays, names
    // its character and world, and holds a null mutation.
    EXPECT_EQ(journal(), R"({"character":"Bea","mutation":null,"version":1,"world":"Aurel"})");
}

TEST_F(CharmControllerApp, OnlyACommittedOrReplayedResultSaysTheChangeWasSaved) {
    arrive();
    struct Case {
        CharmResultStatus status;
        std::string code, message, text;
    };
    // With a status that saved nothing, the code "ok" can't be taken at its word. The server's
    // message is shown if it says something; an empty one, or one that only repeats the code,
    // gives way to the general text. A replay shows the saved text even when a message came with
    // it.
    const Case cases[] = {
        {CharmResultStatus::Committed, "ok", "", "Charm change saved."},
        {CharmResultStatus::Rejected, "ok", "", "This action is unavailable. Refresh to continue."},
        {CharmResultStatus::Rejected, "ok", "ok", "This action is unavailable. Refresh to continue."},
        {CharmResultStatus::Rejected, "ok", "The charm desk is closed.", "The charm desk is closed."},
        {CharmResultStatus::Stale, "ok", "", "This action is unavailable. Refresh to continue."},
        {CharmResultStatus::Conflict, "ok", "", "This action is unavailable. Refresh to continue."},
        // A replay is the server confirming the change it had already made.
        {CharmResultStatus::Replayed, "ok", "", "Charm change saved."},
        {CharmResultStatus::Replayed, "ok", "This change was made before.", "Charm change saved."},
        {CharmResultStatus::Rejected, "slot_limit", "", "No active slots available"},
    };
    // Every pass runs a whole operation from price to result, so it also shows that each kind of
    // result frees the controller for the next purchase.
    for (const auto& c : cases) {
        hold_quote();
        send(Tag::ConfirmCharmAction);
        const auto sent = requests();
        ASSERT_EQ(sent.size(), 1u);
        CharmResult result;
        result.request_id = std::get<Request::CharmMutate>(sent[0].value).mutation.request_id;
        result.status = c.status;
        result.code = c.code;
        result.message = c.message;
        // The state stays at revision 5 because `hold_quote()` expects its request, and sends its
        // quote, at that revision on the next pass.
        result.state = state_at(5);
        answer({CyclopediaMsg{result}});
        EXPECT_FALSE(ui().pending) << c.text;
        EXPECT_EQ(ui().status, c.text) << static_cast<int>(c.status) << " " << c.code;
        // A refused change must leave the journal too. If it stayed there, a restart would bring
        // back as pending an operation the server had already answered.
        EXPECT_EQ(journaled(), std::nullopt);
    }
}

TEST_F(CharmControllerApp, TimeOutsAfterFiveWholeSecondsWhileTheWindowIsOpenAndRetrySendsTheSameBytes) {
    arrive();
    // A price request unanswered for 5 s.
    send(Tag::SelectCharm, std::uint64_t{0});
    send(Tag::PurchaseCharm);
    // One millisecond short of 5 s, then exactly 5 s: the limit itself counts as overdue.
    clock.advance(4999ms);
    frame();
    EXPECT_TRUE(ui().quote_request);
    clock.advance(1ms);
    frame();
    EXPECT_FALSE(ui().quote_request);
    EXPECT_EQ(ui().status, "Price request timed out. Try again.");
    (void)requests();

    // The price request that timed out was read away above, since `hold_quote()` accepts only a
    // list with its own request in it.
    hold_quote();
    send(Tag::ConfirmCharmAction);
    const auto first = requests().at(0);
    // Closed, the window lets no time-out fire; opened again, the overdue one fires on its first frame.
    cyclopedia().ui.open = false;
    clock.advance(10s);
    EXPECT_TRUE(ui().sent_at);
    cyclopedia().ui.open = true;
    frame();
    // Clearing `sent_at` while `pending` stays is what "awaiting retry" means. The controls offer
    // Retry Same in that state only; with `sent_at` set the operation is in flight and no button
    // acts.
    EXPECT_FALSE(ui().sent_at);
    EXPECT_EQ(ui().status, "No reply yet. Retry the same operation safely.");
    EXPECT_TRUE(ch::charm_controls(ui(), cyclopedia().cache, ch::ready(ui(), cyclopedia().cache)).retry);
    // Retry Same: byte for byte the request first sent.
    send(Tag::RetryCharmOperation);
    const auto again = requests();
    ASSERT_EQ(again.size(), 1u);
    // Comparing the JSON text covers the request id, revision, quote id and action at once. A
    // retry with a fresh id would be a second operation to the server and not a repeat of the
    // first.
    EXPECT_EQ(again[0].to_json(), first.to_json());
    EXPECT_EQ(ui().status, "Retrying the same operation...");
    // A second retry waits for this one's reply.
    send(Tag::RetryCharmOperation);
    EXPECT_TRUE(requests().empty());
}

TEST_F(CharmControllerApp, AHeldPriceLeavesOnlyItsDialogTakingInputAndAWindowOverBothTakesTheKeys) {
    arrive();
    band();
    auto& tree = *app->ui.tree;
    EXPECT_FALSE(tree.root("cyclopedia")->inert);
    hold_quote();
    band();
    ASSERT_TRUE(tree.is_open("cyc_charm_confirm"));
    EXPECT_TRUE(tree.root("cyclopedia")->inert) << "the window waits for the price to be answered";
    EXPECT_FALSE(tree.root("cyc_charm_confirm")->inert);
    // Another window of the client opened over both stands over them: the dialog takes the pointer only where it
    // shows, and lets the keys pass to the keys of open windows, which give them to the window on top.
    app->feature<app::options::OptionsFeature>().window.open = true;
    show_dialogs();
    // `top_window` gives the index of a root, and the key check makes sure that the options window
    // really is on top before the input rules are tested.
    ASSERT_EQ(tree.roots()[*tree.top_window(kemu::ui::input::BandRange::all())].key, "options");
    EXPECT_TRUE(tree.root("cyclopedia")->inert);
    EXPECT_FALSE(tree.root("cyc_charm_confirm")->inert);
    // The flag tells the sync that a key event is being routed. The dialog is live for the pointer
    // on the line before and inert after this call, although no window moved: the answer depends
    // on the kind of event.
    app->sync_cyclopedia_root(true);  // a key event
    EXPECT_TRUE(tree.root("cyc_charm_confirm")->inert);
    app->feature<app::options::OptionsFeature>().window.open = false;
    show_dialogs();
    app->sync_cyclopedia_root(true);  // on top again, the dialog takes its keys (Escape cancels it)
    EXPECT_FALSE(tree.root("cyc_charm_confirm")->inert);
    // The price answered (here: cancelled), the window takes input again.
    send(Tag::DropCharmQuote);
    band();
    EXPECT_FALSE(tree.is_open("cyc_charm_confirm"));
    EXPECT_FALSE(tree.root("cyclopedia")->inert);
}

TEST_F(CharmControllerApp, TheFooterHasTheNoticeAtItsStartAndTheButtonsAtItsEnd) {
    arrive();
    hold_quote();
    send(Tag::ConfirmCharmAction);  // pending: "Retry Same" shows beside "Refresh"
    band();
    auto& tree = *app->ui.tree;
    const auto window = tree.logical_rect("cyclopedia");
    const auto notice = tree.logical_rect("cyclopedia/notice");
    const auto retry = tree.logical_rect("cyclopedia/retry");
    const auto refresh = tree.logical_rect("cyclopedia/refresh");
    // The rectangles are missing for parts that weren't laid out, so all four are checked before
    // any is read.
    ASSERT_TRUE(window && notice && retry && refresh);
    const float inset = kemu::ui::widgets::window::INSET;
    EXPECT_EQ(notice->x, window->x + inset) << "the notice starts the row";
    // The right edge of the button, its x plus its width, has to meet the window's right edge less
    // the inset, just as the notice starts one inset from the left.
    EXPECT_EQ(refresh->x + refresh->w, window->x + window->w - inset) << "Refresh ends it, at the right edge";
    EXPECT_LT(retry->x, refresh->x);
    // The spacer stands between the notice and the buttons: more room than two gaps of the row.
    EXPECT_GT(retry->x - (notice->x + notice->w), 8.0f);
}

TEST_F(CharmControllerApp, AScrollBarsOffsetIsKeptWithinItsListAndOneThatIsNotANumberIsRefused) {
    arrive();
    band();
    // Twelve cards as the window was last built: four rows of 58 px, 4 px below, in a view of 178 px (the
    // greatest offset 58); two description lines fit their view (0).
    auto& built = *cyclopedia().ui.window_key->charms;
    built.rows.resize(12, built.rows.front());
    built.lines = {"one", "two"};
    constexpr float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        Tag tag;
        float to, expected;
    };
    const Case cases[] = {
        {Tag::CharmCardsScrollTo, 30, 30},          {Tag::CharmCardsScrollTo, 500, 58},
        {Tag::CharmCardsScrollTo, -4, 0},           {Tag::CharmCardsScrollTo, nan, 20},
        {Tag::CharmCardsScrollTo, inf, 20},         {Tag::CharmCardsScrollTo, -inf, 20},
        {Tag::CharmDescriptionScrollTo, 100, 0},    {Tag::CharmDescriptionScrollTo, nan, 20},
        {Tag::CharmCreaturesScrollTo, 100, 0},      {Tag::CharmCreaturesScrollTo, inf, 20},
    };
    for (const auto& c : cases) {
        // Has to be a reference: the case first sets the offset to 20 through it and then reads
        // what the controller wrote to the same field.
        float& offset = c.tag == Tag::CharmCardsScrollTo         ? ui().cards_offset
                        : c.tag == Tag::CharmDescriptionScrollTo ? ui().description_offset
                                                                 : ui().creatures_offset;
        // Starting from 20 keeps the outcomes apart: a refused value leaves 20, while a limited
        // one ends at 0 or 58. An infinity is refused like a NaN and isn't limited to the nearest
        // end.
        offset = 20;
        send(c.tag, c.to);
        EXPECT_EQ(offset, c.expected) << static_cast<int>(c.tag) << " to " << c.to;
    }
}

TEST_F(CharmControllerApp, RefusesBeforeWritingOrSending) {
    arrive();
    hold_quote();
    // The request text is limited to 1024 bytes: 1024 is sent, 1025 is refused with nothing written.
    const auto mutate_size = [&](std::size_t quote_id) {
        CharmMutation m{std::string(48, 'a'), 5, std::string(quote_id, 'x'), buy_ember};
        return net::CyclopediaRequest{Request::CharmMutate{m}}.to_json().size();
    };
    const std::size_t base = mutate_size(0);
    // Fills the text up to exactly 1025 bytes. If the request took 200 bytes with an empty quote
    // id, for example, the id would be 825 characters long here and 824 for the one that fits.
    ui().quote->quote_id = std::string(1025 - base, 'x');
    send(Tag::ConfirmCharmAction);
    EXPECT_EQ(ui().status, "The quoted request is too large. Refresh and try again.");
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(journal());
    // The refusal comes before the quote is used up, which is why the same held quote can be
    // shortened below and confirmed.
    EXPECT_TRUE(ui().quote);
    ui().quote->quote_id = std::string(1024 - base, 'x');
    send(Tag::ConfirmCharmAction);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_TRUE(journaled());
}

TEST_F(CharmControllerApp, WithoutACharacterNothingIsJournaledOrSentAndTheSaveSaysWhy) {
    arrive();
    hold_quote();
    // Taken away only after the price is held, so that the confirmation gets as far as the save
    // and fails there.
    app->character.reset();
    // The save reports its error to the caller, and the confirmation below turns the same error
    // into a log line with the cause and a plainer status for the player.
    EXPECT_EQ(app->save_charm_pending(std::nullopt).error(), "Character identity is unavailable");
    LogCapture log;
    send(Tag::ConfirmCharmAction);
    EXPECT_EQ(ui().status, "Could not save local recovery. Please try again.");
    EXPECT_TRUE(log.contains("charms: pending operation could not be saved e=Character identity is unavailable")) << log.text();
    EXPECT_TRUE(requests().empty());
    // An operation that couldn't be journaled must not become pending: after a restart nothing
    // would know of it, so it is neither sent nor kept.
    EXPECT_FALSE(ui().pending);
    EXPECT_TRUE(ui().quote) << "the price stays held for another attempt";
    EXPECT_FALSE(journal());
}

// The purchase button clicked as the player clicks it, through the input routing and the toolkit: while it cannot
// act it looks disabled, says why and asks for nothing; once it can, the click asks for a price.
TEST_F(CharmControllerApp, ADisabledPurchaseSaysWhyWhenClicked) {
    arrive();
    struct Case {
        const char* name;
        std::uint8_t owned;  // 0: not owned
        std::uint8_t grade;  // the grade chosen
        std::uint32_t points;
        std::optional<std::string> status;  // none: the button can act, and its click asks for a price
    };
    // Grades 1 and 2 cost 100 and 300 points, grade 3 600 gold (the state holds none).
    const Case cases[] = {
        {"unlock, a later grade chosen", 0, 2, 500, "Choose grade 1 to unlock this charm."},
        {"upgrade, an owned grade chosen", 1, 1, 500, "Choose grade 2 to upgrade this charm."},
        {"upgrade, two grades ahead", 1, 3, 500, "Choose grade 2 to upgrade this charm."},
        {"the highest grade owned", 3, 3, 500, "This charm is at its highest grade."},
        {"too few points", 0, 1, 50, "Not enough Charm Points"},
        {"no gold", 2, 3, 500, "Not enough gold"},
        {"it can act", 0, 1, 500, std::nullopt},
    };
    std::uint64_t revision = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each case, with a rising revision from 6 to 12, so owned grades and
        // points don't carry over. The price request of the last case must quote the revision of
        // its own state.
        auto state = state_at(++revision);
        state.available_points = c.points;
        if (c.owned > 0) state.grades[CharmKey::EmberBrand] = c.owned;
        answer({CyclopediaMsg{state}});
        send(Tag::SelectCharm, std::uint64_t{0});
        // Has to follow `SelectCharm`, which sets a grade itself, as the first test shows; in the
        // other order the chosen grade would be lost.
        send(Tag::SelectGrade, std::uint64_t{c.grade});
        // A marker text, so that the status seen after the click must have been written by the
        // click.
        ui().status = "before";
        band();
        const auto purchase = in_window("purchase");
        ASSERT_TRUE(purchase);
        // Being disabled changes the look and not the clicking: the button still takes the press
        // below, which is how it can say why it won't act.
        EXPECT_EQ(app->ui.tree->node(*purchase).widget->state().disabled, c.status.has_value());
        ASSERT_TRUE(click_part("purchase"));
        if (c.status) {
            EXPECT_EQ(ui().status, *c.status);
            EXPECT_TRUE(requests().empty()) << "a refusal asks for nothing";
        } else {
            EXPECT_EQ(ui().status, "Requesting a price...");
            EXPECT_EQ(requests(), (std::vector<Request>{{Request::CharmQuote{buy_ember, revision}}}));
        }
    }
}

TEST_F(CharmControllerApp, ASendThatFailedShowsAsNotSentAndWaitsForRetry) {
    arrive();
    hold_quote();
    // The network side takes nothing more: the journaled mutation is not in flight.
    fake_net.close_commands();
    send(Tag::ConfirmCharmAction);
    // Pending without `sent_at` is the same state a time-out leaves, so Retry Same covers both.
    // The journal keeps the operation although it never left, and a restart can therefore bring it
    // back.
    EXPECT_TRUE(ui().pending);
    EXPECT_FALSE(ui().sent_at);
    EXPECT_EQ(ui().status, "The request could not be sent. Retry the same operation.");
    EXPECT_TRUE(journaled());
}

TEST_F(CharmControllerApp, TheJournalIsRestoredAfterARestartAndBlocksWhenUnreadableOrHeldElsewhere) {
    const CharmMutation m{std::string(48, 'c'), 5, "q-9", buy_ember};
    // Written before `arrive()`, because the record is read on the first charm message; a later
    // write would go unseen.
    ASSERT_TRUE(persist::save_blob_to(persist::char_blob_path("Aurel", "Bea", settings::charm_pending_record),
                                      settings::encode_charm_pending("Aurel", "Bea", m)));
    arrive();
    // Loaded on the first charm message: pending, with no send and no retry before a fresh state.
    EXPECT_EQ(ui().pending, m);
    EXPECT_FALSE(ui().sent_at);
    EXPECT_TRUE(ui().state_fresh);  // the state in the same update came after the journal was loaded
    // Accepted at once because a fresh state has arrived. What goes out is the mutation from the
    // journal, with its old id and its quote "q-9", and not a newly built one.
    send(Tag::RetryCharmOperation);
    const auto resent = requests();
    ASSERT_EQ(resent.size(), 1u);
    EXPECT_EQ(resent[0], (Request{Request::CharmMutate{m}}));
    // No new price while it is pending.
    send(Tag::SelectCharm, std::uint64_t{0});
    // A second operation would need the journal's one place, so purchases wait until the pending
    // one has its result.
    send(Tag::PurchaseCharm);
    EXPECT_TRUE(requests().empty());
}

TEST_F(CharmControllerApp, AJournalThatCannotBeReadOrIsHeldByAnotherClientBlocksEveryChange) {
    struct Case {
        const char* name;
        std::optional<std::string> record;
        bool locked_elsewhere;
        std::string status;
    };
    // The first record is well formed and holds no mutation, so only the character's name, Cid in
    // place of Bea, makes it unreadable here. The second is one byte over the limit. The third has
    // no record at all and is blocked by the lock alone.
    const Case cases[] = {
        {"another character's record", settings::encode_charm_pending("Aurel", "Cid", std::nullopt), false,
         "Pending operation could not be read. Purchases are blocked to protect recovery."},
        {"over 4096 bytes", std::string(4097, ' '), false,
         "Pending operation could not be read. Purchases are blocked to protect recovery."},
        {"held by another client", std::nullopt, true,
         "Another client is using this character's charms. Purchases are blocked to protect recovery."},
    };
    const auto path = persist::char_blob_path("Aurel", "Bea", settings::charm_pending_record);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving the game drops what was loaded, so the next `arrive()` reads the journal again.
        // Window and tab are then set as in `SetUp`.
        cyclopedia().leave_game();
        cyclopedia().ui.open = true;
        cyclopedia().ui.tab = Tab::Charms;
        std::filesystem::remove(path);
        if (c.record) {
            ASSERT_TRUE(persist::save_blob_to(path, *c.record));
        }
        // Lives to the end of the pass, so the lock is held while `arrive()` tries to load the
        // journal and while the purchase is tried.
        std::optional<settings::JournalLock> other;
        if (c.locked_elsewhere) other.emplace(*settings::JournalLock::take(settings::journal_lock_path(path)));
        arrive();
        EXPECT_TRUE(ui().blocked);
        EXPECT_EQ(ui().status, c.status);
        send(Tag::SelectCharm, std::uint64_t{0});
        send(Tag::PurchaseCharm);
        EXPECT_TRUE(requests().empty());
        // The record it could not read is left as it was.
        EXPECT_EQ(persist::load_blob_from(path), c.record);
    }
}

// ---- Rules and texts.

TEST(CharmRules, ButtonBits) {
    // The rules are tested as plain functions of the page's state and the cache, without the
    // application. Frost Bite is here as a second Major charm, and Echo Strike costs 1000 gold to
    // test the sum of two purses.
    kemu::game::cyclopedia::CyclopediaCache cache;
    cache.charms_list = kemu::game::cyclopedia::HeldList<CharmRow>{
        "h1", {row(CharmKey::EmberBrand, CharmCategory::Major), row(CharmKey::FrostBite, CharmCategory::Major),
               row(CharmKey::EchoStrike, CharmCategory::Minor,
                   {{1, 1000, CharmCurrency::Gold, 0, ""}})}};
    struct Case {
        const char* name;
        std::function<void(ch::CharmsUi&, CharmState&)> change;
        // The bits in order, as the cases show: purchase, assign, clear, reset, confirm, retry.
        ch::CharmControls bits;
    };
    // Bank and carried gold count together: 600 + 400 meets the price of 1000, 600 + 399 misses it
    // by one. A slot is free while `active_count` is below the limit of 2. Reset needs no owned
    // charm and stays available even for a charm the catalogue lacks, but not with a request or an
    // operation outstanding, nor when nothing is selected.
    const Case cases[] = {
        {"grade 1 of a charm not owned", [](auto& ui, auto&) { ui.grade = 1; }, {true, false, false, true, false, false}},
        {"grade two above the owned", [](auto& ui, auto&) { ui.grade = 2; }, {false, false, false, true, false, false}},
        {"not affordable", [](auto& ui, auto& s) { ui.grade = 1; s.available_points = 99; }, {false, false, false, true, false, false}},
        {"gold equal to bank and carried", [](auto& ui, auto& s) { ui.selected = CharmKey::EchoStrike; ui.grade = 1; s.bank_gold = 600; s.carried_gold = 400; },
         {true, false, false, true, false, false}},
        {"gold one short", [](auto& ui, auto& s) { ui.selected = CharmKey::EchoStrike; ui.grade = 1; s.bank_gold = 600; s.carried_gold = 399; },
         {false, false, false, true, false, false}},
        {"assignable", [](auto& ui, auto& s) { s.grades[CharmKey::EmberBrand] = 1; ui.picked_creature = "rat"; },
         {false, true, false, true, false, false}},
        {"no free slot", [](auto& ui, auto& s) { s.grades[CharmKey::EmberBrand] = 1; ui.picked_creature = "rat"; s.active_count = 2; },
         {false, false, false, true, false, false}},
        {"creature holds a major charm", [](auto& ui, auto& s) {
             // Frost Bite is Major like the selected Ember Brand, and a creature holds one charm
             // of each category. `active_count` isn't raised, so the slot limit can't be what
             // refuses the assignment.
             s.grades[CharmKey::EmberBrand] = 1;
             ui.picked_creature = "rat";
             s.assignments.push_back({CharmKey::FrostBite, "rat", true, {}});
         }, {false, false, false, true, false, false}},
        {"creature holds a minor charm", [](auto& ui, auto& s) {
             // The same set-up with a Minor charm on the creature: the other category doesn't
             // stand in the way.
             s.grades[CharmKey::EmberBrand] = 1;
             ui.picked_creature = "rat";
             s.assignments.push_back({CharmKey::EchoStrike, "rat", true, {}});
         }, {false, true, false, true, false, false}},
        {"placed: clear", [](auto&, auto& s) { s.grades[CharmKey::EmberBrand] = 1; s.assignments.push_back({CharmKey::EmberBrand, "rat", true, {}}); },
         {false, false, true, true, false, false}},
        {"a charm missing from the catalogue: reset only", [](auto& ui, auto&) { ui.selected = CharmKey::SoulDrain; },
         {false, false, false, true, false, false}},
        {"price requested: nothing", [](auto& ui, auto&) { ui.quote_request = ch::CharmQuoteRequest{}; }, {}},
        {"quote held", [](auto& ui, auto&) { ui.quote = quote_for(buy_ember, 5); ui.grade = 1; }, {true, false, false, true, true, false}},
        {"pending, sent", [](auto& ui, auto&) { ui.pending = CharmMutation{}; ui.sent_at = kemu::base::SteadyTime{}; }, {}},
        {"pending, awaiting retry", [](auto& ui, auto&) { ui.pending = CharmMutation{}; }, {false, false, false, false, false, true}},
        {"blocked", [](auto& ui, auto&) { ui.blocked = true; ui.pending = CharmMutation{}; }, {}},
        {"nothing selected", [](auto& ui, auto&) { ui.selected.reset(); }, {}},
    };
    for (const auto& c : cases) {
        // Page state and character state are new for each case and the cached state is replaced,
        // so the cases can be reordered or extended freely.
        ch::CharmsUi ui;
        ui.state_fresh = true;
        ui.selected = CharmKey::EmberBrand;
        CharmState s = state_at(5);
        c.change(ui, s);
        cache.charm_state = s;
        EXPECT_EQ(ch::charm_controls(ui, cache, ch::ready(ui, cache)), c.bits) << c.name;
    }
}

TEST(CharmRules, MessagesAssignmentsAndEligibleCreatures) {
    // Pairs of code and message. A known code wins over any message; for an unknown one the
    // message is passed on as it is, even when empty, unless it merely repeats the code. Codes are
    // compared with their case, so "OK" is unknown.
    const std::pair<std::pair<const char*, const char*>, const char*> messages[] = {
        {{"ok", "ignored"}, "Charm change saved."},
        {{"stale_revision", ""}, "Your state changed. Refresh and request a new price."},
        {{"insufficient_echoes", ""}, "Not enough Minor Charm Echoes"},
        {{"x", "y"}, "y"},
        {{"x", "x"}, "This action is unavailable. Refresh to continue."},
        {{"x", ""}, ""},
        {{"OK", ""}, ""},
    };
    for (const auto& [args, text] : messages) EXPECT_EQ(ch::charm_message(args.first, args.second), text) << args.first;

    // The third field says whether the assignment is active and the fourth why not. Suspended
    // without a reason reads as the missing Bestiary stage, while a reason code gets its usual
    // text. The name shown is the assignment's own key, "rat" and not "Rat".
    CharmState s = state_at(1);
    s.assignments = {{CharmKey::EmberBrand, "rat", true, {}}, {CharmKey::FrostBite, "wolf", false, {}},
                     {CharmKey::StormCall, "orc", false, "slot_limit"}};
    EXPECT_EQ(ch::assignment_name(&s, CharmKey::EmberBrand), "rat");
    EXPECT_EQ(ch::assignment_name(&s, CharmKey::FrostBite), "wolf (suspended: This creature has not reached the required Bestiary stage)");
    EXPECT_EQ(ch::assignment_name(&s, CharmKey::StormCall), "orc (suspended: No active slots available)");
    EXPECT_EQ(ch::assignment_name(&s, CharmKey::VenomFang), std::nullopt);
    EXPECT_EQ(ch::assignment_name(nullptr, CharmKey::EmberBrand), std::nullopt);

    kemu::game::cyclopedia::CyclopediaCache cache;
    cache.charms_list = kemu::game::cyclopedia::HeldList<CharmRow>{
        "h1", {row(CharmKey::EmberBrand, CharmCategory::Major), row(CharmKey::EchoStrike, CharmCategory::Minor)}};
    cache.charm_state = state_at(1);
    ch::CharmsUi ui;
    ui.selected = CharmKey::EmberBrand;
    // Both creatures are in the state, but only the rat qualifies for a Major charm; the Minor one
    // below is offered for the cave spider as well.
    EXPECT_EQ(ch::charm_creatures(ui, cache), (std::vector<ch::EligibleCreature>{{"rat", 1, "Rat"}}));
    ui.selected = CharmKey::EchoStrike;
    // In capitals to show that the search ignores case and finds a part of the name.
    ui.search = "SPIDER";
    EXPECT_EQ(ch::charm_creatures(ui, cache), (std::vector<ch::EligibleCreature>{{"cave_spider", 3, "Cave Spider"}}));
}

// The creature page's charm buttons: their state and texts, and a press.
TEST_F(CharmControllerApp, CreaturePageButtons) {
    arrive();
    const auto& cache = cyclopedia().cache;
    // The last argument is the category, 0 for Major and 1 for Minor. Stage 2 is enough for a
    // Minor charm and not for a Major one, and with no stage known the button stays disabled.
    EXPECT_EQ(ch::creature_charm_button(cache, "rat", std::uint8_t{2}, 0), (ch::CreatureCharmButton{std::nullopt, false, "Assign Major Charm"}));
    EXPECT_EQ(ch::creature_charm_button(cache, "rat", std::uint8_t{2}, 1), (ch::CreatureCharmButton{std::nullopt, true, "Assign Minor Charm"}));
    EXPECT_EQ(ch::creature_charm_button(cache, "rat", std::nullopt, 1).enabled, false);
    // A press picks the creature and the category's first charm on the charms page.
    cyclopedia().ui.tab = Tab::Bestiary;
    // The press only prepares the charms page: it switches both tabs, selects and sets grade 1.
    // The one request it causes is for the charms, naming the catalogue hash already held, and no
    // price is asked yet.
    cyclopedia().press_creature_charm("rat", 1);
    EXPECT_EQ(cyclopedia().ui.tab, Tab::Charms);
    EXPECT_EQ(ui().tab, 1);
    EXPECT_EQ(ui().picked_creature, "rat");
    EXPECT_EQ(ui().selected, CharmKey::EchoStrike);
    EXPECT_EQ(ui().grade, 1);
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::Charms{"h1"}}}));
    // With a charm placed, the button clears it after a price.
    CharmState placed = state_at(6);
    placed.assignments = {{CharmKey::EmberBrand, "rat", true, {}}};
    answer({CyclopediaMsg{placed}});
    // Stage 0 would not allow an assignment, yet the button is enabled: clearing a placed charm
    // doesn't depend on the stage.
    const auto button = ch::creature_charm_button(cache, "rat", std::uint8_t{0}, 0);
    EXPECT_EQ(button, (ch::CreatureCharmButton{CharmKey::EmberBrand, true, "Clear Major"}));
    // Unlike the press that assigns, this one asks for a price straight away, at revision 6 of the
    // state just received.
    cyclopedia().press_creature_charm("rat", 0);
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::CharmQuote{CharmAction{CharmAction::Clear{CharmKey::EmberBrand}}, 6}}}));
}

TEST_F(CharmControllerApp, NoConfirmationButtonStandsOverAPageButtonOrWhereAnotherKindOfConfirmationHadItsOwn) {
    arrive();
    send(Tag::SelectCharm, std::uint64_t{0});
    struct Kind {
        const char* name;
        // Grouped by effect because the two groups may not share a place: a player used to
        // confirming a purchase there must not hit the button that confirms a reset.
        CharmAction action;
        bool takes_away;  // clear and reset take something away; purchase and assign add
    };
    const Kind kinds[] = {
        {"purchase", buy_ember, false},
        {"assign", {CharmAction::Assign{CharmKey::EmberBrand, "rat"}}, false},
        {"clear", {CharmAction::Clear{CharmKey::EmberBrand}}, true},
        {"reset", {CharmAction::Reset{}}, true},
    };
    show_dialogs();
    auto& tree = *app->ui.tree;
    // Button positions follow the text size, so dialogs and page are collected anew and compared
    // for each of the three sizes.
    for (const std::uint8_t text_size : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "text size " << int{text_size});
        app->settings.ui_scale = text_size;
        std::vector<ShownConfirmation> dialogs;
        std::vector<PlacedButton> page;
        for (const Kind& k : kinds) {
            // Set directly and not through a request, so each kind of dialog can be shown without
            // first bringing the character into a state that allows it.
            ui().quote = quote_for(k.action, 5);
            show_dialogs();
            ASSERT_TRUE(tree.is_open("cyc_charm_confirm")) << k.name;
            dialogs.push_back({k.name, k.takes_away, buttons_under(tree, "cyc_charm_confirm")});
            ASSERT_EQ(dialogs.back().buttons.size(), 2u) << k.name;
            // Replaced on every pass, so after the loop it holds the page's buttons once and not
            // four times over.
            page = buttons_under(tree, "cyclopedia/tabs/charms/detail");
            for (auto& b : buttons_under(tree, "cyclopedia/tabs/charms/assign")) page.push_back(std::move(b));
            // Closes the dialog before the next kind, so each one is opened anew and measured by
            // its own text.
            ui().quote.reset();
            show_dialogs();
        }
        // Guards the check that follows: with no page buttons found, there would be nothing to
        // overlap and it would pass without testing anything.
        ASSERT_GE(page.size(), 4u) << "purchase, assign, clear and reset";
        expect_buttons_apart(dialogs, page);
    }
}

}  // namespace
}  // namespace vandel::testing::charms_controller
