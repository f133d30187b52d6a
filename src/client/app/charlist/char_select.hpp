#pragma once
// Choosing a character from the login server's list: where an entry's game server is, which entry the
// client-wide record `last_used_character` names, and how the list scrolls. CharListFeature::play_selected, the
// one operation that takes the chosen character into the world, is defined in char_select.cpp.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/text.hpp"
#include "client/net/command.hpp"
#include "protocol/login.hpp"

namespace vandel::app::charlist {

// Rows the character list shows at once.
inline constexpr std::size_t visible_rows = 6;
// Two clicks on one row at most this far apart enter the world.
inline constexpr std::chrono::milliseconds double_click_max{399};

// The entry's game server ("a.b.c.d:port", the first wire byte first) and its extra text; none when that
// is not a usable address. The network thread uses it too when it enters a world on its own.
std::optional<std::pair<net::SocketAddress, std::optional<std::string>>> entry_destination(
    const kemu::protocol::login::Character& entry);

// The world and the name `last_used_character` holds (its lines 1 and 2); none when it has fewer lines.
std::optional<std::pair<std::string_view, std::string_view>> last_used_names(std::string_view record);
// How the record decodes: its two names as last_used_record writes them (no control character, each ended by
// a line feed), and any further line that holds something as skipped.
kemu::base::Decoded last_used_lines(std::string_view record);
// The entry the record names: the first whose world and name, as the record writes them, equal its two
// lines exactly.
std::optional<std::size_t> last_used_index(std::span<const kemu::protocol::login::Character> entries,
                                           std::string_view record);
// The record's text for an entry: its world and its name, each without control characters (a line break
// from the server would split the record) and followed by a line feed.
std::string last_used_record(const kemu::protocol::login::Character& entry);

// The first entry whose name equals `name` ignoring ASCII letter case only.
std::optional<std::size_t> find_name_ascii_ci(std::span<const kemu::protocol::login::Character> entries,
                                              std::string_view name);

// The first visible row after a wheel or drag of `delta` rows, clamped to the list.
std::size_t scrolled(std::size_t scroll, std::int32_t delta, std::size_t entries);
// The first visible row that shows a selection that moved, or only the clamp when it did not.
std::size_t scroll_to_show(std::size_t scroll, std::size_t selected, bool selection_moved, std::size_t entries);

// A remaining time as "{}d {}h", "{}h {}m", "{}m {}s" or "{}s".
std::string countdown(std::uint64_t seconds);

}  // namespace vandel::app::charlist
