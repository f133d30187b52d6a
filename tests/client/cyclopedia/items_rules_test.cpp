// The items page's rules without an application: which rows are shown and in what order, the wheel steps, the
// resulting loot value, the own value field's editing, and the detail header's texts and height.

#include <gtest/gtest.h>

#include <cmath>

#include "client/app/cyclopedia/items/items_parts.hpp"
#include "client/app/cyclopedia/items/rules.hpp"

namespace vandel::app::cyclopedia::items {
namespace {

using kemu::game::cyclopedia::ItemDetail;
using kemu::game::cyclopedia::ItemRow;
using kemu::game::cyclopedia::Offer;

using Shown = std::vector<std::pair<std::uint16_t, std::string>>;

// Keeps the order and any duplicate ids, so comparing the result with a plain vector checks the
// sorting as well as which rows passed.
std::vector<std::uint16_t> ids(const Shown& shown) {
    std::vector<std::uint16_t> out;
    for (const auto& [id, name] : shown) out.push_back(id);
    return out;
}

// The article must be followed by a plain space, and something must remain after it. Once that
// space is found, further whitespace goes too, be it tabs, newlines or a UTF-8 no-break space. So
// "a\tbanana" and "Theater" stay whole, "a \tSword" becomes "Sword", and "a   " is kept because
// stripping it would leave an empty name.
TEST(ItemListRules, ListNamesDropOneArticleAndSortByNameThenId) {
    struct Case {
        std::string name, listed;
    };
    // The no-break space case is split into two literals because a hex escape takes every hex
    // digit that follows: joined, the "a" of "apple" would be read as part of \xA0.
    for (const auto& c : std::vector<Case>{{"A Sword", "Sword"},
                                           {"An", "An"},
                                           {"a   ", "a   "},
                                           {"The Axe", "Axe"},
                                           {"Theater", "Theater"},
                                           {"a\tbanana", "a\tbanana"},
                                           {"an  apple", "apple"},
                                           {"a \tSword", "Sword"},
                                           {"The \t\n Axe", "Axe"},
                                           {"an \xC2\xA0" "apple", "apple"},
                                           {"the \t ", "the \t "}}) {
        EXPECT_EQ(item_list_name(c.name), c.listed) << c.name;
    }
    // Equal list names go by id; equal names and ids keep the server's order; the sort ignores the article.
    const std::vector<ItemRow> rows{{9, "a banana", 6, 0, 0, 0}, {3, "Banana", 6, 0, 0, 0}, {5, "an apple", 6, 0, 0, 0},
                                    {7, "the Carrot", 6, 0, 0, 0}, {3, "banana", 6, 0, 0, 0}};
    // Letter case must not count in the sort: by raw bytes "Banana" and "Carrot" would come before
    // "apple". The two rows with id 3 then tie completely, so they show that the sort is stable.
    const Shown shown = shown_items(rows, ItemFilter{});
    EXPECT_EQ(shown, (Shown{{5, "apple"}, {3, "Banana"}, {3, "banana"}, {9, "banana"}, {7, "Carrot"}}));
    // The search looks at the full name, article included, in any case.
    ItemFilter search;
    search.search = "an";
    // Id 5 is the telling row: "apple" has no "an" in it, so it matches through its article alone.
    // The carrot has none anywhere and drops out.
    EXPECT_EQ(ids(shown_items(rows, search)), (std::vector<std::uint16_t>{5, 3, 3, 9}));
}

// The rows give id, name, category, level, vocation mask and hands. A mask of 0 means no
// restriction. By list name the order is bow, club, ring, rod, sword, wand, which is why the
// unfiltered result is 5, 2, 6, 4, 1, 3.
TEST(ItemListRules, FiltersTakeTheCategoryLevelVocationAndHands) {
    const std::vector<ItemRow> rows{
        {1, "a sword", 20, 0, 0, 1},    {2, "a club", 18, 8, 0, 2},   {3, "a wand", 21, 20, 0x01, 0},
        {4, "a rod", 21, 20, 0x20, 0},  {5, "a bow", 19, 0, 0x04, 2}, {6, "a ring", 11, 0, 0x02, 0},
    };
    struct Case {
        const char* what;
        ItemFilter filter;
        std::vector<std::uint16_t> shown;
    };
    // Starts from a default filter and changes just the fields under test. The parameter is
    // generic because each lambda passed in has a type of its own.
    const auto with = [](auto change) {
        ItemFilter f;
        change(f);
        return f;
    };
    // Vocation n is tested against bit n - 1, and vocations 5 to 8 also take the bit four below.
    // Vocation 6 thus matches the rod (0x20) and the ring (0x02), while the bow (0x04) and the
    // wand (0x01) fail; the club and the sword pass with mask 0. Vocation 9 matches no bit, so
    // just the mask 0 rows are left.
    const std::vector<Case> cases{
        {"everything", {}, {5, 2, 6, 4, 1, 3}},
        {"one category", with([](ItemFilter& f) { f.category = 21; }), {4, 3}},
        {"level unknown: only level 0", with([](ItemFilter& f) { f.level_filter = true; }), {5, 6, 1}},
        {"level 8", with([](ItemFilter& f) { f.level_filter = true; f.level = 8; }), {5, 2, 6, 1}},
        {"vocation 6 takes bits 5 and 1", with([](ItemFilter& f) { f.vocation_filter = true; f.list_vocation = 6; }), {2, 6, 4, 1}},
        {"vocation 1", with([](ItemFilter& f) { f.vocation_filter = true; f.list_vocation = 1; }), {2, 1, 3}},
        {"vocation 9 passes only unrestricted rows", with([](ItemFilter& f) { f.vocation_filter = true; f.list_vocation = 9; }), {2, 1}},
        {"no list vocation passes all", with([](ItemFilter& f) { f.vocation_filter = true; }), {5, 2, 6, 4, 1, 3}},
        {"one-handed", with([](ItemFilter& f) { f.one_handed = true; }), {1}},
        {"two-handed", with([](ItemFilter& f) { f.two_handed = true; }), {5, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(shown_items(rows, c.filter)), c.shown) << c.what;
}

// One notch is 48 px, and a negative count moves down the list. The limits follow from 34 px rows
// in a 172 px view: twenty rows give 680 - 172 = 508, while five take 170 and fit.
TEST(ItemListRules, WheelStepsCutTheOffsetBackThenMoveAndClamp) {
    struct Case {
        float offset, max, notches, expected;
    };
    // The shrunken list pins the order of steps: 400 is cut to 100 and then moved to 52, whereas
    // moving first would give 352 and end at 100. A NaN offset counts as 0, so one notch down
    // lands on 48 instead of the NaN spreading.
    for (const auto& c : std::vector<Case>{{0, 0, -3, 0},        // five rows: nothing to scroll
                                           {0, 508, -20, 508},   // twenty rows, far down
                                           {400, 100, 1, 52},    // the list shrank: back to 100 first
                                           {10, 256, 1, 0},
                                           {250, 256, -1, 256},
                                           {NAN, 508, -1, 48}}) {
        EXPECT_EQ(wheel_scroll(c.offset, c.max, c.notches), c.expected) << c.offset << " " << c.notches;
    }
    EXPECT_EQ(category_scroll_max, 256);
}

TEST(ItemListRules, TheResultingValuePrefersTheOwnThenTheSourceChosen) {
    ItemDetail detail;
    detail.market.sell = 70;
    // The better price stands second, so taking the first offer would give 40 and fail the test.
    detail.sell_to = {Offer{"Marla", "Velka", 40, false}, Offer{"Oswin", "Velka", 55, true}};
    ItemDetail no_buyers;
    no_buyers.market.sell = 30;
    ItemDetail nothing;
    struct Case {
        const char* what;
        std::optional<std::uint64_t> own;
        const ItemDetail* detail;
        bool market;
        std::optional<std::uint64_t> expected;
    };
    // An own value counts by being present, not by being above zero: an own 0 beats both the 55
    // and the 70. With nothing known the answer is an empty optional, which keeps "unknown" apart
    // from a worth of 0.
    for (const auto& c : std::vector<Case>{{"own value wins", 0, &detail, true, 0},
                                           {"own value without a detail", 9, nullptr, false, 9},
                                           {"no detail", std::nullopt, nullptr, false, std::nullopt},
                                           {"best NPC price", std::nullopt, &detail, false, 55},
                                           {"market source", std::nullopt, &detail, true, 70},
                                           {"no NPC buys: the market", std::nullopt, &no_buyers, false, 30},
                                           {"nothing known", std::nullopt, &nothing, false, std::nullopt}}) {
        EXPECT_EQ(resulting_value(c.own, c.detail, c.market), c.expected) << c.what;
    }
}

// An empty optional means the key changes nothing, while an empty string is a real result that
// clears the value. Backspace on an empty field therefore has to return "" and not nullopt.
TEST(ItemListRules, TheOwnValueFieldTakesDigitsUpToTenAndBackspace) {
    struct Case {
        std::string text;
        std::optional<char32_t> typed;
        bool backspace;
        std::optional<std::string> expected;
    };
    for (const auto& c : std::vector<Case>{{"", U'0', false, "0"},
                                           {"12", U'5', false, "125"},
                                           {"123456789", U'1', false, "1234567891"},
                                           {"1234567891", U'2', false, std::nullopt},  // an eleventh digit
                                           {"12", U'x', false, std::nullopt},
                                           {"12", U'\u0663', false, std::nullopt},  // a digit of another script
                                           {"12", std::nullopt, true, "1"},
                                           {"", std::nullopt, true, ""},  // removes the value
                                           {"12", std::nullopt, false, std::nullopt}}) {
        EXPECT_EQ(edit_own_value(c.text, c.typed, c.backspace), c.expected) << c.text;
    }
}

// Attributes left unset give no line, so five fields make five lines. Mask 0x31 has bits 0, 4 and
// 5, read as Warrior, Elite Warrior and Elite Ranger. Weight is in hundredths and padded, so 7
// reads 0.07.
TEST(ItemDetailTexts, AttributesReadInTheirOrderAndTheHeaderGrowsByPairs) {
    kemu::game::cyclopedia::ItemAttrs attrs;
    attrs.weight = 7;
    attrs.vocations = 0x31;
    attrs.attack = -2;
    attrs.duration = 120;
    attrs.hands = 2;
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& [label, value] : cyclopedia::items::attribute_lines(attrs)) lines.emplace_back(label.resolve().str(), value);
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, std::string>>{{"Weight", "0.07 oz"},
                                                                        {"Vocations", "Warrior, Elite Warrior, Elite Ranger"},
                                                                        {"Attack", "-2"},
                                                                        {"Duration", "2 min"},
                                                                        {"Hands", "Two-handed"}}));
    EXPECT_EQ(cyclopedia::items::weight_text(1205), "12.05 oz");
    // 120 seconds read as "2 min", but 90 stay in seconds, so the half minute is not lost.
    EXPECT_EQ(cyclopedia::items::duration_text(90), "90 s");
    EXPECT_EQ(cyclopedia::items::duration_text(0), "0 s");
    // 0x1FF sets nine bits and there are eight names: the ninth bit is ignored.
    EXPECT_EQ(cyclopedia::items::vocations_text(0x1FF), "Warrior, Ranger, Mage, Shaman, Elite Warrior, Elite Ranger, Elite Mage, Elite Shaman");
    // Two attributes share a 16 px line and the height never falls below that of two lines: 28 +
    // 16 * 2 = 60 for up to four, 28 + 16 * 3 = 76 for five or six. The live test counts on the 76
    // when it looks for the first merchant row.
    for (const auto& [n, h] : std::vector<std::pair<std::size_t, float>>{{0, 60}, {4, 60}, {5, 76}, {6, 76}, {7, 92}, {9, 108}}) {
        EXPECT_EQ(cyclopedia::items::header_height(n), h) << n;
    }
}

}  // namespace
}  // namespace vandel::app::cyclopedia::items
