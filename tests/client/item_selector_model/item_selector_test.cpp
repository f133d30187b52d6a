// The item selector's model and rules over our item catalogue: which items a cell may hold, count ranges,
// labels, the typed id, choosing rows and stepping the count, and the filtered, memoised list.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/item_selector_model/item_rules.hpp"
#include "client/item_selector_model/item_selector.hpp"

namespace {

using namespace vandel::item_selector_model;

// The expectations below rest on what the catalogue holds for these ids, so a change to its data
// can break them without any change to the rules.
constexpr std::uint16_t vial = 2874, arrow = 2133, sword = 2900, rope = 3470, apple = 2150, gold = 2132;

TEST(ItemRules, CellsHoldEquipmentRunesToolsFluidsAndPotionsOnly) {
    const std::pair<std::uint16_t, bool> cases[] = {
        {sword, true}, {arrow, true}, {3153, true} /* energy rune */, {rope, true}, {3472, true} /* pick */,
        {vial, true},  {2882, true} /* a potion */, {apple, false}, {gold, false}, {3474, false} /* scythe */,
        {65000, false} /* not in the catalogue */};
    for (const auto& [id, allowed] : cases) EXPECT_EQ(hotkey_item_allowed(id), allowed) << id;

    // Containing a tool's word is not enough: "rope" passes, but "Rope Belt" and "belt of rope" do
    // not, and "pickled egg" is not taken for a pick. Case is ignored, and a hyphen may follow the
    // word, as in "knife-edge".
    const std::pair<std::string_view, bool> names[] = {
        {"rope", true},          {"Rope Belt", false}, {"old pickaxe", true}, {"knife-edge", true},
        {"pickled egg", false},  {"", false},          {"belt of rope", false}, {"MACHETE", true}};
    for (const auto& [name, utility] : names) EXPECT_EQ(is_utility_name(name), utility) << name;
    EXPECT_TRUE(is_food(apple));
    EXPECT_FALSE(is_food(sword));
}

TEST(ItemRules, CountRangesAndLabels) {
    struct Case {
        std::uint16_t id;
        std::uint8_t asked, kept;
    };
    // The range depends on the item: arrows keep 1 to 100, a vial 0 to 17, and a sword is always
    // 1. Zero is therefore raised to 1 for arrows but stays valid for a vial.
    const Case cases[] = {{arrow, 0, 1}, {arrow, 100, 100}, {arrow, 250, 100}, {arrow, 37, 37},
                          {vial, 0, 0},  {vial, 17, 17},    {vial, 40, 17},    {sword, 0, 1}, {sword, 5, 1}};
    for (const auto& c : cases) EXPECT_EQ(clamp_count(c.id, c.asked), c.kept) << c.id << " " << int(c.asked);
    // For a vial the number selects the fluid instead of an amount, so 10 changes the name and 0
    // gives the plain one; the sword's label ignores it. An id outside the catalogue falls back to
    // its number.
    EXPECT_EQ(label_for(vial, 10), "vial of mana fluid");
    EXPECT_EQ(label_for(vial, 0), "vial");
    EXPECT_EQ(label_for(sword, 10), "short sword");
    EXPECT_EQ(label_for(65000, 1), "Item #65000");
}

TEST(ItemSelector, TypedIdsParseAsDecimalsFrom1To65535) {
    // Blanks around the number, one plus sign and leading zeros are accepted, while a blank inside
    // is not. 70000 must be refused, not cut to sixteen bits, where it would become 4464. The last
    // literal is split in two because the hex escape would otherwise swallow the 7.
    const std::pair<std::string, std::optional<std::uint16_t>> cases[] = {
        {" 42 ", 42}, {"+42", 42}, {"00042", 42}, {"65535", 65535}, {"0", std::nullopt}, {"", std::nullopt},
        {"+", std::nullopt}, {"-5", std::nullopt}, {"4a", std::nullopt}, {"70000", std::nullopt},
        {"4 2", std::nullopt}, {"\xE3\x80\x80" "7", 7}};
    for (const auto& [text, id] : cases) {
        ItemSelectorState s;
        s.id_text = text;
        EXPECT_EQ(s.selected_id(), id) << '"' << text << '"';
    }
}

TEST(ItemSelector, ChoosingRowsAndSteppingKeepTheCountInTheChoicesRange) {
    // Opening already clamps what the cell held, so the 250 arrows start as 100.
    auto s = ItemSelectorState::open(3, std::pair<std::uint16_t, std::uint8_t>{arrow, 250});
    EXPECT_EQ(s.id_text, "2133");
    EXPECT_EQ(s.count, 100);
    s.select(vial, 9);
    EXPECT_EQ(s.count, 9);
    s.select(vial, 0);
    EXPECT_EQ(s.count, 0);
    s.select(sword, 1);
    EXPECT_EQ(s.count, 1) << "an ordinary item after an empty fluid";
    s.select(arrow, 1);
    // 1 - 5 is -4, which has to stop at the lower bound and not wrap round to a large count.
    s.step_count(-5);
    EXPECT_EQ(s.count, 1);
    s.step_count(60);
    EXPECT_EQ(s.count, 61);
    // 61 + 200 is 261, which eight bits would turn into 5; the sum must be clamped before it is
    // narrowed.
    s.step_count(200);
    EXPECT_EQ(s.count, 100);
    // The choice is read from the typed text, so emptying it leaves nothing chosen while the count
    // stays at 100. Stepping then clamps 107 into 1..1.
    s.id_text.clear();
    s.reclamp_count();
    EXPECT_EQ(s.count, 100) << "nothing chosen: reclamping leaves the count";
    s.step_count(7);
    EXPECT_EQ(s.count, 1) << "nothing chosen: the range is 1..1";
}

TEST(ItemSelector, TheListFiltersByCategoryAndSearchAndIsRebuiltOnlyWhenThoseChange) {
    const auto ids = [](const ItemSelectorState& s) {
        std::vector<std::pair<std::uint16_t, std::uint8_t>> out;
        for (const auto& e : s.entries) out.emplace_back(e.id, e.sub);
        return out;
    };
    auto s = ItemSelectorState::open(0, std::nullopt);
    s.refresh();
    // Size of the unfiltered list, kept to show later that a search of blanks filters nothing.
    const auto all = s.entries.size();
    EXPECT_TRUE(std::ranges::none_of(s.entries, [](const auto& e) { return e.id == apple || e.id == gold; }));

    // "mana fluid", with or without its blank, finds the fluid variant only.
    for (const std::string search : {"mana fluid", "manafluid", "  MANA FLUID "}) {
        s.search = search;
        s.refresh();
        EXPECT_EQ(ids(s), (std::vector<std::pair<std::uint16_t, std::uint8_t>>{{vial, 10}})) << search;
    }
    s.search = "   ";
    s.refresh();
    EXPECT_EQ(s.entries.size(), all);

    // Utilities never list a fluid container or potion; among the potions "vial" lists the plain row first.
    s.search.clear();
    s.category = 3;
    s.refresh();
    // A vial or potion is allowed in a cell, yet must not show up under this category.
    EXPECT_TRUE(std::ranges::none_of(s.entries, [](const auto& e) { return is_fluid_container(e.id) || is_potion(e.id); }));
    EXPECT_TRUE(std::ranges::any_of(s.entries, [](const auto& e) { return e.id == rope; }));
    s.category = 1;
    s.search = "vial";
    s.refresh();
    ASSERT_FALSE(s.entries.empty());
    EXPECT_EQ(s.entries.front().id, vial);
    // Sub 0 is the vial without a fluid, so the plain row comes ahead of any filled variant.
    EXPECT_EQ(s.entries.front().sub, 0);

    // The same inputs keep the list as it is; one character more rebuilds it.
    s.entries.push_back({1, 1, "marker"});
    s.refresh();
    // The marker was pushed straight into the entries, so it can only still be there if refresh
    // returned without rebuilding.
    EXPECT_EQ(s.entries.back().label, "marker");
    s.search = "vialx";
    s.refresh();
    // No item matches "vialx", so an empty list also proves that the marker went with the old
    // entries.
    EXPECT_TRUE(s.entries.empty());
}

}  // namespace
