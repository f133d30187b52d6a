// The cyclopedia's three records: what each reader keeps of a line, and that what is written reads back.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/settings/cyclopedia_records.hpp"

namespace vandel::settings {
namespace {

TEST(CyclopediaRecords, OwnValueLinesReadAsTheWriterWritesThem) {
    struct Case {
        const char* line;
        std::optional<std::pair<std::uint16_t, std::uint64_t>> read;
    };
    const Case cases[] = {
        {"12 = 40", std::pair{12, 40}},
        {"+12=+40", std::pair{12, 40}},
        {"\u00a012=40\u2003", std::pair{12, 40}},  // Unicode spaces are trimmed as well
        {"65535=18446744073709551615", std::pair{65535, 18446744073709551615ull}},
        {"12=40=1", std::nullopt},
        {"-1=5", std::nullopt},
        {"12=-5", std::nullopt},
        {"70000=5", std::nullopt},
        {"65536=5", std::nullopt},
        {"5=18446744073709551616", std::nullopt},
        {"12=", std::nullopt},
        {"=4", std::nullopt},
        {"+=4", std::nullopt},
        {"12 40", std::nullopt},
        {"1 2=3", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto values = decode_cyclopedia_values(c.line);
        if (c.read) {
            EXPECT_EQ(values, (std::map<std::uint16_t, std::uint64_t>{*c.read})) << c.line;
        } else {
            EXPECT_TRUE(values.empty()) << c.line;
        }
    }

    // A later line for an id wins; CRLF reads as LF; the map is written ascending, a line feed after each.
    const auto values = decode_cyclopedia_values("3070=5\r\n5=1\r\n7=120\n5=2");
    EXPECT_EQ(values, (std::map<std::uint16_t, std::uint64_t>{{5, 2}, {7, 120}, {3070, 5}}));
    EXPECT_EQ(encode_cyclopedia_values(values), "5=2\n7=120\n3070=5\n");
    EXPECT_EQ(decode_cyclopedia_values(encode_cyclopedia_values(values)), values);
    EXPECT_EQ(encode_cyclopedia_values({}), "");
    EXPECT_TRUE(decode_cyclopedia_values("").empty());
}

TEST(CyclopediaRecords, TrackedItemsCollapseAndSort) {
    const auto ids = decode_cyclopedia_tracked(" 9 \n3\r\n 9\n4 \nx\n+7\n70000\n-2\n");
    EXPECT_EQ(ids, (std::set<std::uint16_t>{3, 4, 7, 9}));
    EXPECT_EQ(encode_cyclopedia_tracked(ids), "3\n4\n7\n9\n");
    EXPECT_EQ(decode_cyclopedia_tracked(encode_cyclopedia_tracked(ids)), ids);
    EXPECT_EQ(encode_cyclopedia_tracked({}), "");
}

TEST(CyclopediaRecords, TrackedCreaturesAreLowerCaseDistinctAndAtMostTen) {
    EXPECT_EQ(decode_bestiary_tracked("Abc\nabc\n\n  Def  \r\nÉLAN"), (std::vector<std::string>{"abc", "def", "élan"}));

    std::string twelve;
    for (char c = 'a'; c < 'a' + 12; ++c) twelve += std::string("Rat ") + c + "\n";
    const auto names = decode_bestiary_tracked(twelve);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "rat a");
    EXPECT_EQ(names.back(), "rat j");

    // The writer lower-cases, keeps order and puts no line feed after the last name.
    EXPECT_EQ(encode_bestiary_tracked({"Rat", "Cave Bat"}), "rat\ncave bat");
    // It cleans a name as the reader does: a server name holding a line break (or another control character,
    // C1 included) is still one name when read back.
    for (const std::string& name : {std::string("Cave\nRat"), std::string("Cave\r\nRat"), std::string("\tCave\x01Rat "),
                                    std::string("Cave\xC2\x85Rat")}) {
        SCOPED_TRACE(name);
        const std::string text = encode_bestiary_tracked({name, "Wolf"});
        EXPECT_EQ(text, "caverat\nwolf");
        EXPECT_EQ(decode_bestiary_tracked(text), (std::vector<std::string>{"caverat", "wolf"}));
        EXPECT_EQ(bestiary_tracked_name(name), "caverat");
    }
    EXPECT_EQ(decode_bestiary_tracked(encode_bestiary_tracked(names)), names);
    EXPECT_EQ(encode_bestiary_tracked({}), "");
    EXPECT_TRUE(decode_bestiary_tracked("").empty());
}

}  // namespace
}  // namespace vandel::settings
