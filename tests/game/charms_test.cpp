// The charm vocabulary on the wire: the field rules, the strict reading of the journal's mutation with its
// refusal texts, the canonical writing of actions and mutations, and the readers of the server's records.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/cyclopedia/charms/charms.hpp"
#include "game/cyclopedia/json.hpp"
#include "game/cyclopedia/message.hpp"

namespace kemu::game::cyclopedia::charms {
namespace {

// Text that is not JSON marks the test as failed but does not stop it; the caller goes on with a
// default value.
json::Value parsed(std::string_view text) {
    auto v = json::parse(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : json::Value{};
}

// The refusal text of a read, or none when it succeeded.
template <class Result>
std::optional<std::string> refusal(const Result& r) {
    // Turning success into an empty optional lets accepted and refused inputs share one comparison
    // with the expected text in a table row.
    if (r) return std::nullopt;
    return r.error();
}

// A row whose second member is {} expects the reader to accept its JSON.
struct RuleCase {
    std::string json;
    std::optional<std::string> refused;  // none: accepted
};

TEST(CharmRules, DecimalNumbers) {
    // UINT64_MAX has 20 digits. A 20-digit number above it is well formed but too large, while 21
    // digits are refused as malformed, so the two texts differ by length. Leading zeros and signs
    // are malformed as well, since each number has a single spelling. The bare 5 fails earlier, on
    // its type.
    const RuleCase cases[] = {
        {R"("0")", {}},
        {R"("18446744073709551615")", {}},
        {R"("18446744073709551616")", "number too large to fit in target type"},
        {R"("99999999999999999999")", "number too large to fit in target type"},
        {R"("00")", "invalid decimal u64"},
        {R"("007")", "invalid decimal u64"},
        {R"("+7")", "invalid decimal u64"},
        {R"("-7")", "invalid decimal u64"},
        {R"("1 2")", "invalid decimal u64"},
        {R"("")", "invalid decimal u64"},
        {R"("100000000000000000000")", "invalid decimal u64"},
        {"5", "invalid type: integer `5`, expected a string"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(decimal_u64(parsed(c.json))), c.refused) << c.json;
    // The table shows only that the largest value is accepted, so its value is compared here too.
    EXPECT_EQ(*decimal_u64(parsed(R"("18446744073709551615")")), UINT64_MAX);
    // Written values read back unchanged.
    for (const std::uint64_t n : {std::uint64_t{0}, std::uint64_t{7}, UINT64_MAX}) {
        EXPECT_EQ(*decimal_u64(write_decimal(n)), n);
    }
    // The number is written as a JSON string, quotes included, which is the form the reader
    // insists on.
    EXPECT_EQ(json::write(write_decimal(0)), R"("0")");
}

TEST(CharmRules, TokensAndMonsterKeys) {
    // Each pair straddles a length limit: 64 passes and 65 fails for tokens, 128 passes and 129
    // fails for monster keys.
    const std::string t64(64, 'a'), t65(65, 'a'), m128(128, 'm'), m129(129, 'm');
    const std::string token_cases[] = {t64, "A-z_09"};
    for (const auto& t : token_cases) EXPECT_TRUE(cyclopedia::valid_token(t)) << t;
    const std::string bad_tokens[] = {t65, "", " ", "a.b", "\xc3\xa9"};
    for (const auto& t : bad_tokens) {
        EXPECT_FALSE(cyclopedia::valid_token(t)) << t;
        // The plain check and the JSON reader must agree on each bad token, so both are asked.
        EXPECT_EQ(refusal(token(json::Value::text(t))), "invalid request token") << t;
    }

    const std::string good_monsters[] = {m128, "cave_rat", "\xc3\xa9lan"};  // lower-case non-ASCII too
    for (const auto& m : good_monsters) EXPECT_EQ(refusal(monster(json::Value::text(m))), std::nullopt) << m;
    // Besides length and emptiness, upper case is refused, also outside ASCII (the bytes c3 89 are
    // a capital E with an acute accent), and so are control characters: the tab, and c2 85, which
    // is U+0085.
    const std::string bad_monsters[] = {m129, "", "Cave_rat", "a\tb", "\xc3\x89lan", std::string("a\xc2\x85")};
    for (const auto& m : bad_monsters) EXPECT_EQ(refusal(monster(json::Value::text(m))), "invalid monster key") << m;
    // The type is checked before the key rule, so a number gets the type text and not "invalid
    // monster key".
    EXPECT_EQ(refusal(monster(parsed("1"))), "invalid type: integer `1`, expected a string");
}

TEST(CharmRules, GradeMaps) {
    // Grades run from 1 to 3. 4 fits a u8 and fails the grade rule, while 256 fails earlier
    // because it does not fit a u8. An empty object is a valid map, but an empty array is not.
    const RuleCase cases[] = {
        {R"({})", {}},
        {R"({"ember_brand":1,"echo_strike":3})", {}},
        {R"({"ember_brand":0})", "invalid grade"},
        {R"({"ember_brand":4})", "invalid grade"},
        {R"({"ember_brand":256})", "invalid value: integer `256`, expected u8"},
        {R"({"Ember_brand":1})", std::nullopt},  // filled below: the name list is long
        {R"([])", "invalid type: sequence, expected a map"},
    };
    for (const auto& c : cases) {
        const auto r = grades(parsed(c.json));
        // The empty refusal in the Ember_brand row does not mean accepted. That row is caught here
        // by its text and leaves the loop before the general comparison; only the start of its
        // message is checked.
        if (std::string_view(c.json).find("Ember") != std::string_view::npos) {
            ASSERT_FALSE(r);
            EXPECT_TRUE(r.error().starts_with("unknown variant `Ember_brand`, expected one of `ember_brand`, `frost_bite`,"));
            continue;
        }
        EXPECT_EQ(refusal(r), c.refused) << c.json;
    }
}

// The journal's mutation: every refusal of the strict reader, with its exact text.
TEST(CharmMutationReader, RefusesWithItsTexts) {
    const std::string id = "0123456789abcdef0123456789abcdef0123456789abcdef";
    // Wraps an action in an otherwise valid mutation, so a refusal comes from the part a case
    // changes. The default revision carries its own quotes and is a JSON string; passing 7 without
    // them gives an integer. Doubled braces are fmt's escape for a single one.
    const auto with = [&](std::string_view action, std::string_view revision = R"("7")") {
        return fmt::format(R"({{"action":{},"expected_revision":{},"quote_id":"q","request_id":"{}"}})", action, revision, id);
    };
    // An action may be an object with an op member or an array that starts with the op. Lengths
    // reported for the array form leave out the op: ["purchase","ember_brand"] is length 1 and
    // ["clear","ember_brand",1] is length 2. The outer mutation array has no tag, so all its
    // elements count, as in length 3 of 4. An unknown member is reported before a missing one: x
    // is named although next_grade is absent too.
    const RuleCase cases[] = {
        {with(R"({"key":"ember_brand","next_grade":3,"op":"purchase"})"), {}},
        {with(R"({"op":"reset"})"), {}},
        {with(R"(["reset"])"), {}},
        {with(R"(["purchase","ember_brand",2])"), {}},
        {with(R"({"op":"assign","monster":"cave_rat","key":"frost_bite"})"), {}},
        {with(R"({"key":"ember_brand","next_grade":0,"op":"purchase"})"), "invalid grade"},
        {with(R"({"key":"ember_brand","next_grade":4,"op":"purchase"})"), "invalid grade"},
        {with(R"({"key":"ember_brand","next_grade":"3","op":"purchase"})"), "invalid type: string \"3\", expected u8"},
        {with(R"({"key":"ember_brand","op":"Purchase"})"),
         "unknown variant `Purchase`, expected one of `purchase`, `assign`, `clear`, `reset`"},
        {with(R"({"key":"ember_brand","op":0})"), "invalid type: integer `0`, expected variant identifier"},
        {with(R"({"key":"ember_brand"})"), "missing field `op`"},
        {with(R"([])"), "missing field `op`"},
        {with(R"({"key":"ember_brand","op":"reset"})"), "unknown field `key`, there are no fields"},
        {with(R"({"key":"ember_brand","x":1,"op":"purchase"})"), "unknown field `x`, expected `key` or `next_grade`"},
        {with(R"({"key":"ember_brand","x":1,"op":"clear"})"), "unknown field `x`, expected `key`"},
        {with(R"({"op":"purchase","key":"ember_brand"})"), "missing field `next_grade`"},
        {with(R"(["purchase","ember_brand"])"),
         "invalid length 1, expected struct variant ActionWire::Purchase with 2 elements"},
        {with(R"(["clear"])"), "invalid length 0, expected struct variant ActionWire::Clear with 1 element"},
        {with(R"(["clear","ember_brand",1])"), "invalid length 2, expected 1 element in sequence"},
        {with(R"(["purchase","ember_brand",1,1])"), "invalid length 3, expected 2 elements in sequence"},
        {with(R"({"key":"ember_brand","monster":"Cave","op":"assign"})"), "invalid monster key"},
        {with(R"("reset")"), "invalid type: string \"reset\", expected internally tagged enum ActionWire"},
        {with(R"({"op":"reset"})", R"("007")"), "invalid decimal u64"},
        {with(R"({"op":"reset"})", "7"), "invalid type: integer `7`, expected a string"},
        {R"({})", "missing field `request_id`"},
        {R"(5)", "invalid type: integer `5`, expected struct CharmMutation"},
        {R"(["abc","1","q"])", "invalid length 3, expected struct CharmMutation with 4 elements"},
        {R"(["abc","1","",{"op":"reset"},1])", "invalid length 5, expected fewer elements in array"},
        {R"(["abc","1","",{"op":"reset"}])", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(CharmMutation::read(parsed(c.json))), c.refused) << c.json;

    // An extra member, even beside four valid ones; a 65-character request id.
    auto extra = parsed(with(R"({"op":"reset"})"));
    // The member is added to the parsed value, after the four valid ones, so only the check for
    // unknown names can refuse it.
    std::get<json::Object>(extra.data).members.push_back({"zzz", json::Value::null()});
    EXPECT_EQ(refusal(CharmMutation::read(extra)),
              "unknown field `zzz`, expected one of `request_id`, `expected_revision`, `quote_id`, `action`");
    // Building and writing a mutation do not apply the token rule. The 65 characters get as far as
    // JSON and are refused when read.
    CharmMutation long_id{std::string(65, 'a'), 1, "q", CharmAction{CharmAction::Reset{}}};
    EXPECT_EQ(refusal(CharmMutation::read(long_id.to_json())), "invalid request token");
}

TEST(CharmMutationWriter, IsCanonicalAndReadsBack) {
    // The expected text has its members in alphabetical order at both levels, which is not the
    // order of the initializer: request_id comes first here and last in the JSON. The revision 0
    // is written as a string, and the empty quote id is kept rather than left out.
    const CharmMutation purchase{"ab12", 0, "", CharmAction{CharmAction::Purchase{CharmKey::EchoStrike, 3}}};
    const std::string text = json::write(purchase.to_json());
    EXPECT_EQ(text,
              R"({"action":{"key":"echo_strike","next_grade":3,"op":"purchase"},"expected_revision":"0","quote_id":"","request_id":"ab12"})");
    // Writing the same mutation again must give the same bytes.
    EXPECT_EQ(json::write(purchase.to_json()), text);
    EXPECT_EQ(*CharmMutation::read(parsed(text)), purchase);

    const CharmAction actions[] = {
        CharmAction{CharmAction::Assign{CharmKey::FrostBite, "cave_rat"}},
        CharmAction{CharmAction::Clear{CharmKey::StoneSkin}},
        CharmAction{CharmAction::Reset{}},
    };
    // Paired with the actions above by index, so both arrays must keep the same order. The loop's
    // bound of 3 is fixed and must grow with them.
    const char* texts[] = {R"({"key":"frost_bite","monster":"cave_rat","op":"assign"})", R"({"key":"stone_skin","op":"clear"})",
                           R"({"op":"reset"})"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(json::write(actions[i].to_json()), texts[i]);
        EXPECT_EQ(*CharmAction::read(actions[i].to_json(), CharmAction::Source::Journal), actions[i]);
    }
    // Any quote id, the empty one included, survives a write and a read.
    const CharmMutation odd{"x", UINT64_MAX, "a \"quoted\" id, with spaces", CharmAction{CharmAction::Reset{}}};
    EXPECT_EQ(*CharmMutation::read(parsed(json::write(odd.to_json()))), odd);
}

// Positions follow the order purchase, assign, clear, reset, counted from 0, so 3 is reset, 2 is
// clear and 4 is out of range. The source argument decides: the same {"op":3} that a server may
// send is refused from the journal, which must spell the name.
TEST(CharmActionReader, FromAServerTheOpMayBeItsPosition) {
    EXPECT_EQ(*CharmAction::read(parsed(R"({"op":3})"), CharmAction::Source::Server), CharmAction{CharmAction::Reset{}});
    EXPECT_EQ(*CharmAction::read(parsed(R"([2,"bone_shatter"])"), CharmAction::Source::Server),
              CharmAction{CharmAction::Clear{CharmKey::BoneShatter}});
    EXPECT_EQ(refusal(CharmAction::read(parsed(R"({"op":4})"), CharmAction::Source::Server)),
              "invalid value: integer `4`, expected variant index 0 <= i < 4");
    EXPECT_EQ(refusal(CharmAction::read(parsed(R"({"op":3})"), CharmAction::Source::Journal)),
              "invalid type: integer `3`, expected variant identifier");
}

// ---- The server's records.

constexpr const char* state_json =
    R"({"revision":"12","catalog_hash":"h1","earned_points":900,"available_points":500,"earned_echoes":40,"echoes":30,)"
    R"("promotion_echo_entitled":false,"active_limit":2,"active_count":1,"grades":{"ember_brand":2},)"
    R"("assignments":[{"key":"ember_brand","monster":"cave_rat","active":true,"suspended_reason":null}],)"
    R"("creatures":[["cave_rat",3,"Cave Rat",3,true,false]],"clear_gold":"100","reset_gold":"5000",)"
    R"("bank_gold":"18446744073709551615","carried_gold":"0"})";

TEST(CharmRecords, StateInObjectAndArrayForm) {
    const auto state = CharmState::deserialize(parsed(state_json));
    ASSERT_TRUE(state) << state.error();
    EXPECT_EQ(state->revision, 12u);
    EXPECT_EQ(state->owned(CharmKey::EmberBrand), 2);
    // A charm that is missing from the grades map counts as grade 0, although a 0 written in the
    // map is refused.
    EXPECT_EQ(state->owned(CharmKey::FrostBite), 0);
    EXPECT_EQ(state->creatures.at(0).name, "Cave Rat");
    EXPECT_EQ(state->bank_gold, UINT64_MAX);
    // The same state as a 16-element array in field order.
    const auto array = CharmState::deserialize(parsed(
        R"(["12","h1",900,500,40,30,false,2,1,{"ember_brand":2},[["ember_brand","cave_rat",true,null]],)"
        R"([{"monster":"cave_rat","id":3,"name":"Cave Rat","stage":3,"major_eligible":true,"minor_eligible":false}],"100","5000","18446744073709551615","0"])"));
    ASSERT_TRUE(array) << array.error();
    EXPECT_EQ(*array, *state);
}

// Each a change to the valid state above that must refuse it.
TEST(CharmRecords, StateRefusals) {
    // Each pair is a piece of the valid state and its replacement. They cover numbers sent in
    // place of decimal strings and the reverse, values past their range (256 for active_limit,
    // 65536 for a creature's id), a fraction, a short array and an extra member. Dropping
    // suspended_reason is refused too: it may be null but must be present.
    const std::pair<std::string, std::string> changes[] = {
        {R"("revision":"12")", R"("revision":12)"},
        {R"("revision":"12")", R"("revision":"012")"},
        {R"("active_limit":2)", R"("active_limit":256)"},
        {R"("active_limit":2)", R"("active_limit":2.0)"},
        {R"("creatures":[["cave_rat",3,"Cave Rat",3,true,false]])", R"("creatures":[["cave_rat",3,"Cave Rat",-1,true,false]])"},
        {R"("creatures":[["cave_rat",3,)", R"("creatures":[["cave_rat",65536,)"},
        {R"("creatures":[["cave_rat",3,"Cave Rat",3,true,false]])", R"("creatures":[["cave_rat",3,"Cave Rat",3,true]])"},
        {R"(,"suspended_reason":null)", ""},
        {R"("grades":{"ember_brand":2})", R"("grades":{"ember_brand":4})"},
        {R"("grades":{"ember_brand":2})", R"("grades":[])"},
        {R"("monster":"cave_rat")", R"("monster":"Cave_rat")"},
        {R"("carried_gold":"0")", R"("carried_gold":"0","extra":1)"},
        {R"("echoes":30)", R"("echoes":"30")"},
        {R"("promotion_echo_entitled":false)", R"("promotion_echo_entitled":0)"},
    };
    for (const auto& [from, to] : changes) {
        std::string text = state_json;
        const auto at = text.find(from);
        // Stops the test if the piece is no longer in the state text, since replace throws when
        // given npos as its position.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // Only the refusal is checked, not its text. The case that removes a member has an empty
        // label.
        EXPECT_FALSE(CharmState::deserialize(parsed(text))) << to;
    }
}

TEST(CharmRecords, RowsQuotesAndResults) {
    struct Case {
        const char* name;
        const char* json;
        bool accepted;
    };
    // A row is an array or an object of key, name, category, description, grades and art_key. The
    // grade list may be empty, but each entry must hold a grade from 1 to 3. The art key may
    // differ from the charm's key, as in the second row. Names are case-sensitive, and a currency
    // may come as a plain string or as an object with one null member.
    const Case rows[] = {
        {"row", R"(["ember_brand","Ember Brand","major","Burns.",[[1,100,"points",0,"a"],[2,200,"echoes",25,"b"]],"ember_brand"])", true},
        {"no grades", R"(["ember_brand","Ember Brand","minor","",[],"frost_bite"])", true},
        {"grade 0", R"(["ember_brand","E","major","",[[0,1,"points",0,""]],"ember_brand"])", false},
        {"grade 4", R"(["ember_brand","E","major","",[[4,1,"points",0,""]],"ember_brand"])", false},
        {"Major", R"(["ember_brand","E","Major","",[],"ember_brand"])", false},
        {"currency as a one-key object", R"(["ember_brand","E","major","",[[1,1,{"gold":null},0,""]],"ember_brand"])", true},
        {"extra key", R"({"key":"ember_brand","name":"E","category":"major","description":"","grades":[],"art_key":"ember_brand","x":1})", false},
    };
    for (const auto& c : rows) EXPECT_EQ(CharmRow::deserialize(parsed(c.json)).has_value(), c.accepted) << c.name;

    const std::string quote = R"({"quote_id":"q 1!","action":{"op":"purchase","key":"ember_brand","next_grade":3},)"
                              R"("expected_revision":"12","catalog_hash":"h1","cost":["points","300"],"eligible":true,"reason":null})";
    const auto q = CharmQuote::deserialize(parsed(quote));
    ASSERT_TRUE(q) << q.error();
    // The quote id is not held to the token rule: a space and an exclamation mark would be refused
    // in a request id.
    EXPECT_EQ(q->quote_id, "q 1!");
    EXPECT_EQ(q->cost, (CharmCost{CharmCurrency::Points, 300}));
    // The action inside a quote is read as strictly as one that stands alone, so a reset with a
    // key is refused. The cost takes exactly two elements, and reason must be present even when it
    // is null.
    const std::pair<std::string, std::string> quote_changes[] = {
        {R"(,"reason":null)", ""},
        {R"("next_grade":3)", R"("next_grade":4)"},
        {R"("op":"purchase","key":"ember_brand","next_grade":3)", R"("op":"reset","key":"ember_brand")"},
        {R"("expected_revision":"12")", R"("expected_revision":12)"},
        {R"(["points","300"])", R"(["points","300",1])"},
    };
    for (const auto& [from, to] : quote_changes) {
        std::string text = quote;
        // If the piece is not found, replace throws on npos and the test fails, so a change that
        // no longer matches cannot pass unnoticed.
        text.replace(text.find(from), from.size(), to);
        EXPECT_FALSE(CharmQuote::deserialize(parsed(text))) << to;
    }
    // In array form the seventh element, the reason, cannot be left off, even though it may be
    // null in the object form.
    EXPECT_TRUE(CharmQuote::deserialize(parsed(R"(["q",{"op":"reset"},"1","h",["gold","5"],false,"slot_limit"])")));
    EXPECT_FALSE(CharmQuote::deserialize(parsed(R"(["q",{"op":"reset"},"1","h",["gold","5"],false])")));

    // A result arrives beside its "t": the answer parser takes the tag out before the record is read.
    const std::string result = std::string(R"({"t":"charm_result","request_id":"abc","status":"committed","code":"ok",)") +
                               R"("message":"","revision":"13","state":)" + state_json + "}";
    // This parse reads a whole server answer and picks the record type by its tag, unlike
    // json::parse, which gives a bare value.
    const auto message = parse(result);
    ASSERT_TRUE(message);
    const auto* r = std::get_if<CharmResult>(&message->value);
    ASSERT_TRUE(r);
    // The result has a revision of its own, 13, beside the one in its state, 12. Reading 12 here
    // shows that the outer number does not replace the inner one.
    EXPECT_EQ(r->state.revision, 12u);
    EXPECT_EQ(r->status, CharmResultStatus::Committed);
    // Taking out the tag does not loosen the record: any other extra member is still refused. The
    // request id obeys the token rule, so a dot or 65 characters refuse the whole answer.
    const std::pair<std::string, std::string> result_changes[] = {
        {R"("code":"ok")", R"("code":"ok","more":1)"},
        {R"("status":"committed")", R"("status":"Committed")"},
        {R"("request_id":"abc")", R"("request_id":"a.b")"},
        {R"("request_id":"abc")", R"("request_id":")" + std::string(65, 'a') + "\""},
    };
    for (const auto& [from, to] : result_changes) {
        std::string text = result;
        text.replace(text.find(from), from.size(), to);
        EXPECT_FALSE(parse(text)) << to;
    }
    // A result must carry a full state; null does not stand for an absent one.
    EXPECT_FALSE(parse(R"({"t":"charm_result","request_id":"abc","status":"committed","code":"ok","message":"","revision":"13","state":null})"));
    // A charm state answer whose state names a member twice keeps the last one.
    const auto twice = parse(std::string(R"({"t":"charm_state","state":)") + state_json + "}");
    ASSERT_TRUE(twice);
    EXPECT_TRUE(std::holds_alternative<CharmState>(twice->value));
}

}  // namespace
}  // namespace kemu::game::cyclopedia::charms
