#pragma once
// The rules behind the spells archive that need no application: which spells of the server's list are shown and
// in what order, the built-in spell a row's words name, and the quick second click. UI thread.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/clock.hpp"
#include "client/app/cyclopedia/cyclopedia.hpp"
#include "game/cyclopedia/wire.hpp"

namespace vandel::app::cyclopedia::spells {

// The spell list's rows and view.
inline constexpr float spell_row_height = 16, spell_view_height = 368;
// A second click on the same row sooner than this says the spell's words.
inline constexpr auto double_click_window = std::chrono::milliseconds(400);

// 1 attack ("Attack" exactly), 2 healing ("Healing" exactly), 3 support (any other text).
std::uint8_t spell_group(std::string_view group);

// The rows the filter and the search keep, ordered by lower-cased name (byte order; equal names in server
// order), as (id, name, group).
std::vector<std::tuple<std::uint16_t, std::string, std::uint8_t>> shown_spells(
    std::span<const kemu::game::cyclopedia::SpellRow> rows, SpellFilter filter, std::string_view search);

// The first row of the built-in spell table whose words equal `words` trimmed, ASCII letters in any case.
std::optional<std::size_t> local_spell_index(std::string_view words);

// Whether a click on `id` at `now` is the second of a double click after `last`.
bool is_double_click(const std::optional<std::pair<kemu::base::SteadyTime, std::uint16_t>>& last, std::uint16_t id,
                     kemu::base::SteadyTime now);

// White space trimmed from both ends.
std::string_view trim_blanks(std::string_view text);

}  // namespace vandel::app::cyclopedia::spells
