#pragma once
// The charm journal's text: the per-character record "cyclopedia_charms_pending" holds the charm mutation that
// was sent and whose result has not been applied, with the world and character it belongs to, so that an
// interrupted change is sent again unchanged instead of a second, different one. UI thread.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "game/cyclopedia/charms/charms.hpp"

namespace vandel::settings {

inline constexpr std::string_view charm_pending_record = "cyclopedia_charms_pending";
// A longer record is refused unread.
inline constexpr std::size_t max_charm_pending_bytes = 4096;

// {"character":...,"mutation":null or the mutation,"version":1,"world":...}, compact, members in byte order.
std::string encode_charm_pending(std::string_view world, std::string_view character,
                                 const std::optional<kemu::game::cyclopedia::charms::CharmMutation>& mutation);

// The mutation the record holds (none for null), or why it was refused: "Oversized pending operation", the JSON
// reader's error, "Invalid pending operation" (not an object), "Pending operation identity mismatch" (not exactly
// the four members, a version other than the integer 1, another world or character), or the mutation reader's.
std::expected<std::optional<kemu::game::cyclopedia::charms::CharmMutation>, std::string> decode_charm_pending(
    std::string_view text, std::string_view world, std::string_view character);

}  // namespace vandel::settings
