#include "client/spells/speech.hpp"

#include <string>

#include "base/text.hpp"

namespace vandel::spells {

const Spell* spell_for_speech(std::span<const Spell> table, std::string_view text) {
    std::string spoken(kemu::base::trim(text));
    for (char& c : spoken) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const Spell* best = nullptr;
    for (const Spell& spell : table) {
        const std::string_view words = spell.words;
        // A parameter may follow the words after a space; letters running on make another word.
        const bool matches = spoken.starts_with(words) && (spoken.size() == words.size() || spoken[words.size()] == ' ');
        if (matches && (best == nullptr || words.size() >= best->words.size())) best = &spell;
    }
    return best;
}

}  // namespace vandel::spells
