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

TEST(IsValidUtf8, RefusesEveryIllFormedSequence) {
    struct Case {
        std::string in;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"ok \xC3\xA9", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF, the last code point
        {"bad \xE9", false},            // a Latin-1 byte
        {"\xC0\xAF", false},            // overlong
        {"\xED\xA0\x80", false},        // surrogate
        {"\xF4\x90\x80\x80", false},    // past U+10FFFF
        {"\xE2\x82", false},            // cut off at the end
        {"\x80", false},                // a lone continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.in), c.valid) << c.in;
}

TEST(TextHelpers, TrimAndStripControl) {
    EXPECT_EQ(trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(trim(" \t "), "");
    EXPECT_EQ(strip_control("Na\nme\r\x01\x7F!"), "Name!");
}

TEST(StripControl, RemovesC0DelAndC1AndKeepsEveryOtherCharacter) {
    struct Case {
        std::string in;
        std::string removed;
        std::string spaced;  // where a record's format puts a space for each control
    };
    const Case cases[] = {
        {"\tTab\x1F\r\n", "Tab", " Tab   "},                          // C0, line breaks included
        {"Bo\xC2\x85" "b", "Bob", "Bo b"},                             // U+0085 (next line) in UTF-8: one space
        {"\xC2\x80" "a\xC2\x9F", "a", " a "},                          // both ends of the C1 range
        {"\x7F" "del", "del", " del"},
        {"nb\xC2\xA0sp Zo\xC3\xAB \xE2\x80\xA8\xF0\x9F\x98\x80", "nb\xC2\xA0sp Zo\xC3\xAB \xE2\x80\xA8\xF0\x9F\x98\x80",
         "nb\xC2\xA0sp Zo\xC3\xAB \xE2\x80\xA8\xF0\x9F\x98\x80"},
        // Bytes that are not UTF-8 are read as Latin-1: 80 to 9F are C1 controls there, the rest stay as they are.
        {"Ma\x85x\x9F", "Max", "Ma x "},
        {"caf\xE9\xA0", "caf\xE9\xA0", "caf\xE9\xA0"},
        {"\xC0\x8A", "\xC0", "\xC0 "},                                 // an overlong line feed is two stray bytes
        {"\xC2\x7F", "\xC2", "\xC2 "},                                 // a lead byte whose sequence a DEL breaks
        {"\xE2\x82", "\xE2", "\xE2 "},                                 // a sequence cut off at the end
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip_control(c.in), c.removed) << escape_control(c.in);
        EXPECT_EQ(strip_control(c.in, " "), c.spaced) << escape_control(c.in);
    }
}

TEST(FirstCharacters, CutsOnCharacterBoundaries) {
    struct Case {
        std::string in;
        std::size_t count;
        std::string out;
    };
    const Case cases[] = {
        {"h\xC3\xA9llo", 2, "h\xC3\xA9"},
        {"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},
        {"\xE9\xE9", 1, "\xE9"},  // a stray byte is one character
        {"ab", 5, "ab"},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(first_characters(c.in, c.count), c.out) << escape_control(c.in);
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

TEST(FileNameFrom, AnyBytesGiveOneSafeSegmentWithinTheLimit) {
    const auto everything = +[](std::string_view) { return true; };
    struct Case {
        std::string in, extension, out;
    };
    const Case cases[] = {
        {"Velka", ".txt", "Velka.txt"},
        {"\xC0/etc", ".txt", "__etc.txt"},                 // a lead byte that never starts a character takes no '/' along
        {"\xC3/x", "", "__x"},                              // nor does a lead byte whose follower is no continuation
        {"\xE2\x82/x", "", "___x"},
        {std::string("a\x00" "b\x1B[2J\x7F\xC2\x85", 10), "", "a_b_[2J__"},  // NUL, C0, DEL and C1 controls
        {"\xF0\x9F\x98\x80 \xC3\xA9", ".txt", "\xF0\x9F\x98\x80 \xC3\xA9.txt"},
        {"\xED\xA0\x80", "", "___"},                          // a surrogate is three stray bytes
        {"", ".txt", "_.txt"},
        {".", "", "_"},
        {"..", "", "__"},
    };
    for (const auto& c : cases) EXPECT_EQ(file_name_from(c.in, c.extension, everything), c.out) << escape_control(c.in);

    // Cut on a character boundary, the extension kept, whatever mixture of bytes comes in.
    std::string long_text;
    for (int i = 0; i < 100; ++i) long_text += "\xC3\xA9/\xE2\x82\xAC\xFF";
    for (const std::string_view extension : {"", ".txt"}) {
        const std::string name = file_name_from(long_text, extension, everything);
        EXPECT_LE(name.size(), max_file_name_bytes);
        EXPECT_TRUE(name.ends_with(extension));
        EXPECT_TRUE(is_valid_utf8(name));
        EXPECT_EQ(name.find('/'), std::string::npos);
    }
    // What `keeps` refuses is one '_' per character.
    EXPECT_EQ(file_name_from("a:\xC3\xA9", "", +[](std::string_view c) { return c == "a"; }), "a__");
}

}  // namespace
}  // namespace kemu::base
