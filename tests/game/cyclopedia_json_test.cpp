// The cyclopedia's JSON: what the reader keeps apart (integers and fractions, members in order, repeated names),
// what it refuses (trailing bytes, a NUL byte, deep nesting), the typed reads and the record fields with their two rules for
// a repeated name, and the canonical writer.

#include <gtest/gtest.h>

#include <string>

#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia::json {
namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(CyclopediaJson, ReadsOrRefusesWholeTexts) {
    struct Case {
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"{}", true},
        {" {\"a\":[1,2]} \n\t", true},   // blanks after the value are fine
        {"{} x", false},                 // anything else after it is not
        {"{}{}", false},                 // nor a second value
        {"", false},
        {"{\"a\":}", false},
        {"[1,]", false},
        {nested(max_depth), true},
        {nested(max_depth + 1), false},  // refused, not a stack overflow
        {std::string(100000, '[') , false},
        {"\"\\ud800\"", false},          // a lone surrogate is not text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(parse(c.text).has_value(), c.read);
    }
}

TEST(CyclopediaJson, RefusesEveryTextHoldingANulByte) {
    using namespace std::string_literals;
    const std::string answer = R"({"t":"kill","id":1,"kills":2})";
    const std::string cases[] = {
        answer + "\0"s,                              // a value, then a NUL
        answer + "\0"s + answer,                     // ... then a second answer
        answer + "\0junk"s,                          // ... then anything at all
        answer + " \0 "s,                            // ... between blanks
        "\0"s + answer,                              // a NUL before the value
        "\0"s,                                       // a NUL alone
        R"({"t":"kill","id":1,"name":"a)" + "\0"s + R"(b","kills":2})",  // a NUL inside a string
    };
    ASSERT_TRUE(parse(answer));
    for (const auto& text : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_FALSE(parse(text).has_value());
    }
}

