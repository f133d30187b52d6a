#pragma once
// The small world's answers about one item or one spell of the cyclopedia: an item's attributes, the NPCs who
// buy and sell it and its market averages; the quick-loot skip flag, which the world keeps per item and sends
// back in a fresh item answer; a spell's cooldown, range, rune and teachers. Also the loot text of the rat,
// which names an item the player can track. Runs on the server's thread.

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "testserver/script.hpp"

namespace kemu::testserver {

// The answer to an "item", "skip" or "spell" request; none for other kinds or unknown ids. `skipped` holds
// the items quick looting passes by; a "skip" request changes it.
std::optional<nlohmann::json> cyclopedia_detail(std::string_view kind, const nlohmann::json& request,
                                             std::set<std::uint16_t>& skipped);

// What the rat leaves when the player attacks it (0xA1 with its id): a loot text with a short sword in it.
std::optional<Bytes> rat_loot(const Bytes& message, std::uint32_t rat_id);

}  // namespace kemu::testserver
