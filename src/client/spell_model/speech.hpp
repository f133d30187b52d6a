#pragma once
// Which spell a spoken text casts.

#include <span>
#include <string_view>

#include "client/spell_model/spell.hpp"

namespace vandel::spell_model {

// The row whose words begin the text (trimmed, ASCII lower-cased) and end it or are followed by a space;
// the longest words win, and among equally long ones the later row. Null when no row matches.
const Spell* spell_for_speech(std::span<const Spell> table, std::string_view text);

}  // namespace vandel::spell_model
