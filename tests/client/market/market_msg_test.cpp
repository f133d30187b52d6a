// The market's messages and keys on its own state: what each message changes, which command it sends and
// what it refuses, with the network there and without it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "client/app/market/market.hpp"
#include "client/market/market_commands.hpp"

namespace vandel::app::market {
namespace {

using Kind = market::MarketMsg::Kind;
using kemu::game::MarketOffer;
using kemu::game::MarketState;
namespace in = kemu::platform::input;
using kemu::platform::Key;

// The pair of time and counter is what a selection and the sent commands name an offer by, so each
// offer of the fixture gets its own pair. The price is fixed at 7.
MarketOffer offer(std::uint32_t time, std::uint16_t counter, std::uint16_t amount, std::uint16_t item = 2150) {
    MarketOffer o;
    o.time = time;
    o.counter = counter;
    o.amount = amount;
    o.price = 7;
    o.item_id = item;
    return o;
}

// GoogleTest builds a new fixture for every TEST_F, so nothing carries over between tests. Within
// one test the market, the state and both logs are shared, so a loop over cases has to reset
// whatever the previous case may have left behind.
class MarketMessages : public ::testing::Test {
protected:
    void SetUp() override {
        // Three is below the 100 active offers at which Create is refused, so a test that wants
        // that refusal has to raise the number itself.
        state.active_offers = 3;
        state.browsed_item = 2150;  // apple, stackable
        // The four lists hold one offer each with a different pair. The text of a command thus
        // shows which list it came from: "accept 100-1" can only be the sell offer, "cancel 400-4"
        // only the player's own sell offer.
        state.sell_offers = {offer(100, 1, 25)};
        state.buy_offers = {offer(200, 2, 8)};
        state.own_buy_offers = {offer(300, 3, 4)};
        state.own_sell_offers = {offer(400, 4, 6)};
    }
    // Hands over the fixture's clock as it stands at the call, so a test moves time by assigning
    // now and never has to sleep.
    After apply(market::MarketMsg msg) { return market.apply(msg, state, outlet, now); }
    // Which payload slot counts depends on the kind: Focus and the sort messages read b, Browse
    // reads w, View and Category read p, and Select takes the counter from w and the time from x.
    static market::MarketMsg of(Kind kind, std::uint8_t b = 0, std::uint16_t w = 0, std::uint32_t x = 0, std::size_t p = 0) {
        return {kind, b, w, x, p};
    }

