#pragma once
// The house journal: the per-character record "cyclopedia_houses_pending" that keeps a confirmed house change
// (its mutation and the quote it confirms) from before it is sent until its result arrives, so that a restart
// can send exactly the same request again. One compact JSON object, members in byte order at every level:
// "character", "pending" (null, or {"mutation", "quote"}), "version" (1) and "world". Pure codecs; the
// houses controller's journal loads, checks and saves the record through the session's record store. UI thread.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/cyclopedia/houses/records.hpp"

namespace vandel::settings {

inline constexpr std::string_view house_journal_record = "cyclopedia_houses_pending";
// A longer record text is refused when read.
inline constexpr std::size_t max_house_journal_bytes = 8192;

using HousePending = std::pair<kemu::game::cyclopedia::houses::HouseMutation, kemu::game::cyclopedia::houses::HouseQuote>;

// The record of (world, character) with the pending pair or none. Does not fail for a valid mutation and a
// quote its reader gave; for anything else it gives the writer's refusal.
std::expected<std::string, std::string> encode_house_pending(std::string_view world, std::string_view character,
                                                             const std::optional<HousePending>& pending);

// The pending pair of the record (none when nothing is pending), or why the record is refused: "Oversized house
// journal", the JSON reader's text, "House journal identity mismatch" (shape, version, world or character),
// "Invalid house journal", a record reader's text, or "House journal terms mismatch".
std::expected<std::optional<HousePending>, std::string> decode_house_pending(std::string_view text, std::string_view world,
                                                                             std::string_view character);

}  // namespace vandel::settings
