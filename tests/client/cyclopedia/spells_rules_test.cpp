// The spells archive's rules without an application: the filter and search, the order, the built-in spell a
// row's words name, the double click's 400 ms, and the texts of the Combat Stats and Additional sub-tabs.

#include <gtest/gtest.h>

#include <chrono>

#include "client/app/cyclopedia/spells/archive_parts.hpp"
#include "client/app/cyclopedia/spells/rules.hpp"
#include "client/spell_model/table.hpp"

namespace vandel::app::cyclopedia::spells {
namespace {

using namespace std::chrono_literals;
using kemu::game::cyclopedia::SpellDetail;
using kemu::game::cyclopedia::SpellRow;

// Builds a list row. Mana 20 and magic level 3 are the same for each row, and the Combat Stats
// test below expects them as "20" and "3", so changing them here breaks that test.
SpellRow row(std::uint16_t id, std::string name, std::string words, std::string group, std::uint8_t vocations, std::string kind) {
    SpellRow r;
    r.id = id;
    r.name = std::move(name);
    r.words = std::move(words);
    r.group = std::move(group);
    r.vocations = vocations;
    r.kind = std::move(kind);
    r.mana = 20;
    r.magic_level = 3;
    return r;
}

// Keeps the first element of each tuple in the order given, so comparing the result checks the
// sorting as well as the filtering. The name and the byte beside each id go unchecked.
std::vector<std::uint16_t> ids(const std::vector<std::tuple<std::uint16_t, std::string, std::uint8_t>>& shown) {
    std::vector<std::uint16_t> out;
    for (const auto& s : shown) out.push_back(std::get<0>(s));
    return out;
}

TEST(SpellListRules, FiltersSearchAndOrder) {
    // Row 1 has all eight vocation bits set and passes each vocation filter. The others carry one
    // bit each, so each vocation filter finds row 1 and one more.
    const std::vector<SpellRow> rows{
        row(1, "Light", "utevo lux", "Support", 0xFF, "instant"), row(2, "fire Rune", "adori flam", "Attack", 0x01, "rune"),
        row(3, "Mend", "asha ula", "Healing", 0x20, "instant"),   row(4, "Burst", "asha vex", "Attack ", 0x08, "instant"),
        row(5, "light", "utevo lux", "healing", 0x04, "rune"),
    };
    struct Case {
        SpellFilter filter;
        std::string search;
        std::vector<std::uint16_t> shown;
    };
    // The order is by name with case ignored: Burst, fire Rune, Light, light, Mend. A
    // case-sensitive sort would put "fire Rune" and "light" after "Mend". Rows 1 and 5 tie, and 1
    // comes first both by id and by place in the input.
    for (const auto& c : std::vector<Case>{{SpellFilter::All, "", {4, 2, 1, 5, 3}},
                                           {SpellFilter::Sorcerer, "", {2, 1}},
                                           {SpellFilter::Druid, "", {1, 3}},  // the promoted bit alone counts
                                           {SpellFilter::Paladin, "", {1, 5}},
                                           {SpellFilter::Knight, "", {4, 1}},
                                           {SpellFilter::Instant, "", {4, 1, 3}},
                                           {SpellFilter::Rune, "", {2, 5}},
                                           {SpellFilter::All, "ULA", {3}},  // found in the words only
                                           {SpellFilter::All, "LIGHT", {1, 5}}}) {
        EXPECT_EQ(ids(shown_spells(rows, c.filter, c.search)), c.shown) << static_cast<int>(c.filter) << " " << c.search;
    }
    // Groups compare exactly.
    EXPECT_EQ(spell_group("Attack"), 1);
    EXPECT_EQ(spell_group("Healing"), 2);
    // A trailing space or a small first letter is enough to miss the known group, and a miss gives
    // 3 instead of an error.
    EXPECT_EQ(spell_group("Attack "), 3);
    EXPECT_EQ(spell_group("healing"), 3);
}

TEST(SpellListRules, TheBuiltInSpellIsFoundByItsWordsInAnyAsciiCase) {
    const auto table = spell_model::table();
    ASSERT_EQ(table.size(), spell_model::kSpellCount);
    const auto mend = local_spell_index("asha ula");
    // Must stop the test when nothing is found, because the next line dereferences the optional.
    ASSERT_TRUE(mend);
    EXPECT_EQ(table[*mend].words, "asha ula");
    // Spaces and tabs around the words are dropped, but the doubled space inside them on the next
    // line is kept and so matches nothing.
    EXPECT_EQ(local_spell_index("  ASHA Ula\t"), mend);
    EXPECT_EQ(local_spell_index("asha  ula"), std::nullopt);
    EXPECT_EQ(local_spell_index(""), std::nullopt);
    EXPECT_EQ(local_spell_index("   "), std::nullopt);
    EXPECT_EQ(local_spell_index("exura"), std::nullopt);  // the server's words, not ours
}

TEST(SpellListRules, ASecondClickWithin399MsIsADoubleClickAnd400MsIsNot) {
    const kemu::base::SteadyTime t0{10s};
    const std::optional<std::pair<kemu::base::SteadyTime, std::uint16_t>> last{{t0, 7}};
    EXPECT_TRUE(is_double_click(last, 7, t0 + 399ms));
    // One nanosecond short of the limit still counts. Rounding the gap to the nearest millisecond
    // would make it 400 and fail here.
    EXPECT_TRUE(is_double_click(last, 7, t0 + 399999999ns));
    EXPECT_FALSE(is_double_click(last, 7, t0 + 400ms));
    // The gap is short enough, but the earlier click was on spell 7.
    EXPECT_FALSE(is_double_click(last, 8, t0 + 10ms));
    EXPECT_FALSE(is_double_click(std::nullopt, 7, t0));
    EXPECT_TRUE(is_double_click(last, 7, t0 - 5ms));  // a clock that went back counts as no time
}

TEST(ArchiveTexts, CombatStatsCooldownsVocationsAndTeachers) {
    EXPECT_EQ(cyclopedia::spells::cooldown_text(1500), "1.5s");
    EXPECT_EQ(cyclopedia::spells::cooldown_text(2000), "2s");
    EXPECT_EQ(cyclopedia::spells::cooldown_text(0), "0s");
    // Two bits set give two names joined by a comma; no bits give an empty text, not a dash.
    EXPECT_EQ(cyclopedia::spells::spell_vocations_text(0x21), "Warrior, Ranger");
    EXPECT_EQ(cyclopedia::spells::spell_vocations_text(0), "");
    // Six lines for an instant spell, eight for a rune (with dashes while the rune is unknown).
    const SpellRow instant = row(1, "Light", "utevo lux", "Healing", 0xFF, "instant");
    EXPECT_EQ(cyclopedia::spells::combat_stats(instant, nullptr).size(), 6u);
    const SpellRow rune = row(2, "Fire Rune", "adori flam", "Attack", 0x01, "rune");
    const auto lines = cyclopedia::spells::combat_stats(rune, nullptr);
    ASSERT_EQ(lines.size(), 8u);
    std::vector<std::string> values;
    for (const auto& l : lines) values.push_back(l.value);
    // Mana, magic level and group come from the row, so they show without a detail. The four
    // dashes are the values that need one.
    EXPECT_EQ(values, (std::vector<std::string>{"20", "-", "3", "-", "Attack", "-", "-", "No"}));
    SpellDetail detail;
    detail.cooldown_ms = 2500;
    // A negative range is printed as it stands, "-1"; the dash is kept for a missing detail.
    detail.range = -1;
    detail.rune = kemu::game::cyclopedia::RuneInfo{3156, 5, 4};
    // The vector is reused; without this the second comparison would see sixteen values.
    values.clear();
    for (const auto& l : cyclopedia::spells::combat_stats(rune, &detail)) values.push_back(l.value);
    // The rune's 4 lands in the fourth line and its 5 in the seventh, while 3156 is not shown.
    EXPECT_EQ(values, (std::vector<std::string>{"20", "2.5s", "3", "4", "Attack", "-1", "5", "No"}));
    // Teachers: a line each, with their vocations below when they name some.
    const auto teachers = cyclopedia::spells::teacher_lines({{"Marla", "Velka", 300, {"Druid", "Sorcerer"}}, {"Oswin", "Deepmoor", 50, {}}});
    // Marla takes two lines and Oswin, who names no vocations, one. The indexing below relies on
    // this count.
    ASSERT_EQ(teachers.size(), 3u);
    EXPECT_EQ(teachers[0].text, "Marla (Velka) \u2014 300 gp");
    EXPECT_EQ(teachers[1].text, "Vocations: Druid, Sorcerer");
    EXPECT_TRUE(teachers[1].last_of_teacher);
    EXPECT_EQ(teachers[2].text, "Oswin (Deepmoor) \u2014 50 gp");
}

}  // namespace
}  // namespace vandel::app::cyclopedia::spells
