#include <gtest/gtest.h>

#include "base/text.hpp"

namespace kemu::base {
namespace {

TEST(DecodeUtf8OrLatin1, KeepsValidSequencesAndMapsOnlyInvalidBytes) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},                        // valid UTF-8 stays
        {"caf\xE9", "caf\xC3\xA9"},                            // Latin-1 e-acute
        {"\xC3\xA9 and \xE9", "\xC3\xA9 and \xC3\xA9"},        // mixed: per sequence, not whole file
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                      // overlong is two Latin-1 bytes
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},          // surrogate is invalid
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},              // four-byte sequence
        {"\xE2\x82", "\xC3\xA2\xC2\x82"},                      // truncated at end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_utf8_or_latin1(c.in), c.out) << c.in;
        EXPECT_TRUE(is_valid_utf8(decode_utf8_or_latin1(c.in)));
    }
}

TEST(DecodeUtf8Strict, RefusesInvalidText) {
    EXPECT_EQ(decode_utf8_strict("ok \xC3\xA9").value(), "ok \xC3\xA9");
    EXPECT_FALSE(decode_utf8_strict("bad \xE9").has_value());
    EXPECT_EQ(latin1_to_utf8("\xE9\x41"), "\xC3\xA9" "A");
}

TEST(TextHelpers, TrimAndStripControl) {
    EXPECT_EQ(trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(trim(" \t "), "");
    EXPECT_EQ(strip_control("Na\nme\r\x01\x7F!"), "Name!");
}

TEST(TextHelpers, EscapeControlKeepsOutsideTextOnOneUnambiguousLine) {
    struct Case {
        std::string in;
        char quote;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"plain \xC3\xA9 text", '\0', "plain \xC3\xA9 text"},
        {"a\nwarning forged", '\0', "a\\nwarning forged"},
        {"\r\t", '\0', "\\r\\t"},
        {std::string("n\0ul", 4), '\0', "n\\0ul"},
        {"\x1b[2J\x7F", '\0', "\\u{1b}[2J\\u{7f}"},
        {"c1 \xC2\x85 nel, \xC2\xA0 kept", '\0', "c1 \\u{85} nel, \xC2\xA0 kept"},
        {"back\\slash", '\0', "back\\\\slash"},  // an escape in the text cannot pass for ours
        {"say \"hi\"", '"', "say \\\"hi\\\""},
        {"say \"hi\"", '\0', "say \"hi\""},
    };
    for (const auto& c : cases) EXPECT_EQ(escape_control(c.in, c.quote), c.out) << c.in;
}

}  // namespace
}  // namespace kemu::base

namespace kemu::base {
namespace {

TEST(DecodeUtf8Lossy, ReplacesEachMaximalIllFormedSubpartOnce) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string r = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"ok \xC3\xA9", "ok \xC3\xA9"},
        {"a\xE9z", "a" + r + "z"},
        {"\xE2\x82z", r + "z"},               // a truncated three-byte sequence is one subpart
        {"\xF0\x9F\x98", r},                  // truncated four-byte sequence at the end
        {"\xC0\xAF", r + r},                  // never-valid lead bytes each count alone
        {"\xED\xA0\x80", r + r + r},          // a surrogate's lead stops at its second byte
    };
    for (const auto& c : cases) EXPECT_EQ(decode_utf8_lossy(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace kemu::base
