// House numbers (decimal strings up to 2^63 - 1), the display-text, token and reason-code readers, and the house
// action: its two JSON forms, what refuses it, what makes it valid, and that what is written reads back equal.

#include <gtest/gtest.h>

#include <string>

#include "game/cyclopedia/houses/action.hpp"
#include "game/cyclopedia/houses/numbers.hpp"

namespace kemu::game::cyclopedia::houses {
namespace {

// The readers take a JSON value, not text. The parse result is unwrapped without a check, so each
// literal must be well-formed JSON even where its case expects a refusal.
json::Value value(std::string_view text) { return json::keep_last(json::parse(text).value()); }

// The error tells which step refused. First comes the form: digits only, no needless leading zero,
// at most 20 digits. Then the number must fit in 64 unsigned bits, and last it must not pass 2^63
// - 1. So 18446744073709551615 fits the second step and fails the third, 18446744073709551616
// fails the second, and a number of 21 digits already fails the first.
TEST(HouseNumbers, ReadOnlyDecimalStringsUpToTheSignedLimit) {
    struct Case {
        std::string json;
        std::optional<HouseNumber> read;
        std::string error;
    };
    const Case cases[] = {
        {R"("9223372036854775807")", 9223372036854775807, ""},
        {R"("9223372036854775808")", std::nullopt, "persisted integer overflow"},
        {R"("18446744073709551615")", std::nullopt, "persisted integer overflow"},
        {R"("18446744073709551616")", std::nullopt, "number too large to fit in target type"},
        {R"("99999999999999999999")", std::nullopt, "number too large to fit in target type"},
        {R"("0")", 0, ""},
        {R"("007")", std::nullopt, "invalid decimal u64"},
        {R"("")", std::nullopt, "invalid decimal u64"},
        {R"("+5")", std::nullopt, "invalid decimal u64"},
        {R"("-1")", std::nullopt, "invalid decimal u64"},
        {R"(" 5")", std::nullopt, "invalid decimal u64"},
        {R"("123456789012345678901")", std::nullopt, "invalid decimal u64"},
        {"5", std::nullopt, "expected a string"},
        {"null", std::nullopt, "expected a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto n = read_house_number(value(c.json));
        if (c.read) {
            // ASSERT leaves the test here, so the next line never dereferences an empty result.
            ASSERT_TRUE(n.has_value()) << n.error();
            EXPECT_EQ(*n, *c.read);
        } else {
            ASSERT_FALSE(n.has_value());
            EXPECT_EQ(n.error(), c.error);
        }
    }
    EXPECT_EQ(write_house_number(HouseNumber{0}).value(), json::Value::text("0"));
    EXPECT_EQ(write_house_number(HouseNumber{9223372036854775807}).value(), json::Value::text("9223372036854775807"));
    // The writer refuses negative numbers, which the reader could not take back. The message
    // speaks of overflow although -1 is small.
    EXPECT_EQ(write_house_number(HouseNumber{-1}).error(), "persisted integer overflow");
    // An empty optional is written as null, which read_house_number refuses, so a field that may
    // be empty needs its null handled before that reader is called.
    EXPECT_EQ(write_house_number(std::optional<HouseNumber>()).value(), json::Value::null());
}

// Text is limited by characters, tokens and codes by bytes. Text may be empty, the other two may
// not.
TEST(HouseNumbers, TextTokenAndCodeReadersHoldTheirLimits) {
    const std::string c256(256, 'a'), c257(257, 'a'), b64(64, 'a'), b65(65, 'a');
    // 256 two-byte characters are 512 bytes and still 256 characters.
    std::string wide;
    for (int i = 0; i < 256; ++i) wide += "\u00e9";
    struct Case {
        std::string name;
        // The pointer type is taken from text, so the table compiles only while token and code
        // have the same signature.
        decltype(&houses::text) reader;
        std::string input;
        bool read;
    };
    // U+0085 and U+007F are control characters like the tab and are refused; U+00A0 is a space and
    // passes. Nothing follows \x7f in its literal, because \x takes every hex digit after it and a
    // "b" would become part of the number.
    const Case cases[] = {
        {"text of 256 characters", &houses::text, c256, true},
        {"text of 257 characters", &houses::text, c257, false},
        {"text of 256 two-byte characters", &houses::text, wide, true},
        {"text with a tab", &houses::text, "a\tb", false},
        {"text with U+0085", &houses::text, "a\u0085b", false},
        {"text with U+007F", &houses::text, "a\x7f", false},
        {"text with U+00A0", &houses::text, "a\u00a0b", true},
        {"empty text", &houses::text, "", true},
        {"token of 64 bytes", &houses::token, b64, true},
        {"token of 65 bytes", &houses::token, b65, false},
        {"empty token", &houses::token, "", false},
        {"token with a full stop", &houses::token, "a.b", false},
        {"token of both cases, digits, - and _", &houses::token, "Ab-9_z", true},
        {"code premium_required", &houses::code, "premium_required", true},
        {"code with an upper-case letter", &houses::code, "Premium", false},
        {"code with a hyphen", &houses::code, "a-b", false},
        {"empty code", &houses::code, "", false},
        {"code of 65 bytes", &houses::code, b65, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = c.reader(json::Value::text(c.input));
        EXPECT_EQ(r.has_value(), c.read);
        if (r) {
            // An accepted input must come back unchanged, neither trimmed nor put into another
            // letter case.
            EXPECT_EQ(*r, c.input);
        }
    }
    EXPECT_EQ(houses::text(json::Value::text(c257)).error(), "invalid display text");
    EXPECT_EQ(houses::token(json::Value::text("")).error(), "invalid token");
    EXPECT_EQ(houses::code(json::Value::text("A")).error(), "invalid reason");
    EXPECT_FALSE(houses::text(json::Value::integer(1)).has_value());
}

TEST(HouseAction, ReadsBothFormsAndRefusesWhatIsNotItsKind) {
    using A = HouseAction;
    struct Case {
        std::string json;
        std::optional<A> read;
    };
    // In the array form the op comes first and the fields follow in a fixed order; in the object
    // form the order of keys is free, but an unknown key is refused. A bid may leave out its
    // duration, yet null is not taken for a missing one, and 24.0 is not taken for 24. A maximum
    // of "0" is read here although valid() refuses it later, so reading an action does not prove
    // it valid.
    const Case cases[] = {
        {R"({"op":"keep","operation_id":"7"})", A{A::Keep{7}}},
        {R"(["keep","7"])", A{A::Keep{7}}},
        {R"({"operation_id":"7","op":"keep"})", A{A::Keep{7}}},
        {R"(["keep"])", std::nullopt},
        {R"(["keep","7","8"])", std::nullopt},
        {R"({"operation_id":"7"})", std::nullopt},
        {R"({"op":"keep","operation_id":"7","note":1})", std::nullopt},
        {R"({"op":"Keep","operation_id":"7"})", std::nullopt},
        {R"([])", std::nullopt},
        {R"("keep")", std::nullopt},
        {R"(["bid","100"])", A{A::Bid{100, std::nullopt}}},
        {R"(["bid","100",12])", A{A::Bid{100, 12}}},
        {R"({"op":"bid","maximum":"0"})", A{A::Bid{0, std::nullopt}}},
        {R"({"op":"bid","maximum":"5","duration_hours":24})", A{A::Bid{5, 24}}},
        {R"({"op":"bid","maximum":"5","duration_hours":0})", std::nullopt},
        {R"({"op":"bid","maximum":"5","duration_hours":25})", std::nullopt},
        {R"({"op":"bid","maximum":"5","duration_hours":300})", std::nullopt},
        {R"({"op":"bid","maximum":"5","duration_hours":-1})", std::nullopt},
        {R"({"op":"bid","maximum":"5","duration_hours":24.0})", std::nullopt},
        {R"({"op":"bid","maximum":"5","duration_hours":"24"})", std::nullopt},
        {R"({"op":"bid","maximum":"5","duration_hours":null})", std::nullopt},
        {R"({"op":"bid","maximum":5})", std::nullopt},
        {R"({"op":"propose_transfer","recipient":"Ann","price":"1","execute_after":"2"})",
         A{A::ProposeTransfer{"Ann", 1, 2}}},
        {R"({"op":"propose_transfer","recipient":5,"price":"1","execute_after":"2"})", std::nullopt},
        {R"({"op":"leave","execute_after":"9"})", A{A::Leave{9}}},
        {R"(["accept_transfer","3"])", A{A::AcceptTransfer{3}}},
        {R"(["reject_transfer","3"])", A{A::RejectTransfer{3}}},
        {R"(["cancel_transfer","3"])", A{A::CancelTransfer{3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto a = A::deserialize(value(c.json));
        // Stops on a mismatch, so when a holds an action, c.read holds one too and both can be
        // dereferenced.
        ASSERT_EQ(a.has_value(), c.read.has_value());
        if (a) {
            EXPECT_EQ(*a, *c.read);
        }
    }
    // 25 is a proper number, so the refusal comes from the range check and has its own error.
    EXPECT_EQ(A::deserialize(value(R"({"op":"bid","maximum":"5","duration_hours":25})")).error(), "invalid duration");
}

// These actions are built directly and never pass the reader, so valid() has to check the duration
// again. A recipient has 2 to 29 characters, all plain letters apart from single spaces between
// words.
TEST(HouseAction, ValidityFollowsTheKindsRules) {
    using A = HouseAction;
    // Price and time are 0, which is allowed, so the name alone decides.
    const auto transfer_to = [](std::string name) { return A{A::ProposeTransfer{std::move(name), 0, 0}}; };
    struct Case {
        std::string name;
        A action;
        bool valid;
    };
    const Case cases[] = {
        {"a bid of zero", A{A::Bid{0, std::nullopt}}, false},
        {"a bid of one", A{A::Bid{1, std::nullopt}}, true},
        {"a bid of 24 hours", A{A::Bid{1, 24}}, true},
        {"a bid of 25 hours", A{A::Bid{1, 25}}, false},
        {"two letters", transfer_to("Al"), true},
        {"one letter", transfer_to("A"), false},
        {"29 letters", transfer_to(std::string(29, 'a')), true},
        {"30 letters", transfer_to(std::string(30, 'a')), false},
        {"a leading space", transfer_to(" Ann"), false},
        {"a trailing space", transfer_to("Ann "), false},
        {"two adjacent spaces", transfer_to("Ann  Lee"), false},
        {"a hyphen", transfer_to("Ann-Lee"), false},
        {"an apostrophe", transfer_to("O'Neil"), false},
        {"a digit", transfer_to("Ann2"), false},
        {"an accented letter", transfer_to("Ren\u00e9"), false},
        {"two words", transfer_to("Ann Lee"), true},
        {"a negative price", A{A::ProposeTransfer{"Ann", -1, 0}}, false},
        {"keep operation 0", A{A::Keep{0}}, true},
        {"keep operation -1", A{A::Keep{-1}}, false},
        {"leave at -1", A{A::Leave{-1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.action.valid(), c.valid);
    }
}

TEST(HouseAction, WritesSortedMembersThatReadBackEqual) {
    using A = HouseAction;
    struct Case {
        A action;
        std::string text;
    };
    // A bid without a duration leaves the key out instead of writing null, which the reader would
    // refuse. "op" sorts before "operation_id" because it is the start of it.
    const Case cases[] = {
        {A{A::Bid{100, std::nullopt}}, R"({"maximum":"100","op":"bid"})"},
        {A{A::Bid{100, 12}}, R"({"duration_hours":12,"maximum":"100","op":"bid"})"},
        {A{A::ProposeTransfer{"Ann Lee", 5, 6}},
         R"({"execute_after":"6","op":"propose_transfer","price":"5","recipient":"Ann Lee"})"},
        {A{A::AcceptTransfer{1}}, R"({"op":"accept_transfer","operation_id":"1"})"},
        {A{A::RejectTransfer{2}}, R"({"op":"reject_transfer","operation_id":"2"})"},
        {A{A::CancelTransfer{3}}, R"({"op":"cancel_transfer","operation_id":"3"})"},
        {A{A::Leave{4}}, R"({"execute_after":"4","op":"leave"})"},
        {A{A::Keep{5}}, R"({"op":"keep","operation_id":"5"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto written = c.action.serialize();
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(json::write(*written), c.text);
        // Reads the written value itself, not its text, so a failure here lies with the action and
        // not with the JSON writer.
        EXPECT_EQ(A::deserialize(*written).value(), c.action);
    }
    // An action with a negative number has no written form; the number writer's error is passed
    // on.
    EXPECT_EQ(A{A::Keep{-1}}.serialize().error(), "persisted integer overflow");
}

}  // namespace
}  // namespace kemu::game::cyclopedia::houses
