#pragma once
// The charm records the cyclopedia's answers and requests carry: the catalogue rows, the character's charm
// state, the price quote and the mutation result the server sends, and the action and mutation the client
// sends. The cyclopedia data layer only holds and moves them; reading and writing them is the charms' own work.
// Until it is in place every charm answer is refused (its reader fails, so the answer is dropped as any bad
// answer is) and no charm action can be written (so a charm quote or mutation request is refused). The fields
// here are the ones the list cache compares.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia::charms {

// One charm of the catalogue (one row of the "charms" list).
struct CharmRow {
    bool operator==(const CharmRow&) const = default;
    static std::expected<CharmRow, json::Error> deserialize(const json::Value& v);
};

// The character's charm state; the cache keeps the one with the highest revision.
struct CharmState {
    std::uint64_t revision = 0;
    bool operator==(const CharmState&) const = default;
    static std::expected<CharmState, json::Error> deserialize(const json::Value& v);
};

// A price quote; the cache keeps it only when it was made for the held state or a later one.
struct CharmQuote {
    std::uint64_t expected_revision = 0;
    bool operator==(const CharmQuote&) const = default;
    static std::expected<CharmQuote, json::Error> deserialize(const json::Value& v);
};

// The answer to a mutation, with the state after it.
struct CharmResult {
    CharmState state;
    bool operator==(const CharmResult&) const = default;
    static std::expected<CharmResult, json::Error> deserialize(const json::Value& v);
};

// What the player asks to do with a charm.
struct CharmAction {
    bool operator==(const CharmAction&) const = default;
    // The object a request carries under "action", tagged by "op"; none while it cannot be written.
    std::optional<json::Value> to_json() const;
};

// A confirmed charm change as it is sent and journaled.
struct CharmMutation {
    std::string request_id;
    std::uint64_t expected_revision = 0;
    std::string quote_id;
    CharmAction action;
    bool operator==(const CharmMutation&) const = default;
};

}  // namespace kemu::game::cyclopedia::charms
