#pragma once
// One record of the compiled-in spell list. Only the fields that other features read so far are here;
// the list itself, with the rest of each record, belongs to the action-bar and hotkey feature.

#include <cstdint>
#include <string_view>

namespace vandel::spell_model {

struct Spell {
    std::string_view name;
    std::string_view words;  // what the caster says
    std::uint8_t kind = 0;   // 1 attack, 2 healing, 3 support
    bool conjures = false;   // makes a rune or ammunition
};

}  // namespace vandel::spell_model