TEST(CyclopediaJson, TellsIntegersFromFractionsAndExponents) {
    struct Case {
        std::string text;
        Value value;
    };
    const Case cases[] = {
        {"24", Value::integer(24)},
        {"-5", Value::integer(-5)},
        {"-9223372036854775808", Value::integer(INT64_MIN)},
        {"18446744073709551615", Value::integer(UINT64_MAX)},
        {"24.0", Value{{Fraction{24.0}}}},
        {"1e2", Value{{Fraction{100.0}}}},
        {"1E2", Value{{Fraction{100.0}}}},
        {"18446744073709551616", Value{{Fraction{18446744073709551616.0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = parse(c.text);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, c.value);
    }
    EXPECT_FALSE(integer<std::uint32_t>(*parse("24.0")));
    EXPECT_FALSE(integer<std::uint32_t>(*parse("1e2")));
}

TEST(CyclopediaJson, KeepsMembersInOrderWithRepeatedNames) {
    const auto read = parse(R"({"b":1,"a":{"y":2,"x":3},"b":4})");
    ASSERT_TRUE(read);
    const Object& o = *read->as_object();
    ASSERT_EQ(o.members.size(), 3u);
    EXPECT_EQ(o.members[0].name, "b");
    EXPECT_EQ(o.members[1].name, "a");
    EXPECT_EQ(o.members[1].value.as_object()->members[0].name, "y");
    EXPECT_EQ(*o.first("b"), Value::integer(1));
    EXPECT_EQ(*o.last("b"), Value::integer(4));
    // The readers that keep the last member see each name once, with its last value in the place of its first.
    EXPECT_EQ(write(keep_last(*read)), R"({"a":{"x":3,"y":2},"b":4})");
    EXPECT_EQ(keep_last(*parse(R"([{"k":1,"k":2}])")), *parse(R"([{"k":2}])"));
}

TEST(CyclopediaJson, TypedReadsHoldTheirWidths) {
    struct Case {
        std::string text;
        bool u8, u16, u32, i32, u64;
    };
    const Case cases[] = {
        {"0", true, true, true, true, true},
        {"255", true, true, true, true, true},
        {"256", false, true, true, true, true},
        {"65536", false, false, true, true, true},
        {"2147483648", false, false, true, false, true},
        {"4294967296", false, false, false, false, true},
        {"-1", false, false, false, true, false},
        {"-2147483648", false, false, false, true, false},
        {"-2147483649", false, false, false, false, false},
        {"1.5", false, false, false, false, false},
        {"\"1\"", false, false, false, false, false},
        {"null", false, false, false, false, false},
        {"true", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Value v = *parse(c.text);
        EXPECT_EQ(integer<std::uint8_t>(v).has_value(), c.u8);
        EXPECT_EQ(integer<std::uint16_t>(v).has_value(), c.u16);
        EXPECT_EQ(integer<std::uint32_t>(v).has_value(), c.u32);
        EXPECT_EQ(integer<std::int32_t>(v).has_value(), c.i32);
        EXPECT_EQ(integer<std::uint64_t>(v).has_value(), c.u64);
    }
    EXPECT_EQ(*integer<std::int32_t>(*parse("-2147483648")), INT32_MIN);
    EXPECT_FALSE(text(*parse("1")));
    EXPECT_FALSE(boolean(*parse("0")));
    EXPECT_FALSE(boolean(*parse("null")));
}

TEST(CyclopediaJson, RecordFieldsFollowTheirRuleForARepeatedName) {
    static constexpr std::array<std::string_view, 2> names{"id", "name"};
    const Value twice = *parse(R"({"id":1,"other":[{}],"id":2})");
    EXPECT_FALSE(Fields::of(twice, names, Duplicates::Refuse));
    const auto last = Fields::of(twice, names, Duplicates::KeepLast);
    ASSERT_TRUE(last);
    EXPECT_EQ(*last->get(0), Value::integer(2));
    EXPECT_EQ(last->get(1), nullptr);  // missing
    // Equal values given twice are still refused; a repeated unknown name is skipped.
    EXPECT_FALSE(Fields::of(*parse(R"({"id":1,"id":1})"), names, Duplicates::Refuse));
    EXPECT_TRUE(Fields::of(*parse(R"({"x":1,"x":1})"), names, Duplicates::Refuse));
    // The array form: field i by position, a short array leaves the rest absent, a long one fails.
    const Value seven = *parse(R"([7])");  // the fields point into the value they were read from
    const auto short_array = Fields::of(seven, names, Duplicates::Refuse);
    ASSERT_TRUE(short_array);
    EXPECT_EQ(*short_array->get(0), Value::integer(7));
    EXPECT_EQ(short_array->get(1), nullptr);
    EXPECT_FALSE(Fields::of(*parse(R"([1,"a",3])"), names, Duplicates::Refuse));
    EXPECT_FALSE(Fields::of(*parse(R"([1])"), names, Duplicates::Refuse, false));
    EXPECT_FALSE(Fields::of(*parse(R"("x")"), names, Duplicates::Refuse));
}

TEST(CyclopediaJson, WritesOneCanonicalText) {
    // Built in two orders, the same value gives byte-identical text: names in byte order at every level.
    Object inner_a, inner_b;
    inner_a.set("op", Value::text("bid")).set("maximum", Value::text("10"));
    inner_b.set("maximum", Value::text("10")).set("op", Value::text("bid"));
    Object a, b;
    a.set("t", Value::text("x")).set("action", Value::object(inner_a)).set("\xC3\xA9", Value::integer(1)).set("Z", Value::null());
    b.set("Z", Value::null()).set("\xC3\xA9", Value::integer(1)).set("action", Value::object(inner_b)).set("t", Value::text("x"));
    const std::string expected = "{\"Z\":null,\"action\":{\"maximum\":\"10\",\"op\":\"bid\"},\"t\":\"x\",\"\xC3\xA9\":1}";
    EXPECT_EQ(write(Value::object(a)), expected);
    EXPECT_EQ(write(Value::object(b)), expected);

    struct Case {
        Value value;
        std::string text;
    };
    const Case cases[] = {
        {Value::text("a\"b\\c\n\t\x01\x7F"), "\"a\\\"b\\\\c\\n\\t\\u0001\x7F\""},
        {Value::text("K\xC3\xB6nig \xE2\x80\xA6"), "\"K\xC3\xB6nig \xE2\x80\xA6\""},  // UTF-8 as it is
        {Value::array({Value::integer(-3), Value::boolean(true), Value::null()}), "[-3,true,null]"},
        {Value{{Fraction{24.0}}}, "24.0"},
        {Value{{Fraction{0.5}}}, "0.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(write(c.value), c.text);
        EXPECT_EQ(*parse(write(c.value)), c.value);  // and reads back as the same value
    }
}

}  // namespace
}  // namespace kemu::game::cyclopedia::json
