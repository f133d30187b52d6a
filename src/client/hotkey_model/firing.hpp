#pragma once
// What a bound key press means before it reaches the application: the hotkey line it fires, the text a
// spell cell says, how fast a held spell key may repeat, the spell a spoken phrase casts, the monster the
// battle keys step to and the subtype a fluid hotkey uses.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/hotkey_model/hotkey.hpp"

namespace kemu::game {
struct GameState;
}

namespace vandel::hotkey_model {

// The first line whose combination equals the press in all four fields.
const Hotkey* exact_line(const HotkeyConfig& config, const KeyCombo& press);
// With Ctrl held and no exact line: the first line for the same key, Shift and Alt without Ctrl.
const Hotkey* ctrl_less_line(const HotkeyConfig& config, const KeyCombo& press);

// A spell cell's speech: the words, then ` "param"` when there is a parameter.
std::string spell_speech(std::string_view words, std::string_view param);

// The repeat interval of a held key that says `text`: 1 s for a spell of group 1, 500 ms for any other
// spell, none for a text that casts no spell.
std::optional<std::chrono::milliseconds> spell_lock_for(std::string_view text);

// A spoken phrase as (row of the built-in spell table, parameter): the parameter is what follows the
// words, trimmed, keeping its case and quotes; none when empty.
struct SpellPhrase {
    std::size_t row = 0;
    std::optional<std::string> param;
    bool operator==(const SpellPhrase&) const = default;
};
std::optional<SpellPhrase> spell_of_phrase(std::string_view text);

// The subtype of a carried item of this id (the design's drag_drop::carried_item_subtype): the wanted
// subtype in the inventory, then in the open containers, then the first of the id in either; none when
// nothing of the id is carried.
std::optional<std::uint8_t> carried_item_subtype(const kemu::game::GameState& game, std::uint16_t id,
                                                 std::uint8_t wanted);

}  // namespace vandel::hotkey_model
