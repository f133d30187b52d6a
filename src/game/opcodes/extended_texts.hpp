#pragma once
// The texts of the extension message 0x32: a sub-opcode picks the reader of its text. Frags, emblems,
// party positions, loot-pouch protection, the torch colour, owned store items and cyclopedia answers
// become game-state fields; a text that no reader takes is kept with its sub-opcode. Texts never
// make the message fail. Network thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/game_state.hpp"

namespace kemu::game::opcodes::player {

// Number fields inside the texts are trimmed of Unicode white space, then an optional '+' and ASCII
// digits whose value fits the field. Pieces split at a separator keep empty pieces.

// Sub-opcode 50: four comma-separated counts; pieces after the fourth are ignored.
std::optional<std::array<std::uint32_t, 4>> parse_frags(std::string_view text);
// Sub-opcode 51: creature id and emblem.
std::optional<std::pair<std::uint32_t, std::uint8_t>> parse_emblem(std::string_view text);
// Sub-opcode 52: entries separated by '|', each five numbers; malformed entries are skipped.
std::vector<PartyNavEntry> parse_party_nav(std::string_view text);
// Sub-opcode 53, "pouch:<deaths>,<flag>": the flag is set only by exactly "1".
std::optional<PouchProtection> parse_pouch_protection(std::string_view text);
// Sub-opcode 53, "torch:<colour>" or "torch:random,<colour>": the colour text without spaces.
std::optional<std::string> parse_torch_color(std::string_view text);
// Sub-opcode 53, "pouchp:<slot index>,<deaths>,<flag>".
std::optional<std::tuple<std::uint64_t, std::uint32_t, bool>> parse_pouch_protection_each(std::string_view text);

// Routes the text of one extension message to its reader and the result into the state.
void apply_extended_text(std::uint8_t sub_opcode, std::string text, GameState& state);

}  // namespace kemu::game::opcodes::player
