// The records the client both writes and reads back (the quote it journals, the mutation it sends and
// journals): their array forms and lengths, unknown members, and that what is written reads back equal with
// its members in byte order.

#include <gtest/gtest.h>

#include <string>

#include "game/cyclopedia/houses/records.hpp"
#include "support/house_answers.hpp"

namespace kemu::game::cyclopedia::houses {
namespace {

using namespace test;

// Checks the quote and mutation records by reading them from JSON objects and arrays, writing them
// out and reading the result again. The cases start from good values, the helper's quote or the
// mutation built here, and spoil a copy, so a failing case points at one rule. Reading and writing
// return a result holding either a value or an error text, and that text is compared where the
// wording matters.
HouseMutation mutation() {
    return HouseMutation{std::string(48, 'a'), 3, 1, 2, "q-1", HouseAction{HouseAction::Bid{5000, std::nullopt}}};
}

TEST(HouseQuoteRecord, ReadsBothFormsAndReportsWhatIsMissing) {
    // Fourteen values in a fixed order, with nested arrays for the action and the cost. The house
    // id is a plain number, while other counts come as text.
    const std::string array14 =
        R"([3,"1","1",["bid","5"],"q",true,null,[null,null,null,null,null],"1","2",null,null,null,null])";
    const auto from_array = HouseQuote::deserialize(parsed(array14));
    ASSERT_TRUE(from_array.has_value()) << from_array.error();
    EXPECT_FALSE(from_array->cost.maximum.has_value());

    struct Case {
        std::string name;
        json::Value v;
        std::optional<std::string> error;  // none: read
    };
    auto object = quote(3);
    erase(object, "t");
    // With both members gone the error names house_id, so the case also pins which of the two is
    // reported.
    auto no_deadline_nor_house = object;
    erase(no_deadline_nor_house, "deadline");
    erase(no_deadline_nor_house, "house_id");
    auto no_recipient = object;
    erase(no_recipient, "recipient");
    // Cutting at the last comma leaves 13 values, and replacing the closing bracket makes 15. A
    // short array reports its length; a long one has its own wording.
    const Case cases[] = {
        {"the object", object, std::nullopt},
        {"13 values", parsed(array14.substr(0, array14.rfind(',')) + "]"),
         "invalid length 13, expected struct HouseQuote with 14 elements"},
        {"15 values", parsed(array14.substr(0, array14.size() - 1) + ",null]"), "fewer elements in array"},
        {"no recipient", no_recipient, "missing field `recipient`"},
        {"neither deadline nor house_id", no_deadline_nor_house, "missing field `house_id`"},
        {"a string", json::Value::text("q"), "invalid type, expected struct HouseQuote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto q = HouseQuote::deserialize(c.v);
        if (!c.error) {
            EXPECT_TRUE(q.has_value()) << q.error();
        } else {
            // Stops here if the read succeeded, because the next line asks for an error the result
            // would not hold.
            ASSERT_FALSE(q.has_value());
            EXPECT_EQ(q.error(), *c.error);
        }
    }
    EXPECT_EQ(HouseIdentity::deserialize(parsed("[7]")).error(),
              "invalid length 1, expected struct HouseIdentity with 2 elements");
}

// Byte order puts quote_expires_at before quote_id, since e sorts before i. A member without a
// value, such as duration_hours, is written as null and not left out.
TEST(HouseQuoteRecord, WritesEveryMemberInByteOrderAndReadsBackEqual) {
    auto q = HouseQuote::deserialize(quote(3)).value();
    // Filled in so that the nested object is written and read back as well.
    q.recipient = HouseIdentity{4, "Ann"};
    const auto written = q.serialize().value();
    EXPECT_EQ(json::write(written),
              R"({"action":{"maximum":"5000","op":"bid"},"cost":{"first_rent":"1200","maximum":"5000",)"
              R"("reserved_delta":"5000","spendable_gold":"9000","transfer_amount":null},"deadline":"2000",)"
              R"("duration_hours":null,"eligible":true,"estimated_deadline":null,"generation":"1","house_id":3,)"
              R"("quote_expires_at":"1060","quote_id":"q-1","reason":null,"recipient":{"id":4,"name":"Ann"},)"
              R"("revision":"1","server_now":"1000"})");
    EXPECT_EQ(HouseQuote::deserialize(written).value(), q);
}

TEST(HouseMutationRecord, ValidityAndItsJournalForm) {
    struct Case {
        std::string name;
        HouseMutation m;
        bool valid;
    };
    // Builds a new good mutation per call, so a change made for one case cannot reach another.
    const auto with = [](auto change) {
        auto m = mutation();
        change(m);
        return m;
    };
    const Case cases[] = {
        {"as built", mutation(), true},
        {"a request id of 64 bytes", with([](auto& m) { m.request_id = std::string(64, 'a'); }), true},
        {"a request id of 65 bytes", with([](auto& m) { m.request_id = std::string(65, 'a'); }), false},
        {"a request id with a full stop", with([](auto& m) { m.request_id = "a.b"; }), false},
        {"a request id with a space", with([](auto& m) { m.request_id = "a b"; }), false},
        {"an empty quote id", with([](auto& m) { m.quote_id.clear(); }), false},
        {"revision -1", with([](auto& m) { m.expected_revision = -1; }), false},
        {"an invalid action", with([](auto& m) { m.action = HouseAction{HouseAction::Bid{0, std::nullopt}}; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.m.valid(), c.valid);
    }
    // Writing refuses a negative revision too, giving an error instead of a record.
    EXPECT_EQ(with([](auto& m) { m.expected_revision = -1; }).serialize().error(), "persisted integer overflow");

    const auto written = mutation().serialize().value();
    const std::string text = json::write(written);
    // The two ends of the text are enough to show the order: action opens it and request_id closes
    // it.
    EXPECT_EQ(text.substr(0, 10), R"({"action":)");
    EXPECT_EQ(text.substr(text.find("\"quote_id\"")), R"("quote_id":"q-1","request_id":")" + std::string(48, 'a') + "\"}");
    EXPECT_EQ(HouseMutation::deserialize(written).value(), mutation());

    // The record has six members; a seventh it does not know makes the read fail.
    auto seventh = written;
    at(seventh, "note") = json::Value::integer(1);
    EXPECT_FALSE(HouseMutation::deserialize(seventh).has_value());
    auto house_text = written;
    at(house_text, "house_id") = json::Value::text("7");
    EXPECT_FALSE(HouseMutation::deserialize(house_text).has_value());
    // 4294967296 is 2^32, one past the largest 32-bit unsigned value, and must be refused, not cut
    // down to 0.
    auto house_big = written;
    at(house_big, "house_id") = parsed("4294967296");
    EXPECT_FALSE(HouseMutation::deserialize(house_big).has_value());
    // The array takes the six values in the order mutation() gives them, and the bid may leave out
    // its unset second value.
    const auto array = parsed(R"([")" + std::string(48, 'a') + R"(",3,"1","2","q-1",["bid","5000"]])");
    EXPECT_EQ(HouseMutation::deserialize(array).value(), mutation());
}

}  // namespace
}  // namespace kemu::game::cyclopedia::houses
