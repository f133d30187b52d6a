/*
 * Runs spoken texts through spell_for_speech over a small table and compares the name of the row
 * it returns, or null where no row's words match.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/spell_model/speech.hpp"

namespace vandel::spell_model {
namespace {

// Heal and Heal Again share the words "exura", so their order in the table decides between them;
// "exura vita" begins with the same word, so length has to decide there.
constexpr std::array<Spell, 5> kTable = {{
    {"Light", "utevo lux", 3, false},
    {"Great Light", "utevo gran lux", 3, false},
    {"Heal", "exura", 2, false},
    {"Strong Heal", "exura vita", 2, false},
    {"Heal Again", "exura", 2, false},
}};

TEST(SpellForSpeech, MatchesWholeWordsInAnyCaseAndTheLongestWins) {
    struct Case {
        std::string text;
        const char* want;  // the row's name, or null for none
    };
    const std::vector<Case> cases = {
        {"utevo lux", "Light"},
        {"  UTEVO Lux \t", "Light"},
        {"utevo luxx", nullptr},
        {"utevo gran lux", "Great Light"},
        {"exura vita \"Ann\"", "Strong Heal"},
        {"exura vitae", "Heal Again"},  // the shorter words at a boundary; the later of two equal rows
        {"exura", "Heal Again"},
        {"exuravita", nullptr},
        {"utevo", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const Spell* got = spell_for_speech(kTable, c.text);
        // Null rows are checked apart, since got->name may be read only after ASSERT_NE has shown
        // there is a row.
        if (c.want == nullptr) {
            EXPECT_EQ(got, nullptr) << c.text;
        } else {
            ASSERT_NE(got, nullptr) << c.text;
            EXPECT_EQ(got->name, c.want) << c.text;
        }
    }
}

}  // namespace
}  // namespace vandel::spell_model