    // The object shares its name with a namespace. That works because the lookup of a name before
    // "::" considers only namespaces and types, so market::MarketUi still means the namespace
    // inside the tests.
    Market market;
    MarketState state;
    kemu::base::SteadyTime now{};
    bool online = true;
    std::vector<std::string> sent;
    std::vector<std::string> refusals;
    // The first callback stands in for the network. It logs a command as text only when it goes
    // out, and its result tells the market whether it did: after false, a spending action must not
    // wait for an answer. The second callback collects what the player is told. Both capture this,
    // so the outlet is valid only as long as the fixture.
    Outlet outlet{[this](net::NetCommand c) {
                      if (!online) return false;
                      sent.push_back(testing::market_command_text(c));
                      return true;
                  },
                  [this](std::string_view text) { refusals.emplace_back(text); }};
};

// Table test over the whole MarketUi. The expected value is the starting state plus the listed
// changes, so a message that also touches a field it should leave alone fails its case.
TEST_F(MarketMessages, EachMessageChangesItsFieldsAndSendsItsCommand) {
    struct Case {
        const char* what;
        // Edits a default MarketUi into the state the message finds.
        std::function<void(market::MarketUi&)> before;
        market::MarketMsg msg;
        std::function<void(market::MarketUi&)> expect;  // the changes from the state before
        // The exact commands in order; an empty list demands that nothing was sent.
        std::vector<std::string> sent;
        std::vector<std::string> refused = {};  // what a button that cannot act says
    };
    const auto nothing = [](market::MarketUi&) {};
    // The defaults show through some rows: the sell list starts on column 3 ascending and the buy
    // list on column 3 descending, so the same click flips them in opposite directions. The lowest
    // valid scroll position is 20 rows of 34 less the visible 328, that is 680 - 328 = 352, and a
    // target of 9000 ends there. An amount typed as "+5" reads as 5.
    const std::vector<Case> cases{
        {"view 1 asks for the own offers", nothing, of(Kind::View, 0, 0, 0, 1), [](auto& u) { u.view = 1; },
         {"browse 65534"}},
        {"view 2 asks for the history", nothing, of(Kind::View, 0, 0, 0, 2), [](auto& u) { u.view = 2; },
         {"browse 65535"}},
        {"view 0 asks nothing", [](auto& u) { u.view = 2; }, of(Kind::View, 0, 0, 0, 0), [](auto& u) { u.view = 0; }, {}},
        {"another view changes nothing", nothing, of(Kind::View, 0, 0, 0, 3), nothing, {}},
        {"refresh in view 0 asks for the browsed item", nothing, of(Kind::Refresh), nothing, {"browse 2150"}},
        {"refresh in view 1", [](auto& u) { u.view = 1; }, of(Kind::Refresh), nothing, {"browse 65534"}},
        {"refresh in view 2", [](auto& u) { u.view = 2; }, of(Kind::Refresh), nothing, {"browse 65535"}},
        {"detail tab 2", nothing, of(Kind::DetailTab, 0, 0, 0, 2), [](auto& u) { u.detail_tab = 2; }, {}},
        {"detail tab 7 is the offers tab", [](auto& u) { u.detail_tab = 1; }, of(Kind::DetailTab, 0, 0, 0, 7),
         [](auto& u) { u.detail_tab = 0; }, {}},
        {"category resets scroll and hands", [](auto& u) { u.browse_scroll = 90, u.hands = 2; },
         of(Kind::Category, 0, 0, 0, 21), [](auto& u) { u.category = 21, u.browse_scroll = 0, u.hands = 0; }, {}},
        {"category 22 is ignored", nothing, of(Kind::Category, 0, 0, 0, 22), nothing, {}},
        {"hands", [](auto& u) { u.browse_scroll = 90; }, of(Kind::Hands, 0, 0, 0, 2),
         [](auto& u) { u.hands = 2, u.browse_scroll = 0; }, {}},
        {"hands 3 is ignored", nothing, of(Kind::Hands, 0, 0, 0, 3), nothing, {}},
        {"offer kind 1 sells", nothing, of(Kind::OfferKind, 0, 0, 0, 1), [](auto& u) { u.offer_kind = 1; }, {}},
        {"offer kind 5 buys", [](auto& u) { u.offer_kind = 1; }, of(Kind::OfferKind, 0, 0, 0, 5),
         [](auto& u) { u.offer_kind = 0; }, {}},
        {"depot only toggles", nothing, of(Kind::DepotOnly), [](auto& u) { u.depot_only = true; }, {}},
        {"anonymous toggles", [](auto& u) { u.anonymous = true; }, of(Kind::Anonymous), [](auto& u) { u.anonymous = false; }, {}},
        {"All clears the search and focuses it", [](auto& u) { u.search_text = "axe", u.browse_scroll = 5; },
         of(Kind::ClearSearchAndFocus), [](auto& u) { u.search_text.clear(), u.browse_scroll = 0, u.focus = 3; }, {}},
        {"the clear icon", [](auto& u) { u.search_text = "axe", u.browse_scroll = 5; }, of(Kind::ClearSearch),
         [](auto& u) { u.search_text.clear(), u.browse_scroll = 0; }, {}},
        {"focus", nothing, of(Kind::Focus, 2), [](auto& u) { u.focus = 2; }, {}},
        {"scroll to", [](auto& u) { u.browse_items.assign(20, {2150, 1}); },
         market::MarketMsg::with_float(Kind::BrowseScrollTo, 42.5f), [](auto& u) { u.browse_scroll = 42.5f; }, {}},
        {"scroll to past the end", [](auto& u) { u.browse_items.assign(20, {2150, 1}); },
         market::MarketMsg::with_float(Kind::BrowseScrollTo, 9000), [](auto& u) { u.browse_scroll = 20 * 34 - 328; }, {}},
        {"scroll to above the top", [](auto& u) { u.browse_items.assign(20, {2150, 1}); },
         market::MarketMsg::with_float(Kind::BrowseScrollTo, -5), nothing, {}},
        {"scroll to a number that is none", nothing,
         market::MarketMsg::with_float(Kind::BrowseScrollTo, std::numeric_limits<float>::quiet_NaN()), nothing, {}},
        {"browse", [](auto& u) { u.detail_tab = 2, u.selected = std::pair{100u, std::uint16_t{1}}; },
         of(Kind::Browse, 0, 2900), [](auto& u) { u.detail_tab = 0, u.selected.reset(); }, {"browse 2900"}},
        {"sell column again flips", nothing, of(Kind::SortSell, 3), [](auto& u) { u.sell_sort.descending = true; }, {}},
        {"another sell column starts ascending", [](auto& u) { u.sell_sort = {3, true}; }, of(Kind::SortSell, 0),
         [](auto& u) { u.sell_sort = {0, false}; }, {}},
        {"buy column again flips to ascending", nothing, of(Kind::SortBuy, 3), [](auto& u) { u.buy_sort.descending = false; },
         {}},
        {"select", nothing, of(Kind::Select, 0, 9, 1234), [](auto& u) { u.selected = std::pair{1234u, std::uint16_t{9}}; }, {}},
        {"reset", [](auto& u) { u.view = 2, u.amount_text = "9", u.sell_sort = {0, true}; }, of(Kind::Reset),
         [](auto& u) { u = {}; }, {}},
        {"cancel an own offer", [](auto& u) { u.selected = std::pair{400u, std::uint16_t{4}}; }, of(Kind::CancelSelected),
         [](auto& u) { u.selected.reset(); }, {"cancel 400-4"}},
        {"cancel a book offer says what it needs", [](auto& u) { u.selected = std::pair{100u, std::uint16_t{1}}; },
         of(Kind::CancelSelected), nothing, {}, {"Select one of your offers first."}},
        {"buy now with the amount typed", [](auto& u) { u.selected = std::pair{100u, std::uint16_t{1}}, u.amount_text = "3"; },
         of(Kind::BuySelected), nothing, {"accept 100-1 x3"}},
        {"sell now takes the buy offer", [](auto& u) { u.selected = std::pair{200u, std::uint16_t{2}}; }, of(Kind::SellSelected),
         nothing, {"accept 200-2 x1"}},
        {"buy now on a buy offer says what it needs", [](auto& u) { u.selected = std::pair{200u, std::uint16_t{2}}; },
         of(Kind::BuySelected), nothing, {}, {"Select a sell offer first."}},
        {"buy now with nothing selected", nothing, of(Kind::BuySelected), nothing, {}, {"Select a sell offer first."}},
        {"sell now on a sell offer", [](auto& u) { u.selected = std::pair{100u, std::uint16_t{1}}; },
         of(Kind::SellSelected), nothing, {}, {"Select a buy offer first."}},
        {"create", [](auto& u) { u.offer_kind = 1, u.anonymous = true, u.price_text = "15", u.amount_text = "+5"; },
         of(Kind::Create), nothing, {"create kind=1 item=2150 amount=5 price=15 anonymous=1"}},
    };
    for (const Case& c : cases) {
        market.ui = {};
        // The clock stands still in this test, so a purchase sent by one case would still be
        // awaited in the next and get in the way of its click.
        market.requests = {};
        sent.clear();
        refusals.clear();
        c.before(market.ui);
        // Copied after the preparation and before the message, so that expect describes only what
        // the message itself changes.
        market::MarketUi expected = market.ui;
        c.expect(expected);
        EXPECT_EQ(apply(c.msg), After::Stay) << c.what;
        EXPECT_EQ(market.ui, expected) << c.what;
        EXPECT_EQ(sent, c.sent) << c.what;
        EXPECT_EQ(refusals, c.refused) << c.what;
    }
    // Kept out of the table because the loop demands After::Stay of its cases.
    EXPECT_EQ(apply(of(Kind::Leave)), After::Leave);
}

// A notch is worth 48, negative notches scroll down, and the result is held between 0 and the end
// of the list at 352.
TEST_F(MarketMessages, TheWheelScrollsTheBrowserWithinItsList) {
    const auto wheel = [&](float notches) { apply(market::MarketMsg::with_float(Kind::BrowseWheel, notches)); };
    wheel(-1);
    EXPECT_EQ(market.ui.browse_scroll, 0) << "an empty list does not scroll";
    market.ui.browse_items.assign(20, {2150, 1});
    wheel(-1);
    EXPECT_EQ(market.ui.browse_scroll, 48);
    // 48 + 20 * 48 = 1008 lies past the end and is cut to 352.
    wheel(-20);
    EXPECT_EQ(market.ui.browse_scroll, 20 * 34 - 328) << "a notch down at the end stays at the end";
    // Fractions of a notch count: 1.5 * 48 = 72 up from 352 gives 280.
    wheel(1.5f);
    EXPECT_EQ(market.ui.browse_scroll, 20 * 34 - 328 - 72);
    // An infinite delta has to be dropped before the clamp. Clamping it would jump to the top,
    // while the position must stay at 280.
    wheel(std::numeric_limits<float>::infinity());
    EXPECT_EQ(market.ui.browse_scroll, 20 * 34 - 328 - 72) << "a delta that is no number moves nothing";
    // 50 * 48 = 2400 up from 280 would be negative and stops at 0.
    wheel(50);
    EXPECT_EQ(market.ui.browse_scroll, 0);
}

// The loop resets neither the requests nor the log of commands. It needs no reset, since a refused
// form sends nothing and so leaves nothing to wait for.
TEST_F(MarketMessages, AnOfferFormThatDoesNotPassIsRefusedAndNothingIsSent) {
    struct Case {
        std::string price, amount;
        std::uint8_t active;
        std::optional<std::uint16_t> item;
        // Every row here names a refusal; none would mean that the form passed without a word.
        std::optional<std::string> refusal;
    };
    // The amount limit follows the item: 64,000 for the stackable 2150 and 2,000 for 2900, and the
    // rows try one more than each. The limit on active offers already refuses at 100, not first at
    // 101. An amount with a sign or trailing letters that do not fit is treated like no amount at
    // all, not cut down to its digits.
    const std::vector<Case> cases{
        {"15", "70000", 3, 2150, "Enter an amount."},  // does not fit 16 bits
        {"15", "-5", 3, 2150, "Enter an amount."},
        {"15", "5x", 3, 2150, "Enter an amount."},
        {"", "5", 3, 2150, "Enter a piece price."},
        {"15", "64001", 3, 2150, "Amount may not exceed 64,000."},
        {"15", "2001", 3, 2900, "Amount may not exceed 2,000."},  // a short sword does not stack
        {"15", "5", 100, 2150, "You already have 100 active offers."},
        {"15", "5", 3, std::nullopt, "Select an item first."},
    };
    for (const Case& c : cases) {
        refusals.clear();
        market.ui.price_text = c.price;
        market.ui.amount_text = c.amount;
        state.active_offers = c.active;
        state.browsed_item = c.item;
        apply(of(Kind::Create));
        EXPECT_TRUE(sent.empty()) << c.price << " x " << c.amount;
        // Compares the first refusal only, with an empty log read as none.
        EXPECT_EQ(refusals.empty() ? std::nullopt : std::optional(refusals.front()), c.refusal) << c.price << " x " << c.amount;
        EXPECT_EQ(market.ui.amount_text, c.amount) << "the form keeps its texts";
    }
}

TEST_F(MarketMessages, BuyAndSellNowNeverTakeTheWholeOfferForAnAmountThatDoesNotRead) {
    // Zero is refused like text that is no number, and 65536 is the first value too large for 16
    // bits, where a wrapped conversion would give 0.
    for (const std::string amount : {"", "0", "abc", "65536", " + 3"}) {
        refusals.clear();
        market.ui.amount_text = amount;
        // Both selections are valid for their action, which leaves the amount as the only reason
        // to refuse.
        market.ui.selected = std::pair{100u, std::uint16_t{1}};
        apply(of(Kind::BuySelected));
        market.ui.selected = std::pair{200u, std::uint16_t{2}};
        apply(of(Kind::SellSelected));
        EXPECT_TRUE(sent.empty()) << "'" << amount << "'";
        // One refusal per click, first from Buy Now and then from Sell Now.
        EXPECT_EQ(refusals, (std::vector<std::string>{"Enter an amount.", "Enter an amount."})) << "'" << amount << "'";
    }
    // The buy offer holds 8: more is past its limit, never "all of it"; 8 itself goes.
    refusals.clear();
    // The buy offer 200-2 is still selected from the last round of the loop. 65535 does fit 16
    // bits, so it passes the reading of the number and is stopped by the 8 the offer holds.
    market.ui.amount_text = "65535";
    apply(of(Kind::SellSelected));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(refusals, (std::vector<std::string>{"Amount may not exceed 8."}));
    market.ui.amount_text = "8";
    apply(of(Kind::SellSelected));
    EXPECT_EQ(sent, (std::vector<std::string>{"accept 200-2 x8"}));
    EXPECT_EQ(market.ui.selected, (std::pair{200u, std::uint16_t{2}})) << "the selection stays";
}

// Buy Now, Sell Now and Create Offer send one request and take no other click until the market answered it and
// the double-click time since the click passed, or until the request timed out; each action waits for its own.
// A click while the answer is awaited is told to wait; one after the answer came, the rest of the double click
// that sent, is swallowed without a word: telling it to wait would be untrue.
TEST_F(MarketMessages, ASpendingActionTakesNoOtherClickUntilTheMarketAnswered) {
    using std::chrono::milliseconds;
    // Sent means a second command went out, Told that the player was asked to wait, Swallowed that
    // the click left neither a command nor a message.
    enum class Then { Sent, Told, Swallowed };
    struct Case {
        const char* what;
        Kind kind;
        // An answer that is not earlier than the second click is never delivered in the loop,
        // which is how a row puts the click just before the answer.
        std::optional<milliseconds> answered;  // after the first click; none: the market stays silent
        milliseconds second;                    // the second click, after the first
        Then then;
    };
    // The double-click time runs from the first click, not from the answer: answered at 5 ms, a
    // click at 399 is swallowed and one at 400 goes out. With the answer at 900 that time is long
    // over, so 901 sends at once. Silence holds the action through 4999 ms and frees it at 5000.
    const std::vector<Case> cases{
        {"a double click before the answer", Kind::BuySelected, std::nullopt, milliseconds(40), Then::Told},
        {"answered at once, clicked again 150 ms later", Kind::BuySelected, milliseconds(5), milliseconds(150), Then::Swallowed},
        {"answered at once, clicked again 399 ms later", Kind::BuySelected, milliseconds(5), milliseconds(399), Then::Swallowed},
        {"answered, clicked again after the double-click time", Kind::BuySelected, milliseconds(5), milliseconds(400), Then::Sent},
        {"answered late, clicked just before", Kind::BuySelected, milliseconds(900), milliseconds(899), Then::Told},
        {"answered late, clicked just after", Kind::BuySelected, milliseconds(900), milliseconds(901), Then::Sent},
        {"no answer, 4999 ms later", Kind::BuySelected, std::nullopt, milliseconds(4999), Then::Told},
        {"no answer: timed out after 5 s", Kind::BuySelected, std::nullopt, milliseconds(5000), Then::Sent},
        {"sell now, a double click", Kind::SellSelected, std::nullopt, milliseconds(40), Then::Told},
        {"sell now, answered within the double click", Kind::SellSelected, milliseconds(20), milliseconds(120), Then::Swallowed},
        {"sell now, answered", Kind::SellSelected, milliseconds(20), milliseconds(450), Then::Sent},
        {"create offer, a double click", Kind::Create, std::nullopt, milliseconds(150), Then::Told},
        {"create offer, answered within the double click", Kind::Create, milliseconds(30), milliseconds(150), Then::Swallowed},
        {"create offer, answered", Kind::Create, milliseconds(30), milliseconds(400), Then::Sent},
    };
    // Makes the given action able to go out, so that only the wait can stop it. Create needs the
    // price, and the amount is the default "1". The requests lie outside the ui, so resetting it
    // here does not end a wait.
    const auto ready = [&](Kind kind) {
        market.ui = {};
        market.ui.price_text = "15";
        if (kind == Kind::BuySelected) market.ui.selected = std::pair{100u, std::uint16_t{1}};
        if (kind == Kind::SellSelected) market.ui.selected = std::pair{200u, std::uint16_t{2}};
    };
    const kemu::base::SteadyTime start{std::chrono::seconds(100)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Translates the clicked message into the action whose wait is tracked.
        const Spend spend = c.kind == Kind::BuySelected ? Spend::Buy : c.kind == Kind::SellSelected ? Spend::Sell : Spend::Create;
        // The clock jumps back to start for each row, so a request left from the row before would
        // still hold the action.
        market.requests = {};
        sent.clear();
        refusals.clear();
        ready(c.kind);
        now = start;
        apply(of(c.kind));
        // Without a first command the rest of the row means nothing; ASSERT leaves the whole test
        // here, later rows included.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(market.requests.waiting(spend, now));
        if (c.answered && *c.answered < c.second) {
            now = start + *c.answered;
            // The answer names no action. It reports whether some request was waiting, and a
            // repeated answer finds none.
            EXPECT_TRUE(market.requests.answered());
            EXPECT_FALSE(market.requests.answered()) << "only the first answer finds it waiting";
        }
        now = start + c.second;
        // Asked before the second click, because a click that goes out starts a new wait. A
        // swallowed click is not waiting either: the answer is there and only the double-click
        // time still holds it.
        EXPECT_EQ(market.requests.waiting(spend, now), c.then == Then::Told);
        apply(of(c.kind));
        EXPECT_EQ(sent.size(), c.then == Then::Sent ? 2u : 1u);
        EXPECT_EQ(refusals, c.then == Then::Told ? std::vector<std::string>{"Wait for the market to answer."} : std::vector<std::string>{});
    }

    // Each action waits for its own answer; one whose request did not go out waits for none.
    market.requests = {};
    sent.clear();
    refusals.clear();
    now = start;
    // Three clicks at the same instant, one per action. All of them go out, since a wait for Buy
    // does not hold Sell or Create.
    ready(Kind::BuySelected);
    apply(of(Kind::BuySelected));
    ready(Kind::SellSelected);
    apply(of(Kind::SellSelected));
    ready(Kind::Create);
    apply(of(Kind::Create));
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_TRUE(refusals.empty());
    // Ends the wait of the Buy just sent, so that the offline click below really reaches the
    // network.
    market.requests = {};
    online = false;
    ready(Kind::BuySelected);
    apply(of(Kind::BuySelected));
    // The command did not go out, so the action is free at once and the retry below works without
    // moving the clock.
    EXPECT_EQ(market.requests.hold(Spend::Buy, now), Hold::Free);
    online = true;
    apply(of(Kind::BuySelected));
    EXPECT_EQ(sent.size(), 4u);
    market.requests.answered();
    // 450 ms is past the double-click time of 400, and the answer has come, so Buy is free again.
    now += milliseconds(450);
    market.ui.amount_text = "99";  // past what the offer holds: refused, and nothing waits for an answer
    apply(of(Kind::BuySelected));
    market.ui.amount_text = "1";
    // Goes out at the same instant as the refused click, which shows that the refusal started no
    // wait.
    apply(of(Kind::BuySelected));
    EXPECT_EQ(sent.size(), 5u);
    // The only text since the log was cleared, so the offline click was not answered with a
    // message.
    EXPECT_EQ(refusals, (std::vector<std::string>{"Amount may not exceed 25."}));
}

// With the network there, Browse would go back to the first detail tab and drop the selection, and
// the cancel would drop it too. Both may change the ui only after their command went out.
TEST_F(MarketMessages, OfflineABrowseOrCancelLeavesTheWindowAsItWas) {
    online = false;
    market.ui.detail_tab = 2;
    // The player's own sell offer, so the cancel has a valid target and fails only because of the
    // network.
    market.ui.selected = std::pair{400u, std::uint16_t{4}};
    const market::MarketUi before = market.ui;
    apply(of(Kind::Browse, 0, 2900));
    apply(of(Kind::CancelSelected));
    EXPECT_EQ(market.ui, before);
    // A page is the player's own choice: it changes, only its request does not go out.
    apply(of(Kind::View, 0, 0, 0, 1));
    EXPECT_EQ(market.ui.view, 1);
    EXPECT_TRUE(sent.empty());
}

TEST_F(MarketMessages, KeysTypeIntoTheFocusedFieldAndKeepTheRestFromTheWorld) {
    // Taken is expected for every character typed this way, including those the field then drops.
    // Being taken only means the world does not get the key.
    const auto type = [&](std::u32string_view text) {
        for (const char32_t c : text) EXPECT_EQ(market.key(in::Text{c}), KeyOutcome::Taken) << int(c);
    };
    // The last member tells a press from a release.
    const auto press = [&](Key k) { return market.key(in::Key{k, {}, true}); };
    // The default amount is "1"; emptied, it would show a digit that wrongly landed in it.
    market.ui.amount_text.clear();

    // No field: a digit is kept from the world and dropped, a letter goes on.
    type(U"7");
    EXPECT_EQ(market.key(in::Text{U'w'}), KeyOutcome::NotTaken);
    EXPECT_TRUE(market.ui.price_text.empty());
    EXPECT_TRUE(market.ui.amount_text.empty());
    EXPECT_EQ(press(Key::Backspace), KeyOutcome::Taken);

    // The piece price takes twelve digits and no letters.
    market.ui.focus = 1;
    // Thirteen digits are typed and all are taken, but the thirteenth is not stored.
    type(U"1234567890123");
    EXPECT_EQ(market.key(in::Text{U'x'}), KeyOutcome::NotTaken);
    EXPECT_EQ(market.ui.price_text, "123456789012");
    EXPECT_EQ(press(Key::Backspace), KeyOutcome::Taken);
    EXPECT_EQ(market.ui.price_text, "12345678901");

    market.ui.focus = 2;
    // The amount was emptied at the start of the test, so only the new digits show.
    type(U"45");
    EXPECT_EQ(market.ui.amount_text, "45");

    // The search takes any printable character up to 40, and each one scrolls the browser to the top.
    market.ui.focus = 3;
    market.ui.browse_scroll = 80;
    // The accented letter is kept, while the two control characters and the tab are taken but not
    // stored.
    type(U"Ax\u00e9\u0085\u007f\t");
    EXPECT_EQ(market.ui.search_text, "Ax\u00e9");
    EXPECT_EQ(market.ui.browse_scroll, 0);
    // Three characters are there already, so 37 of the 40 still fit. The limit counts characters
    // and not bytes, which matters for the accented letter.
    type(std::u32string(40, U'z'));
    EXPECT_EQ(kemu::ui::widgets::field::cursor::char_count(market.ui.search_text), 40u);
    market.ui.search_text = "Ax\u00e9";
    market.ui.browse_scroll = 80;
    // Backspace has to remove the accented letter whole. Cutting a single byte would leave a
    // broken sequence behind.
    press(Key::Backspace);
    EXPECT_EQ(market.ui.search_text, "Ax");
    EXPECT_EQ(market.ui.browse_scroll, 0);

    // Every other key, every release and the wheel stay with the market; pointer events go on.
    EXPECT_EQ(press(Key::Left), KeyOutcome::Taken);
    // Only the press of Escape leaves; its release is merely taken.
    EXPECT_EQ(market.key(in::Key{Key::Escape, {}, false}), KeyOutcome::Taken);
    EXPECT_EQ(market.key(in::MouseWheel{0, -1, {}}), KeyOutcome::Taken);
    EXPECT_EQ(market.key(in::MouseMoved{3, 4}), KeyOutcome::NotTaken);
    // Escape leaves, whatever field has the focus.
    EXPECT_EQ(press(Key::Escape), KeyOutcome::Leave);
}

TEST_F(MarketMessages, EachMarketStartsFromTheDefaults) {
    market.ui.view = 2;
    market.ui.amount_text = "40";
    market.ui.sell_sort = {0, true};
    // The first frame of a market puts the ui back to its defaults; what was typed or chosen
    // earlier is gone.
    market.open_frame();
    EXPECT_EQ(market.ui, market::MarketUi{});
    EXPECT_EQ(market.ui.amount_text, "1");
    market.ui.view = 1;
    market.open_frame();
    EXPECT_EQ(market.ui.view, 1) << "only the first frame resets";
    // open_frame goes by this flag. Cleared, it makes the next frame count as the first of a new
    // market, and the view falls back to 0.
    market.seen = false;
    market.open_frame();
    EXPECT_EQ(market.ui.view, 0);
}

}  // namespace
}  // namespace vandel::app::market
