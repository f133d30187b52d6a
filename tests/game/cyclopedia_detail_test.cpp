// The detail records of item, spell and creature answers: object and array forms, required and optional
// fields, null, widths, a field given twice, and the creature's short array form. A record read in part is
// never returned.

#include <gtest/gtest.h>

#include <string>

#include "game/cyclopedia/detail.hpp"

namespace kemu::game::cyclopedia {
namespace {

// Turns short JSON texts into item, spell and creature records and checks whether a record came
// out, or which values it holds. The shared helper parses the text and then calls the record's
// static deserialize, and it returns nothing if either step fails, so an absent result doesn't say
// which step refused. Tables of cases cover acceptance and refusal, while separate checks compare
// the fields of accepted records. Nested records such as offers, attributes and loot entries are
// mostly reached through their parent, where a fault in one of them sinks the whole answer.
template <class Record>
std::optional<Record> read(const std::string& text) {
    const auto value = json::parse(text);
    if (!value) return std::nullopt;
    auto record = Record::deserialize(*value);
    if (!record) return std::nullopt;
    return *record;
}

// The six members an item needs, without the braces, so that a case can append more before the
// object is closed.
const std::string item_base = R"("id":7,"attrs":{},"sell_to":[],"buy_from":[],"market":{},"skip":false)";
// The extra text has to bring its own leading comma. Passing ,"skip":false therefore yields an
// object with skip in it twice.
std::string item(const std::string& extra = "") { return "{" + item_base + extra + "}"; }

TEST(CyclopediaDetail, ItemAnswersAreReadWholeOrNotAtAll) {
    struct Case {
        std::string name, text;
        bool read;
    };
    // The array form lists id, attrs, sell_to, buy_from, market and skip by position and needs all
    // six. Inside it the attributes may be an empty array, but the market pair has to be complete,
    // with null for an absent value. The width cases sit one past the limit: 65536 for a 16-bit id
    // and 256 for 8-bit hands.
    const Case cases[] = {
        {"the least item", item(), true},
        {"an unknown member of any value is skipped", item(R"(,"name":{"deep":[1,2]})"), true},
        {"a member in another case is unknown, so id is missing",
         R"({"ID":7,"attrs":{},"sell_to":[],"buy_from":[],"market":{},"skip":false})", false},
        {"no skip", R"({"id":7,"attrs":{},"sell_to":[],"buy_from":[],"market":{}})", false},
        {"no market", R"({"id":7,"attrs":{},"sell_to":[],"buy_from":[],"skip":false})", false},
        {"attrs null", R"({"id":7,"attrs":null,"sell_to":[],"buy_from":[],"market":{},"skip":false})", false},
        {"market null", R"({"id":7,"attrs":{},"sell_to":[],"buy_from":[],"market":null,"skip":false})", false},
        {"a field twice, equal values", item(R"(,"skip":false)"), false},
        {"id 65536", R"({"id":65536,"attrs":{},"sell_to":[],"buy_from":[],"market":{},"skip":false})", false},
        {"skip as 0", R"({"id":7,"attrs":{},"sell_to":[],"buy_from":[],"market":{},"skip":0})", false},
        {"an offer price of -1", R"({"id":7,"attrs":{},"sell_to":[["A","B",-1,false]],"buy_from":[],"market":{},"skip":false})", false},
        {"an offer price of 1.5", R"({"id":7,"attrs":{},"sell_to":[["A","B",1.5,false]],"buy_from":[],"market":{},"skip":false})", false},
        {"attrs of 11 elements", R"({"id":7,"attrs":[1,2,3,"s",5,6,7,8,9,1,0],"sell_to":[],"buy_from":[],"market":{},"skip":false})", false},
        {"hands 256", R"({"id":7,"attrs":{"hands":256},"sell_to":[],"buy_from":[],"market":{},"skip":false})", false},
        {"the whole item as an array", R"([7,[],[],[],[null,null],true])", true},
        {"an item array of five", R"([7,[],[],[],[null,null]])", false},
        {"market as an array of one", R"({"id":7,"attrs":{},"sell_to":[],"buy_from":[],"market":[5],"skip":false})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read<ItemDetail>(c.text).has_value(), c.read);
    }
}

TEST(CyclopediaDetail, ItemFieldsKeepTheirValues) {
    // The members come in another order than in item_base, so the reader has to find them by name.
    // The two raw strings join into one text.
    const auto d = read<ItemDetail>(
        R"({"skip":true,"market":{"sell":1500},"buy_from":[{"npc":"Marla","town":"Velka","price":25,"quest":true}],)"
        R"("sell_to":[["Brisa","Corvanne",10,false]],"attrs":{"weight":250,"attack":-5,"slot":"hand","hands":2},"id":42})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->id, 42);
    EXPECT_TRUE(d->skip);
    // Only sell is given, so the first value of the pair is absent rather than 0.
    EXPECT_EQ(d->market, (MarketAvg{std::nullopt, 1500}));
    EXPECT_EQ(d->buy_from, (std::vector<Offer>{{"Marla", "Velka", 25, true}}));
    // An offer written as a four-element array reads like the object with the same values.
    EXPECT_EQ(d->sell_to, (std::vector<Offer>{{"Brisa", "Corvanne", 10, false}}));
    // The expected attributes start out empty and set four fields. Comparing whole records thus
    // also fails if a value lands in a field that the text never named.
    ItemAttrs attrs;
    attrs.weight = 250;
    attrs.attack = -5;
    attrs.slot = "hand";
    attrs.hands = 2;
    EXPECT_EQ(d->attrs, attrs);

    // The attribute array may stop anywhere: [250] is the weight and nothing else; [] and {} are all absent.
    ItemAttrs weight_only;
    weight_only.weight = 250;
    EXPECT_EQ(ItemAttrs::deserialize(*json::parse("[250]")), weight_only);
    EXPECT_EQ(ItemAttrs::deserialize(*json::parse("[]")), ItemAttrs{});
    EXPECT_EQ(ItemAttrs::deserialize(*json::parse("{}")), ItemAttrs{});
}

TEST(CyclopediaDetail, SpellAnswers) {
    const auto s = read<SpellDetail>(
        R"({"id":3,"cooldown_ms":null,"rune":{"item":2268,"charges":3,"maglv":15},)"
        R"("teachers":[{"npc":"Aldo","town":"Velka","price":500,"vocations":["Mage","Shaman"]},["Ina","Corvanne",0,[]]]})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->cooldown_ms, std::nullopt);  // null and missing are both absent
    EXPECT_EQ(s->range, std::nullopt);
    // The values stand in the order item, charges, maglv, whatever order the text uses.
    EXPECT_EQ(s->rune, (RuneInfo{2268, 3, 15}));
    // The size has to hold before the teachers are indexed below, so a mismatch ends the test
    // here.
    ASSERT_EQ(s->teachers.size(), 2u);
    EXPECT_EQ(s->teachers[0].vocations, (std::vector<std::string>{"Mage", "Shaman"}));
    // The second teacher is in array form with an empty list in fourth place. That counts as
    // given; the same teacher cut to three elements is refused further down.
    EXPECT_TRUE(s->teachers[1].vocations.empty());
    EXPECT_EQ(read<SpellDetail>(R"({"id":3,"range":-2,"teachers":[]})")->range, -2);

    // The rune as a whole may be missing, but once it is there each of its fields is required, and
    // a gap in it refuses the entire spell.
    EXPECT_FALSE(read<SpellDetail>(R"({"id":3,"rune":{"charges":3,"maglv":15},"teachers":[]})"));  // rune without item
    EXPECT_FALSE(read<SpellDetail>(R"({"id":3})"));                                               // no teachers
    EXPECT_FALSE(read<SpellDetail>(R"({"id":3,"teachers":[["Ina","Corvanne",0]]})"));             // a short teacher
}

TEST(CyclopediaDetail, CreatureAnswersKeepAbsentApartFromEmpty) {
    struct Case {
        std::string name, text;
        bool read;
        // These say whether the optional is set, not whether it has entries: an empty list that
        // was given counts as true.
        bool locations, elements;
        std::size_t loot;
    };
    // The array order is id, stage, kills, stats, elements, locations, loot, and only loot may be
    // cut off the end. In [1,2,9,null,null,[]] the two nulls are stats and elements, the empty
    // list is locations, and loot is left empty. Loot has no absent state, so missing, null and []
    // all give size 0. The element value 2147483648 is one past the largest signed 32-bit number.
    const Case cases[] = {
        {"loot missing", R"({"id":1,"stage":0,"kills":0})", true, false, false, 0},
        {"loot null", R"({"id":1,"stage":0,"kills":0,"loot":null})", true, false, false, 0},
        {"loot empty", R"({"id":1,"stage":0,"kills":0,"loot":[]})", true, false, false, 0},
        {"locations and elements empty but there", R"({"id":1,"stage":2,"kills":9,"locations":[],"elements":{}})", true,
         true, true, 0},
        {"six-element array: empty loot", R"([1,2,9,null,null,[]])", true, true, false, 0},
        {"seven-element array", R"([1,2,9,[1,2,3,4],{"fire":90},null,[[3031,5,"common"]]])", true, false, true, 1},
        {"five-element array", R"([1,2,9,null,null])", false, false, false, 0},
        {"stage 256", R"({"id":1,"stage":256,"kills":0})", false, false, false, 0},
        {"stats missing a field", R"({"id":1,"stage":1,"kills":0,"stats":{"hp":1,"exp":2,"speed":3}})", false, false, false, 0},
        {"a loot entry without rarity", R"({"id":1,"stage":1,"kills":0,"loot":[{"item":1,"max":2}]})", false, false, false, 0},
        {"an element beyond i32", R"({"id":1,"stage":1,"kills":0,"elements":{"fire":2147483648}})", false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = read<CreatureDetail>(c.text);
        // A mismatch here ends the whole test, including the value checks after the loop, because
        // the lines below dereference the record.
        ASSERT_EQ(d.has_value(), c.read);
        if (!d) continue;
        EXPECT_EQ(d->locations.has_value(), c.locations);
        EXPECT_EQ(d->elements.has_value(), c.elements);
        EXPECT_EQ(d->loot.size(), c.loot);
    }

    // An element named twice keeps its later value; rarities are held exactly as written.
    const auto d = read<CreatureDetail>(
        R"({"id":9,"stage":3,"kills":120,"stats":[450,300,210,12],"elements":{"fire":110,"fire":90,"ice":100},)"
        R"("locations":[{"town":"Velka","floors":[0,-1,2],"spawns":4}],"loot":[[3031,5,"rare "],{"item":1,"max":1,"rarity":"Rare"}]})");
    ASSERT_TRUE(d);
    // Element names are data, not record fields: fire given as 110 and then 90 keeps 90, whereas a
    // record field given twice, like skip in an item, refuses the record.
    EXPECT_EQ(d->elements, (std::map<std::string, std::int32_t>{{"fire", 90}, {"ice", 100}}));
    EXPECT_EQ(d->stats, (CreatureStats{450, 300, 210, 12}));
    // Floors are signed and keep the order of the text; they are not sorted.
    EXPECT_EQ(d->locations, (std::vector<CreatureLocation>{{"Velka", {0, -1, 2}, 4}}));
    EXPECT_EQ(d->loot[0].rarity, "rare ");
    // No trimming and no change of case takes place, so "rare ", "rare" and "Rare" are three
    // different values. This entry is in object form and the one before it in array form; one list
    // may mix both.
    EXPECT_EQ(d->loot[1].rarity, "Rare");
}

}  // namespace
}  // namespace kemu::game::cyclopedia
