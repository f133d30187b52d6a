#pragma once
// The built-in spell table: every spell the client knows by name and spoken words, sorted by name. Action
// bars, hotkeys and the spell list read it by row index.

#include <cstddef>
#include <span>

#include "client/spell_model/spell.hpp"

namespace vandel::spell_model {

inline constexpr std::size_t kSpellCount = 135;

std::span<const Spell> table();

}  // namespace vandel::spell_model
