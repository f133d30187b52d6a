#pragma once
// The three small text records that keep the player's cyclopedia choices between runs: the own loot value per
// item (client-wide), the items whose drops are tracked and the creatures on the bestiary tracker (both per
// character). None of the readers fails: a line that does not parse is skipped.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"

namespace vandel::settings {

// The most creatures the bestiary tracker holds; a record's later names are not read.
inline constexpr std::size_t kBestiaryTrackedMax = 10;

// "{id}={value}\n" per entry, ascending id; an empty map is the empty text.
std::string encode_cyclopedia_values(const std::map<std::uint16_t, std::uint64_t>& values);
// Lines "id=value" (each side trimmed, an optional '+', digits within range); a later line for an id wins.
// `lines`, when given, counts the lines taken and those skipped, for this decoder and the two below.
std::map<std::uint16_t, std::uint64_t> decode_cyclopedia_values(std::string_view text,
                                                                kemu::base::Decoded* lines = nullptr);

// "{id}\n" per tracked item, ascending.
std::string encode_cyclopedia_tracked(const std::set<std::uint16_t>& ids);
std::set<std::uint16_t> decode_cyclopedia_tracked(std::string_view text, kemu::base::Decoded* lines = nullptr);

// A creature's name as the tracked list keeps and compares it, on both sides of every comparison: without
// line breaks and other control characters, trimmed, lower-cased with the full Unicode rules.
std::string bestiary_tracked_name(std::string_view name);
// The names made tracked names (so a name holding a line break is still one line), joined by line feeds, none
// after the last.
std::string encode_bestiary_tracked(const std::vector<std::string>& names);
// Names in line order as tracked names, empty lines and repeats skipped, at most `kBestiaryTrackedMax`. A
// line holding a control character counts as skipped (it is still read without it).
std::vector<std::string> decode_bestiary_tracked(std::string_view text, kemu::base::Decoded* lines = nullptr);

}  // namespace vandel::settings
