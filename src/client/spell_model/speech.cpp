#include "client/spell_model/speech.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace vandel::spell_model {

const Spell* spell_for_speech(std::span<const Spell> table, std::string_view text) {
    // Compared in place, ASCII case ignored: a held spell key asks this on every repeat.
    const std::string_view spoken = kemu::base::trim(text);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const Spell* best = nullptr;
    for (const Spell& spell : table) {
        const std::string_view words = spell.words;
        if (spoken.size() < words.size() ||
            !std::equal(words.begin(), words.end(), spoken.begin(), [&](char w, char s) { return w == lower(s); })) {
            continue;
        }
        // A parameter may follow the words after a space; letters running on make another word.
        const bool matches = spoken.size() == words.size() || spoken[words.size()] == ' ';
        if (matches && (best == nullptr || words.size() >= best->words.size())) best = &spell;
    }
    return best;
}

}  // namespace vandel::spell_model
