// House answers from their text to a message through the cyclopedia's intake: the unchanged forms with their
// exact key counts, the chunk limits, the record readers (both forms, missing, null, wrong type, past their
// ranges), the state's consistency and the quote's invariants. A refused answer yields nothing.

#include <gtest/gtest.h>

#include <string>

#include "game/cyclopedia/message.hpp"
#include "support/house_answers.hpp"

namespace kemu::game::cyclopedia::houses {
namespace {

using namespace test;

// Nullopt stands for three outcomes alike: the parser refused the text, the text gave another kind
// of message, or the HouseMessage holds no message. A test that expects nullopt therefore shows
// that no house message came out, not which rule stopped it.
std::optional<HouseMsg> house(const std::string& text) {
    auto m = cyclopedia::parse(text);
    if (!m) return std::nullopt;
    const auto* h = std::get_if<HouseMessage>(&m->value);
    if (!h || !h->message) return std::nullopt;
    return *h->message;
}
// Goes through text, so answers built as JSON values take the same path through the parser as the
// literal ones.
std::optional<HouseMsg> house(const json::Value& v) { return house(json::write(v)); }

// The change gets a reference to this parameter and must edit it in place; whatever it returns is
// dropped. Calls can be nested, so a changed auction can be put into a changed row.
template <class F>
json::Value changed(json::Value v, F change) {
    change(v);
    return v;
}

// Each refused catalogue or preview form is one step from an accepted one: a key too many, a key
// missing, "same" false, or a house id that is a string or a fraction. An empty "v" is accepted,
// so it is not the same as a missing one.
TEST(HouseMessages, UnchangedAnswersHaveExactlyTheirKeys) {
    struct Case {
        std::string text;
        std::optional<HouseMsg> read;
    };
    const Case cases[] = {
        {R"({"t":"house_catalog","same":true,"v":"7"})", HouseMsg{CatalogSame{"7"}}},
        {R"({"t":"house_catalog","same":true,"v":"7","x":1})", std::nullopt},
        {R"({"t":"house_catalog","same":false,"v":"7"})", std::nullopt},
        {R"({"t":"house_catalog","same":true})", std::nullopt},
        {R"({"t":"house_preview","same":true,"house_id":12,"v":""})", HouseMsg{PreviewSame{12, ""}}},
        {R"({"t":"house_preview","same":true,"house_id":"12","v":""})", std::nullopt},
        {R"({"t":"house_preview","same":true,"house_id":12.5,"v":""})", std::nullopt},
        {R"({"t":"house_preview","same":true,"house_id":12,"v":"","x":0})", std::nullopt},
        {R"({"t":"house_preview","same":true,"v":""})", std::nullopt},
        {R"({"t":"house_list_state","same":true,"v":"7"})", std::nullopt},
        {R"({"t":"house_foo","v":"7"})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Compares the whole optional, so an accepted row also fixes the kind of message, the
        // version and the house id. Tables whose "read" is a bool check only whether a message
        // came out.
        EXPECT_EQ(house(c.text), c.read);
    }
    // A state that carries "same" is never read as a state.
    EXPECT_TRUE(house(state(3)).has_value());
    // The plain state was accepted just above, so the added key alone causes the refusal.
    EXPECT_FALSE(house(changed(state(3), [](auto& v) { at(v, "same") = json::Value::boolean(true); })));
}

// Parts count from 0, so part 63 is the last of 64 and a part equal to the number of parts is past
// the end. The total may reach 4096 for rows but only 2048 for preview tiles.
TEST(HouseMessages, ChunksAreHeldToTheirLimits) {
    // Makes each row from a different number, 0 to n - 1, so the cases turn on the counts and not
    // on repeated rows.
    const auto rows = [](std::size_t n) {
        json::Array a;
        for (std::size_t i = 0; i < n; ++i) a.push_back(catalog_row(static_cast<std::uint32_t>(i)));
        return a;
    };
    struct Case {
        std::string name;
        json::Value answer;
        bool read;
    };
    // The catalogue arguments run version, part, parts, total, rows. A chunk may hold fewer rows
    // than the total, as 2 of 3 in part 0 of 2, because the rest can come in another part; it may
    // not hold more. Zero rows with a total of 0 pass, but still need one part.
    const Case cases[] = {
        {"part 63 of 64", catalog_chunk("v", 63, 64, 1, rows(1)), true},
        {"65 parts", catalog_chunk("v", 0, 65, 1, rows(1)), false},
        {"0 parts", catalog_chunk("v", 0, 0, 1, rows(1)), false},
        {"part equal to parts", catalog_chunk("v", 2, 2, 1, rows(1)), false},
        {"total 4096", catalog_chunk("v", 0, 1, 4096, rows(1)), true},
        {"total 4097", catalog_chunk("v", 0, 1, 4097, rows(1)), false},
        {"fewer rows than total", catalog_chunk("v", 0, 2, 3, rows(2)), true},
        {"more rows than total", catalog_chunk("v", 0, 1, 1, rows(2)), false},
        {"an empty chunk", catalog_chunk("", 0, 1, 0, rows(0)), true},
        {"listing total 4097", listing_chunk(1, 0, 1, 4097, {list_row(1)}), false},
        {"listing part 63 of 64", listing_chunk(1, 63, 64, 1, {list_row(1)}), true},
        {"preview of 2048 tiles", preview_chunk(1, "p", 0, 2, 2048, {tile(0, 0)}, 1), true},
        {"preview of 2049 tiles", preview_chunk(1, "p", 0, 2, 2049, {tile(0, 0)}, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(house(c.answer).has_value(), c.read);
    }
    // The chunk's size is its answer text's, blanks included.
    const std::string text = json::write(catalog_chunk("v", 0, 1, 1, rows(1)));
    EXPECT_EQ(house(text)->bytes(), text.size());
    // A size taken by writing the parsed value again would be the same for both texts, since
    // blanks after the value are lost in parsing. The four extra bytes show that the received text
    // is measured.
    EXPECT_EQ(house(text + "    ")->bytes(), text.size() + 4);
    // A state reports 0 and not the length of its text, so it adds nothing to a sum of chunk
    // sizes.
    EXPECT_EQ(house(state(3))->bytes(), 0u);
}

TEST(HouseMessages, CatalogueRowsReadBothFormsAndKeepTheRowRule) {
    // Wraps the row as the single row of part 0 of 1 with a total of 1, which is within the chunk
    // limits, so a refusal comes from the row.
    const auto with_row = [](json::Value row) { return catalog_chunk("v", 0, 1, 1, {std::move(row)}); };
    const auto row_change = [&](auto change) { return with_row(changed(catalog_row(1), change)); };
    // Returns a change to be run later by changed(). The inner lambda copies both strings, because
    // these parameters are gone by then and references to them would dangle.
    const auto set = [](std::string name, std::string json) {
        return [=](json::Value& v) { at(v, name) = parsed(json); };
    };
    // Takes the key out altogether, which is a different case from setting it to null. An entry
    // may be either, while a row without beds is refused.
    const auto drop = [](std::string name) { return [=](json::Value& v) { erase(v, name); }; };
    struct Case {
        std::string name;
        json::Value answer;
        bool read;
    };
    // The array form takes 12 elements, or 13 with the entry at the end. Some numbers are tried
    // well past their limit as well as just past it: a z of 256 cut to one byte would become 0,
    // and an id of 4294967296 cut to 32 bits would also become 0, so both must be checked before
    // they are narrowed. Rent is a decimal string in its shortest form, without a sign or leading
    // zero. Unknown keys are ignored in the object form, but a 14th array element is refused.
    const Case cases[] = {
        {"no entry", row_change(drop("entry")), true},
        {"entry null", row_change(set("entry", "null")), true},
        {"no beds", row_change(drop("beds")), false},
        {"no bed_reason", row_change(drop("bed_reason")), false},
        {"no preview_reason", row_change(drop("preview_reason")), false},
        {"12 elements", with_row(parsed(R"([1,"A",1,"T","0",1,false,null,null,"",false,null])")), true},
        {"13 elements", with_row(parsed(R"([1,"A",1,"T","0",1,false,null,null,"",false,null,[1,2,7]])")), true},
        {"11 elements", with_row(parsed(R"([1,"A",1,"T","0",1,false,null,null,"",false])")), false},
        {"14 elements", with_row(parsed(R"([1,"A",1,"T","0",1,false,null,null,"",false,null,null,1])")), false},
        {"an unknown key of any value", row_change(set("extra", R"({"a":[null]})")), true},
        {"bed_reason a code", row_change(set("bed_reason", R"("premium_required")")), true},
        {"bed_reason empty", row_change(set("bed_reason", R"("")")), false},
        {"bed_reason upper case", row_change(set("bed_reason", R"("Premium")")), false},
        {"preview_reason with a hyphen", row_change(set("preview_reason", R"("a-b")")), false},
        {"preview_reason of 65 bytes", row_change(set("preview_reason", "\"" + std::string(65, 'a') + "\"")), false},
        {"entry z 15", row_change(set("entry", "[1,2,15]")), true},
        {"entry z 16", row_change(set("entry", "[1,2,16]")), false},
        {"entry z 256", row_change(set("entry", "[1,2,256]")), false},
        {"rent \"0\"", row_change(set("rent", R"("0")")), true},
        {"rent a number", row_change(set("rent", "0")), false},
        {"rent \"01\"", row_change(set("rent", R"("01")")), false},
        {"rent \"-1\"", row_change(set("rent", R"("-1")")), false},
        {"id 4294967295", row_change(set("id", "4294967295")), true},
        {"id 4294967296", row_change(set("id", "4294967296")), false},
        {"id -1", row_change(set("id", "-1")), false},
        {"id 1.5", row_change(set("id", "1.5")), false},
        {"a name of 257 characters", row_change(set("name", "\"" + std::string(257, 'a') + "\"")), false},
        {"a name with a line break", row_change(set("name", R"("a\nb")")), false},
        {"guildhall as a string", row_change(set("guildhall", R"("false")")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(house(c.answer).has_value(), c.read);
    }
    // The short array must leave the entry empty, not filled with a position of zeros, which would
    // look like a real place.
    const auto read = house(with_row(parsed(R"([1,"A",1,"T","0",1,false,null,null,"",false,null])")));
    EXPECT_FALSE(std::get<HouseChunk>(read->value).rows[0].entry.has_value());
}

// An auction must have a leader, last 1 to 24 hours and start strictly before its deadline. The
// hours are not compared with the time between start and deadline: 24 hours pass with a gap of one
// second.
TEST(HouseMessages, ListingRowsAndTheAuctionRule) {
    const auto with = [](std::string name, std::string json) {
        return listing_chunk(1, 0, 1, 1, {changed(list_row(1), [=](json::Value& v) { at(v, name) = parsed(json); })});
    };
    // Changes the auction first and then puts it into an otherwise unchanged row, so the rest of
    // the listing stays valid.
    const auto with_auction = [&](std::string name, std::string json) {
        auto a = changed(auction(), [=](json::Value& v) { at(v, name) = parsed(json); });
        return listing_chunk(1, 0, 1, 1, {changed(list_row(1), [&](json::Value& v) { at(v, "auction") = a; })});
    };
    struct Case {
        std::string name;
        json::Value answer;
        bool read;
    };
    // A status is read from a string or from an object with one key that holds null, and its
    // letter case counts. The start of "1001" equals the deadline that auction() sets. The array
    // form needs its sixth element even when that is null, unlike a catalogue row, whose last one
    // may be left out. Rows that share an id are accepted here, so code that uses a listing must
    // not count on unique ids.
    const Case cases[] = {
        {"an auction of 24 hours started one second before its deadline", with_auction("duration_hours", "24"), true},
        {"an auction of 0 hours", with_auction("duration_hours", "0"), false},
        {"an auction of 25 hours", with_auction("duration_hours", "25"), false},
        {"an auction started at its deadline", with_auction("started_at", R"("1001")"), false},
        {"an auction without a leader", with_auction("leader", "null"), false},
        {"operation status retry_pending", with("operation_status", R"("retry_pending")"), true},
        {"operation status as a one-key object", with("operation_status", R"({"scheduled_leave":null})"), true},
        {"operation status naming nothing", with("operation_status", R"("Retry_pending")"), false},
        {"an owner", with("owner", R"([7,"Bo"])"), true},
        {"an owner given as [\"7\"]", with("owner", R"(["7"])"), false},
        {"an owner given as [7]", with("owner", "[7]"), false},
        {"as an array of 6", listing_chunk(1, 0, 1, 1, {parsed(R"([1,"1","2",null,null,null])")}), true},
        {"as an array of 5", listing_chunk(1, 0, 1, 1, {parsed(R"([1,"1","2",null,null])")}), false},
        {"two rows with one id", listing_chunk(1, 0, 1, 2, {list_row(1), list_row(1)}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(house(c.answer).has_value(), c.read);
    }
    auto no_status = list_row(1);
    // A missing operation_status refuses the row, so the key has to be sent even when there is no
    // operation to report.
    erase(no_status, "operation_status");
    EXPECT_FALSE(house(listing_chunk(1, 0, 1, 1, {no_status})));
}

// The gold figures have to agree: the escrow amounts add up to the reserved gold, and spendable
// plus reserved gives the total. Escrow ids may not repeat. A permission has a reason exactly when
// it is disabled.
TEST(HouseMessages, StatesMustBeConsistent) {
    const auto own = [](std::string name, std::string json) {
        return changed(state(3), [=](json::Value& v) { at(at(v, "own"), name) = parsed(json); });
    };
    // Sets all four values at once because they depend on each other. Changing the escrows alone
    // would break the sums and hide the rule under test.
    const auto escrows = [](std::string escrows, std::string reserved, std::string spendable, std::string total) {
        return changed(state(3), [=](json::Value& v) {
            auto& o = at(v, "own");
            at(o, "escrows") = parsed(escrows);
            at(o, "reserved_gold") = json::Value::text(reserved);
            at(o, "spendable_gold") = json::Value::text(spendable);
            at(o, "total_gold") = json::Value::text(total);
        });
    };
    const auto permission = [](std::string json) {
        return changed(state(3), [=](json::Value& v) { at(at(v, "actions"), "leave") = parsed(json); });
    };
    // This is 2^63 - 1, the largest amount a house number can hold.
    const std::string max = "9223372036854775807";
    // Id and amount go in as decimal strings and house_id as a number, since the readers do not
    // take one for the other.
    const auto escrow = [](int id, std::string amount, std::string status = "reserved") {
        return R"({"id":")" + std::to_string(id) + R"(","house_id":1,"amount":")" + amount + R"(","status":")" + status +
               R"(","reason":"bid"})";
    };
    struct Case {
        std::string name;
        json::Value answer;
        bool read;
    };
    // In the 149 case the total is lowered to 149 too, so spendable plus reserved still fits and
    // only the escrow sum of 150 is wrong. A total may exceed the limit of a single amount: twice
    // 9223372036854775807 is 18446744073709551614, which fits in 64 unsigned bits.
    // 18446744073709551616 is 2^64 and would wrap to 0. Three of the largest escrows add up to
    // 27670116110564327421, so the adding itself has to notice the overflow.
    const Case cases[] = {
        {"100 and 50 reserved as 150", escrows("[" + escrow(1, "100") + "," + escrow(2, "50") + "]", "150", "0", "150"), true},
        {"100 and 50 reserved as 149", escrows("[" + escrow(1, "100") + "," + escrow(2, "50") + "]", "149", "0", "149"), false},
        {"one id twice", escrows("[" + escrow(1, "100") + "," + escrow(1, "50") + "]", "150", "0", "150"), false},
        {"a refund pending counts", escrows("[" + escrow(1, "100", "refund_pending") + "]", "100", "0", "100"), true},
        {"a status in other letter case", escrows("[" + escrow(1, "100", "Reserved") + "]", "100", "0", "100"), false},
        {"the largest sum", escrows("[" + escrow(1, max) + "]", max, max, "18446744073709551614"), true},
        {"a total past 64 bits", escrows("[" + escrow(1, max) + "]", max, max, "18446744073709551616"), false},
        {"three largest escrows overflow", escrows("[" + escrow(1, max) + "," + escrow(2, max) + "," + escrow(3, max) + "]",
                                                   max, "0", max), false},
        {"spendable plus reserved is not the total", own("total_gold", R"("151")"), false},
        {"capacity of 5 values", own("capacity", "[1,0,0,0,1]"), false},
        {"capacity of 7 values", own("capacity", "[1,0,0,0,1,1,1]"), false},
        {"disabled with a reason", permission(R"({"enabled":false,"reason":"not_owner"})"), true},
        {"disabled without a reason", permission(R"({"enabled":false,"reason":null})"), false},
        {"enabled with a reason", permission(R"({"enabled":true,"reason":"x"})"), false},
        {"an empty reason", permission(R"({"enabled":false,"reason":""})"), false},
        {"a reason with a hyphen", permission(R"({"enabled":false,"reason":"a-b"})"), false},
        {"a reason of 65 bytes", permission(R"({"enabled":false,"reason":")" + std::string(65, 'a') + "\"}"), false},
        {"enabled as a string", permission(R"({"enabled":"true","reason":null})"), false},
        {"a notice", changed(state(3), [](auto& v) { at(v, "notice") = parsed(R"({"code":"c","message":"Hi"})"); }), true},
        {"no notice key", changed(state(3), [](auto& v) { erase(v, "notice"); }), false},
        {"no owner key", changed(state(3), [](auto& v) { erase(v, "owner"); }), false},
        {"an auction of 25 hours", changed(state(3), [](auto& v) {
             // An auction inside a state is held to the same hours as one in a listing row.
             at(v, "auction") = changed(auction(), [](auto& a) { at(a, "duration_hours") = json::Value::integer(25); });
         }), false},
        {"house_id 4294967296", changed(state(3), [](auto& v) { at(v, "house_id") = parsed("4294967296"); }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(house(c.answer).has_value(), c.read);
    }
}

// A whole answer is at most 60000 bytes, so the list limits of a state are tried on the record itself.
TEST(HouseStateRule, BoundsItsEscrowsAndOperations) {
    const auto base = HouseState::deserialize(state(3)).value();
    struct Case {
        std::size_t escrows, operations;
        bool valid;
    };
    // Each limit is tried with the other list empty, so one count alone decides the outcome.
    for (const auto& c : {Case{4096, 0, true}, Case{4097, 0, false}, Case{0, 4224, true}, Case{0, 4225, false}}) {
        SCOPED_TRACE(::testing::Message() << c.escrows << " escrows, " << c.operations << " operations");
        auto s = base;
        // With every amount at zero the sums hold for any number of escrows: 4096 times 0 is still
        // the reserved 0, and 0 plus 0 is the total.
        s.own.reserved_gold = 0;
        s.own.spendable_gold = 0;
        s.own.total_gold = 0;
        s.own.escrows.clear();
        // The index serves as the id, because a repeated id would make the state invalid before
        // the count mattered.
        for (std::size_t i = 0; i < c.escrows; ++i) s.own.escrows.push_back({static_cast<HouseNumber>(i), 1, 0, {}, "bid"});
        // These operations are all equal, and 4224 of them still pass, so operations need not
        // differ from each other as escrow ids must.
        s.own.operations.assign(c.operations, HouseOperation{});
        EXPECT_EQ(valid_state(s), c.valid);
    }
}

// A quote takes one of two shapes. An eligible one has a quote id and a null reason; a refused one
// has a null quote id and a reason code. Mixed shapes are refused from both sides.
TEST(HouseMessages, ErrorsQuotesAndResultsFollowTheirRules) {
    const auto q = [](auto change) { return changed(quote(3), change); };
    const auto set = [](std::string name, std::string json) {
        return [=](json::Value& v) { at(v, name) = parsed(json); };
    };
    // Three fields change together, since a quote with only some of them changed would be a mixed
    // shape. The reason is JSON text, so a case can pass null as well as a string.
    const auto refused = [&](std::string reason) {
        return q([=](json::Value& v) {
            at(v, "eligible") = json::Value::boolean(false);
            at(v, "quote_id") = json::Value::null();
            at(v, "reason") = parsed(reason);
        });
    };
    const auto result = [](std::string status, json::Value state) {
        // The line break inside this literal falls between two members, where JSON allows white
        // space.
        auto v = parsed(R"({"t":"house_result","request_id":"r1","code":"ok","message":"Done","generation":"1",
            "revision":"2"})");
        at(v, "status") = parsed(status);
        at(v, "state") = std::move(state);
        return v;
    };
    // A total of 1 no longer equals spendable plus reserved. Placed in a result, this state shows
    // that the consistency rules also reach a nested state.
    const auto bad_state = changed(state(3), [](auto& v) { at(at(v, "own"), "total_gold") = parsed(R"("1")"); });
    struct Case {
        std::string name;
        json::Value answer;
        bool read;
    };
    // For an error, house_id must be present: null means no house, while 0 and a missing key are
    // refused. The bid with a maximum of "0" can be read as an action but is not a valid one, so
    // the quote reader has to ask for validity too. Cost may be five nulls but not null itself.
    const Case cases[] = {
        {"an error for no house", parsed(R"({"t":"house_error","house_id":null,"code":"busy","message":"Busy."})"), true},
        {"an error for house 0", parsed(R"({"t":"house_error","house_id":0,"code":"busy","message":"Busy."})"), false},
        {"an error without house_id", parsed(R"({"t":"house_error","code":"busy","message":"Busy."})"), false},
        {"an error with a fifth key", parsed(R"({"t":"house_error","house_id":1,"code":"b","message":"B","x":1})"), false},
        {"an eligible quote", quote(3), true},
        {"eligible with a reason", q(set("reason", R"("busy")")), false},
        {"refused with a reason", refused(R"("busy")"), true},
        {"refused without a reason", refused("null"), false},
        {"refused with a reason in upper case", refused(R"("Busy")"), false},
        {"eligible without a quote id", q(set("quote_id", "null")), false},
        {"refused with a quote id", q([](auto& v) {
             // The quote id from quote(3) is left in place, and that is what makes this quote
             // inconsistent.
             at(v, "eligible") = json::Value::boolean(false);
             at(v, "reason") = parsed(R"("busy")");
         }), false},
        {"a quote id with a full stop", q(set("quote_id", R"("q.1")")), false},
        {"a quote id of 65 bytes", q(set("quote_id", "\"" + std::string(65, 'q') + "\"")), false},
        {"duration 0", q(set("duration_hours", "0")), false},
        {"duration 1", q(set("duration_hours", "1")), true},
        {"duration 24", q(set("duration_hours", "24")), true},
        {"duration 25", q(set("duration_hours", "25")), false},
        {"duration 256", q(set("duration_hours", "256")), false},
        {"an invalid action", q(set("action", R"({"op":"bid","maximum":"0"})")), false},
        {"cost null", q(set("cost", "null")), false},
        {"cost as five nulls", q(set("cost", "[null,null,null,null,null]")), true},
        {"no recipient key", q([](auto& v) { erase(v, "recipient"); }), false},
        {"generation as a number", q(set("generation", "7")), false},
        {"house_id as a string", q(set("house_id", R"("7")")), false},
        {"a committed result", result(R"("committed")", state(3)), true},
        {"a replayed result", result(R"("replayed")", state(3)), true},
        {"a stale result as a one-key object", result(R"({"stale":null})", state(3)), true},
        {"a status object holding 1", result(R"({"stale":1})", state(3)), false},
        {"a status in other letter case", result(R"("Committed")", state(3)), false},
        {"a result whose state is inconsistent", result(R"("committed")", bad_state), false},
        {"a result without message", changed(result(R"("rejected")", state(3)), [](auto& v) { erase(v, "message"); }), false},
        {"a result code in upper case", changed(result(R"("rejected")", state(3)), [](auto& v) {
             at(v, "code") = parsed(R"("OK")");
         }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(house(c.answer).has_value(), c.read);
    }
}

TEST(HouseMessages, PreviewFloorsAndTilesKeepTheirRules) {
    // Replaces the floor list but keeps the tile, so a case that moves the floor must move the
    // tile with it.
    const auto floors = [](std::string floors_json, json::Value t = tile(0, 0)) {
        auto v = preview_chunk(1, "p", 0, 1, 1, {std::move(t)}, 1);
        at(v, "floors") = parsed(floors_json);
        return v;
    };
    // The height is fixed at 3, so a floor 4 wide has 12 cells; its tile_count may be 12 but not
    // 13.
    const auto floor = [](int z, int min_x, int width, int count = 1) {
        return "{\"z\":" + std::to_string(z) + ",\"min_x\":" + std::to_string(min_x) + ",\"min_y\":200,\"width\":" +
               std::to_string(width) + ",\"height\":3,\"tile_count\":" + std::to_string(count) + "}";
    };
    // Only floor 7 counts a tile, because that is where tile(0, 0) lies; the other floors are
    // empty and still accepted.
    const auto floor_list = [&](int from, int to) {
        std::string s = "[";
        for (int z = from; z <= to; ++z) s += (z > from ? "," : "") + floor(z, 100, 4, z == 7 ? 1 : 0);
        return s + "]";
    };
    const auto with_tile = [](json::Value t) { return preview_chunk(1, "p", 0, 1, 1, {std::move(t)}, 1); };
    const auto tile_with = [](std::string name, std::string json) {
        return changed(tile(0, 0), [=](json::Value& v) { at(v, name) = parsed(json); });
    };
    struct Case {
        std::string name;
        json::Value answer;
        bool read;
    };
    // Floors must rise strictly in z, and a width runs from 1 to 128. A floor at 65408 that is 128
    // wide ends at x 65535, the last 16-bit value; from 65409 it would end at 65536. The tile
    // moves along in both cases, so the floor alone decides. A floor from 100 that is 4 wide ends
    // at 103, so x 104 is outside. The tile_count of 12 passes beside a chunk total of 1, so a
    // single chunk does not compare the two.
    const Case cases[] = {
        {"16 floors", floors(floor_list(0, 15)), true},
        {"no floors", floors("[]"), false},
        {"the same z twice", floors("[" + floor(7, 100, 4) + "," + floor(7, 100, 4) + "]"), false},
        {"falling z", floors("[" + floor(8, 100, 4, 0) + "," + floor(7, 100, 4) + "]"), false},
        {"128 wide at 65408", floors("[" + floor(7, 65408, 128, 0) + "]", tile_with("x", "65408")), true},
        {"129 wide", floors("[" + floor(7, 100, 129) + "]"), false},
        {"0 wide", floors("[" + floor(7, 100, 0, 0) + "]"), false},
        {"128 wide at 65409", floors("[" + floor(7, 65409, 128, 0) + "]", tile_with("x", "65409")), false},
        {"as many tiles as the floor has cells", floors("[" + floor(7, 100, 4, 12) + "]"), true},
        {"one tile more", floors("[" + floor(7, 100, 4, 13) + "]"), false},
        {"a floor as an array", floors("[[7,100,200,4,3,1]]"), true},
        {"a ground and 7 items", with_tile(tile(0, 0, 7)), true},
        {"a ground and 8 items", with_tile(tile(0, 0, 8)), false},
        {"a bare tile as an array", with_tile(parsed("[100,200,7,null,[],[]]")), true},
        {"item id 99", with_tile(tile_with("ground", "[99,0]")), false},
        {"item id 100", with_tile(tile_with("down", "[[100,0]]")), true},
        {"an item count of 256", with_tile(tile_with("top", "[[100,256]]")), false},
        {"an item id of 65536", with_tile(tile_with("top", "[[65536,1]]")), false},
        {"ground []", with_tile(tile_with("ground", "[]")), false},
        {"ground [100]", with_tile(tile_with("ground", "[100]")), false},
        {"ground as an object", with_tile(tile_with("ground", R"({"id":100,"count":1})")), false},
        {"top null", with_tile(tile_with("top", "null")), false},
        {"the east edge", with_tile(tile_with("x", "103")), true},
        {"past the east edge", with_tile(tile_with("x", "104")), false},
        {"a z with no floor", with_tile(tile_with("z", "8")), false},
        {"a note in a tile", with_tile(tile_with("note", "{}")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(house(c.answer).has_value(), c.read);
    }
}

}  // namespace
}  // namespace kemu::game::cyclopedia::houses
