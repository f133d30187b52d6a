// Cyclopedia answers from their text to a message: the size limit, one JSON value and nothing after it, the "t"
// that picks the reader, the list members with part, same and null, the rows, the bestiary thresholds with
// their lookups, progress and kills, and the kind each answer becomes.

#include <gtest/gtest.h>

#include <string>

#include "game/cyclopedia/message.hpp"

namespace kemu::game::cyclopedia {
namespace {

// An answer padded with blanks to exactly `size` bytes.
std::string padded(std::string text, std::size_t size) {
    // The size must not be below the length of the text, since resize would then cut it. Blanks
    // after the value are valid JSON, so the padded cases differ in length alone.
    text.resize(size, ' ');
    return text;
}

TEST(CyclopediaIntake, RefusesWhatIsNotOneAnswer) {
    struct Case {
        std::string name, text;
        bool read;
    };
    // A complete answer that is read as it stands. The cases built on it change one thing each, so
    // a refusal has one cause.
    const std::string kill = R"({"t":"kill","id":1,"kills":2})";
    // The size limit is inclusive: 60000 bytes pass and 60001 do not. Counts are judged by how
    // they are written, not by their value: 2.0 and 2e0 both equal 2 and are still refused. A
    // repeated t or id is refused even when both values agree, while unknown members are skipped
    // whatever they hold.
    const Case cases[] = {
        {"60000 bytes are read", padded(kill, 60000), true},
        {"60001 bytes are dropped", padded(kill, 60001), false},
        {"a second value after the answer", kill + kill, false},
        {"a word after the answer", kill + " x", false},
        {"a second answer behind a NUL byte", kill + std::string(1, '\0') + kill, false},
        {"not JSON", "{\"t\":\"kill\"", false},
        {"a top-level array", R"([{"t":"kill","id":1,"kills":2}])", false},
        {"no t", R"({"id":1,"kills":2})", false},
        {"t a number", R"({"t":5,"id":1,"kills":2})", false},
        {"t twice", R"({"t":"kill","id":1,"kills":2,"t":"kill"})", false},
        {"t naming nothing", R"({"t":"Kill","id":1,"kills":2})", false},
        {"house without the underscore goes to the typed reader, which knows no such tag", R"({"t":"house"})", false},
        {"t last reads like t first", R"({"id":1,"kills":2,"t":"kill"})", true},
        {"a member of another name is skipped", R"({"t":"kill","id":1,"kills":2,"extra":{"a":[null]}})", true},
        {"a kill count with a fraction", R"({"t":"kill","id":1,"kills":2.0})", false},
        {"a kill count with an exponent", R"({"t":"kill","id":1,"kills":2e0})", false},
        {"a kill id twice", R"({"t":"kill","id":1,"kills":2,"id":1})", false},
        {"a kill without a count", R"({"t":"kill","id":1})", false},
        {"a kill count of null", R"({"t":"kill","id":1,"kills":null})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse(c.text).has_value(), c.read);
    }
}

TEST(CyclopediaIntake, ListAnswersBecomePartsOrConfirmations) {
    struct Case {
        std::string name, text;
        std::optional<std::size_t> kind;  // none: dropped
    };
    // An answer with part, of and rows is a part, and same is then not consulted. If one of the
    // three is missing, same has to be true for a confirmation, so same with part and rows but no
    // of gives 7, and its rows are left out. Null counts as absent for part and rows but refuses
    // the answer for same and voc. Rows are all or nothing: a good first row doesn't save an
    // answer whose second row is one field short.
    const Case cases[] = {
        {"part, of and rows make a part", R"({"t":"items","v":"A","part":0,"of":1,"rows":[]})", 6},
        {"a part even when same says true", R"({"t":"items","v":"A","same":true,"part":0,"of":1,"rows":[]})", 6},
        {"same without of is a confirmation", R"({"t":"items","v":"A","same":true,"part":0,"rows":[[1,"a",1,0,0,1]]})", 7},
        {"same false and no rows", R"({"t":"items","v":"A","same":false,"part":0,"of":1})", std::nullopt},
        {"only v", R"({"t":"items","v":"A"})", std::nullopt},
        {"no v", R"({"t":"items","same":true})", std::nullopt},
        {"v twice", R"({"t":"items","v":"A","v":"A","same":true})", std::nullopt},
        {"part and rows as null are absent", R"({"t":"items","v":"A","same":true,"part":null,"rows":null})", 7},
        {"same as null", R"({"t":"items","v":"A","same":null})", std::nullopt},
        {"voc as null", R"({"t":"items","v":"A","same":true,"voc":null})", std::nullopt},
        {"voc 256", R"({"t":"items","v":"A","same":true,"voc":256})", std::nullopt},
        {"voc -1", R"({"t":"items","v":"A","same":true,"voc":-1})", std::nullopt},
        {"an item row of five", R"({"t":"items","v":"A","part":0,"of":1,"rows":[[1,"a",1,0,0,1],[2,"b",1,0,0]]})", std::nullopt},
        {"an item row of seven", R"({"t":"items","v":"A","part":0,"of":1,"rows":[[1,"a",1,0,0,1,0]]})", std::nullopt},
        {"an item row as an object", R"({"t":"items","v":"A","part":0,"of":1,"rows":[{"id":1}]})", std::nullopt},
        {"a spells part", R"({"t":"spells","v":"B","part":1,"of":2,"rows":[[4,"Light","utevo lux",8,0,20,false,"Support",255,"instant"]]})", 9},
        {"a spells confirmation", R"({"t":"spells","v":"B","same":true})", 10},
        {"a spell row with a premium of 0", R"({"t":"spells","v":"B","part":0,"of":1,"rows":[[4,"Light","utevo lux",8,0,20,0,"Support",255,"instant"]]})", std::nullopt},
        {"a bestiary part", R"({"t":"bestiary","v":"C","part":0,"of":1,"rows":[[5,"Rat","vermin","trivial","common",21,[0,1,2,255]]]})", 12},
        {"a bestiary confirmation", R"({"t":"bestiary","v":"C","same":true,"thresholds":{"easy":[1,2,3,4]}})", 13},
        {"colours of three", R"({"t":"bestiary","v":"C","part":0,"of":1,"rows":[[5,"Rat","vermin","trivial","common",21,[0,1,2]]]})", std::nullopt},
        {"a colour of 256", R"({"t":"bestiary","v":"C","part":0,"of":1,"rows":[[5,"Rat","vermin","trivial","common",21,[0,1,2,256]]]})", std::nullopt},
        {"thresholds of three", R"({"t":"bestiary","v":"C","same":true,"thresholds":{"easy":[1,2,3]}})", std::nullopt},
        {"thresholds of five", R"({"t":"bestiary","v":"C","same":true,"thresholds":{"easy":[1,2,3,4,5]}})", std::nullopt},
        {"thresholds twice", R"({"t":"bestiary","v":"C","same":true,"thresholds":{},"thresholds":{}})", std::nullopt},
        {"progress", R"({"t":"progress","kills":[[5,12],[6,0]],"charm_points":30})", 14},
        {"a kill pair of three", R"({"t":"progress","kills":[[5,12,1]],"charm_points":30})", std::nullopt},
        {"progress without charm points", R"({"t":"progress","kills":[]})", std::nullopt},
        {"a kill", R"({"t":"kill","id":5,"kills":13})", 15},
        {"an item", R"({"t":"item","id":7,"attrs":{},"sell_to":[],"buy_from":[],"market":{},"skip":false})", 8},
        {"a spell", R"({"t":"spell","id":3,"teachers":[]})", 11},
        {"a creature", R"({"t":"creature","id":1,"stage":0,"kills":0})", 16},
        {"a creature whose detail fails", R"({"t":"creature","id":1,"stage":0})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = parse(c.text);
        // Both sides have to agree on presence before the kinds are compared; this is what makes
        // it valid to dereference c.kind below.
        ASSERT_EQ(m.has_value(), c.kind.has_value());
        if (m) {
            EXPECT_EQ(m->kind(), *c.kind);
        }
    }
}

TEST(CyclopediaIntake, MessagesCarryWhatTheirAnswersSaid) {
    // The items kinds carry the vocation, absent for voc 0.
    auto m = parse(R"({"t":"items","v":"A","voc":3,"part":1,"of":2,"rows":[[2400,"a magic sword",20,80,8,1]]})");
    ASSERT_TRUE(m);
    // The expected part is filled field by field and then compared whole, so a wrong value in any
    // of its fields shows up.
    ItemsPart items;
    items.v = "A";
    items.part = 1;
    items.of = 2;
    items.rows = {ItemRow{2400, "a magic sword", 20, 80, 8, 1}};
    items.vocation = 3;
    // Wrapping the part in the message's own variant type checks the alternative held and its
    // contents in one comparison.
    EXPECT_EQ(m->value, decltype(m->value){items});
    m = parse(R"({"t":"items","v":"A","voc":0,"same":true})");
    ASSERT_TRUE(m);
    // If the message held another kind, std::get would throw and the test would fail instead of
    // reading a wrong type.
    EXPECT_EQ(std::get<ItemsSame>(m->value).vocation, std::nullopt);

    // A bestiary part keeps its thresholds; a confirmation does not.
    m = parse(R"({"thresholds":{"easy":[1,2,3,4],"easy":[5,10,25,1]},"t":"bestiary","v":"C","part":0,"of":1,)"
              R"("rows":[[5,"Rat","vermin","trivial","common",21,[0,1,2,255]]]})");
    ASSERT_TRUE(m);
    // This reference points into m, so it may be used only until m is assigned the next answer
    // below.
    const auto& part = std::get<BestiaryPart>(m->value);
    // A difficulty named twice inside the table keeps its later numbers, here 5, 10, 25, 1. The
    // thresholds member itself given twice refuses the whole answer.
    EXPECT_EQ(part.thresholds.table, (std::map<std::string, std::array<std::uint32_t, 4>>{{"easy", {5, 10, 25, 1}}}));
    EXPECT_EQ(part.rows, (std::vector<BestiaryRow>{{5, "Rat", "vermin", "trivial", "common", 21, {0, 1, 2, 255}}}));

    m = parse(R"({"t":"progress","kills":[[5,12],[6,0]],"charm_points":30,"other":1})");
    ASSERT_TRUE(m);
    // The pairs keep their order, and a creature with 0 kills stays in the list instead of being
    // dropped.
    EXPECT_EQ(std::get<Progress>(m->value), (Progress{{{5, 12}, {6, 0}}, 30}));
    m = parse(R"({"t":"spells","v":"B","part":0,"of":1,"rows":[[4,"Light","utevo lux",8,0,20,true,"Support",255,"instant"]]})");
    ASSERT_TRUE(m);
    EXPECT_EQ(std::get<SpellsPart>(m->value).rows,
              (std::vector<SpellRow>{{4, "Light", "utevo lux", 8, 0, 20, true, "Support", 255, "instant"}}));
}

// The stage is how many of the first three numbers the kills have reached, and next is the number
// still ahead. The fourth number takes no part: with {10, 50, 100, 5}, 9 kills are past the 5 and
// still give stage 0.
TEST(CyclopediaThresholds, StagesAndNextKills) {
    Thresholds t;
    // A row is looked up by its difficulty, with very_rare_ put in front when its occurrence is
    // exactly very_rare. The odd entry runs downwards to show that the numbers need not ascend.
    t.table = {{"easy", {10, 50, 100, 5}}, {"very_rare_easy", {1, 2, 3, 4}}, {"odd", {100, 50, 10, 0}}};
    // The rows differ in id, difficulty and occurrence; the last two choose the table entry.
    const BestiaryRow easy{1, "Rat", "vermin", "easy", "common", 21, {}};
    const BestiaryRow rare{2, "Rat", "vermin", "easy", "very_rare", 21, {}};
    const BestiaryRow rare_hard{3, "Rat", "vermin", "hard", "very_rare", 21, {}};
    const BestiaryRow cased{4, "Rat", "vermin", "easy", "Very_Rare", 21, {}};
    const BestiaryRow odd{5, "Rat", "vermin", "odd", "common", 21, {}};
    struct Case {
        // A reference, so the rows above have to outlive the table of cases.
        const BestiaryRow& row;
        std::uint32_t kills;
        std::uint8_t stage;
        std::optional<std::uint32_t> next;
    };
    // In the odd row 60 kills have reached 50 and 10 but not 100, which gives stage 2 and next
    // 100, although 100 comes first in its entry. An absent next has two meanings: the last number
    // is reached, as with 100 kills for easy, or no entry was found, as for rare_hard. The stage
    // tells them apart, 3 against 0.
    const Case cases[] = {
        {easy, 9, 0, 10},   {easy, 10, 1, 50},  {easy, 99, 2, 100}, {easy, 100, 3, std::nullopt},
        {rare, 0, 0, 1},    {rare, 3, 3, std::nullopt},
        {rare_hard, 500, 0, std::nullopt},  // no fallback from a very rare key to the bare difficulty
        {cased, 10, 1, 50},                  // another case of the occurrence is not very rare
        {odd, 60, 2, 100},                   // each value counts by itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.occurrence + " " + c.row.difficulty + " " + std::to_string(c.kills));
        EXPECT_EQ(t.stage(c.row, c.kills), c.stage);
        EXPECT_EQ(t.next(c.row, c.kills), c.next);
    }
    // The lookup hands back all four numbers, including the one that the stages leave out.
    EXPECT_EQ(t.for_row(rare), (std::array<std::uint32_t, 4>{1, 2, 3, 4}));
    // Before any thresholds have arrived the table is empty, and even 1000 kills stay at stage 0
    // without an error.
    EXPECT_EQ(Thresholds{}.stage(easy, 1000), 0);
}

}  // namespace
}  // namespace kemu::game::cyclopedia
