// The English table and texts: every key resolves, sample texts are exact, the names made from the table carry
// their texts' keys, placeholders fill in one pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "ui/string_names.hpp"
#include "ui/strings.hpp"

namespace kemu::ui::strings {
namespace {

// The placeholder names of the table, and no others.
const std::set<std::string> PLACEHOLDERS = {
    "amount", "attempt", "bag",  "bar",    "beds",     "button", "buy",   "category", "chosen",      "col",
    "colour", "combo",   "count", "date",  "days",     "deaths", "error", "file",     "floor",       "fps",
    "gold",   "grade",   "id",   "key",    "kind",     "left",   "max",   "ms",       "n",           "name",
    "next",   "ord",     "owned", "oz",    "percent",  "query",  "rent",  "repaired", "row",         "scale",
    "sell",   "shown",   "size", "slot",   "stage",    "status", "tag",   "text",     "time",        "total",
    "town",   "undelivered", "url", "version", "when", "x",      "y",     "z"};

TEST(StringTable, EveryKeyResolvesToItsTextWithWellFormedPlaceholders) {
    std::map<std::string_view, int> uses;
    for (std::size_t k = 0; k < STRING_COUNT; ++k) {
        const Str key = static_cast<Str>(k);
        const std::string_view text = en(key);
        SCOPED_TRACE(k);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(Text(key).resolve().view(), text);
        EXPECT_EQ(text.find('\0'), std::string_view::npos);
        ++uses[text];

        // Braces come only in pairs around a known name.
        for (std::size_t pos = 0; (pos = text.find_first_of("{}", pos)) != std::string_view::npos;) {
            ASSERT_EQ(text[pos], '{') << text;
            const std::size_t close = text.find_first_of("{}", pos + 1);
            ASSERT_NE(close, std::string_view::npos) << text;
            ASSERT_EQ(text[close], '}') << text;
            EXPECT_TRUE(PLACEHOLDERS.contains(std::string(text.substr(pos + 1, close - pos - 1)))) << text;
            pos = close + 1;
        }
    }
    // Several places name texts alike but keep keys of their own.
    int shared = 0;
    for (const auto& [text, count] : uses) shared += count > 1 ? 1 : 0;
    EXPECT_EQ(shared, 68);
    EXPECT_EQ(uses["Save"], 5);
}

TEST(StringTable, SampleTextsAreExact) {
    struct Case {
        Str key;
        std::string_view text;
    };
    const Case cases[] = {
        {0, "Accept"},
        {15, "OK"},
        {16, "Cancel"},
        {17, "Close"},
        {121, "Close"},
        {240, "Close"},
        {3, "Save"},
        {627, "Save"},
        {71, "CHECKING\u2026"},
        {359, "{n} gold"},
        {417, "VANDEL"},
        {465, "Say \"{text}\""},
        {510, "{category} loot\n{bag}\nRight-click to open"},
        {730, " / {next} kills"},
        {766, "Unlock grade {grade} of "},
        {860, "Auction: {gold} \u00b7 Leader: {name}"},
        {894, "You need {gold} in your bank (maximum + first rent)."},
        {935, "Could not open the browser: {url}"},
    };
    for (const Case& c : cases) EXPECT_EQ(en(c.key), c.text) << c.key;
    EXPECT_EQ(std::count(en(451).begin(), en(451).end(), '\n'), 2);
}

// A name is the words of its text: again under a lower key, or a C++ keyword, it takes its own key; placeholders,
// signs, arrows and leading digits are words too. A row may name its text by its place instead.
TEST(StringNames, EachNameIsTheKeyOfTheTextItSays) {
    struct Case {
        Str name;
        Str key;
        std::string_view text;
    };
    const Case cases[] = {
        {str::accept, 0, "Accept"},
        {str::new_1, 1, "New"},
        {str::close_240, 240, "Close"},
        {str::trade_accept, 61, "Accept"},
        {str::panel_close, 121, "Close"},
        {str::vip_edit_save, 599, "Save"},
        {str::save_600, 600, "Save"},
        {str::action_slot_n, 83, "Action Slot {n}"},
        {str::whats_new, 75, "WHAT'S NEW"},
        {str::percent_to_next_level, 499, "{percent}% to the next level"},
        {str::category_loot_bag_right, 510, "{category} loot\n{bag}\nRight-click to open"},
        {str::n1_bed, 846, "1 bed"},
        {str::question_mark, 344, "?"},
        {str::dash, 685, "-"},
        {str::down, 811, "\u2193"},
        {str::opening_password_reset, 934, "Opening password reset\u2026"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.name, c.key) << c.text;
        EXPECT_EQ(en(c.name), c.text) << c.key;
    }
}

TEST(Text, FmtFillsPlaceholdersInOnePass) {
    struct Case {
        Text text;
        std::string resolved;
    };
    const Case cases[] = {
        {Text::fmt(359, {{"n", "1,234"}}), "1,234 gold"},
        {Text::fmt(894, {{"gold", "500"}}), "You need 500 in your bank (maximum + first rent)."},
        {Text::fmt(510, {{"category", "Gems"}, {"bag", "Green Bag"}}), "Gems loot\nGreen Bag\nRight-click to open"},
        {Text::fmt(465, {{"text", "hi"}}), "Say \"hi\""},
        // A value is never searched again: a player named "{gold}" keeps that name.
        {Text::fmt(860, {{"name", "{gold}"}, {"gold", "1,000 gold"}}), "Auction: 1,000 gold \u00b7 Leader: {gold}"},
        {Text::fmt(432, {{"kind", "{file}"}, {"file", "Velka.dat"}}),
         "Unable to load the {file} file. Place a valid Velka.dat in:"},
        // An argument without a placeholder does nothing; a placeholder without an argument stays.
        {Text::fmt(0, {{"n", "3"}}), "Accept"},
        {Text::fmt(432, {{"kind", "type"}}), "Unable to load the type file. Place a valid {file} in:"},
        // The first argument of a name wins, as it did when arguments were applied one after another.
        {Text::fmt(359, {{"n", "1"}, {"n", "2"}}), "1 gold"},
        {Text(359), "{n} gold"},
        {Text::literal("{n} gold"), "{n} gold"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text.resolve().view(), c.resolved);
}

TEST(FillPlaceholders, OddBracesStayAsTheyAre) {
    const std::vector<Arg> args = {{"n", "7"}};
    EXPECT_EQ(fill_placeholders("{{n}", args), "{7");
    EXPECT_EQ(fill_placeholders("{n", args), "{n");
    EXPECT_EQ(fill_placeholders("n}{n}}", args), "n}7}");
    EXPECT_EQ(fill_placeholders("{}", args), "{}");
    EXPECT_EQ(fill_placeholders("", args), "");
}

TEST(Text, EqualityComparesFormsNotResolvedStrings) {
    EXPECT_NE(Text(17), Text::literal("Close"));
    EXPECT_EQ(Text(17).resolve().view(), Text::literal("Close").resolve().view());
    EXPECT_EQ(Text(17), Text(17));
    EXPECT_NE(Text(17), Text(121));

    const Text ab = Text::fmt(432, {{"kind", "a"}, {"file", "b"}});
    EXPECT_EQ(ab, Text::fmt(432, {{"kind", "a"}, {"file", "b"}}));
    EXPECT_NE(ab, Text::fmt(432, {{"file", "b"}, {"kind", "a"}}));
    EXPECT_NE(ab, Text::fmt(432, {{"kind", "a"}}));
    EXPECT_NE(ab, Text::fmt(432, {{"kind", "a"}, {"file", "c"}}));
    EXPECT_NE(Text(432), Text::fmt(432, {}));

    // Lists of texts compare element by element.
    EXPECT_EQ((std::vector<Text>{Text(1), Text::literal("x")}), (std::vector<Text>{Text(1), Text::literal("x")}));
    EXPECT_NE((std::vector<Text>{Text(1), Text::literal("x")}), (std::vector<Text>{Text(1), Text::literal("y")}));
}

TEST(Text, KeysAndLiteralsResolveWithoutCopying) {
    const Text literal = Text::literal("a finished text");
    const auto& inside = std::get<Text::Literal>(literal.value).text;
    EXPECT_EQ(literal.resolve().view().data(), inside.data());
    EXPECT_EQ(Text(17).resolve().view().data(), en(17).data());
}

}  // namespace
}  // namespace kemu::ui::strings
