#pragma once
// The house data the cyclopedia's answers and requests carry: the parsed house message, the house cache the
// list cache holds, and the house action and mutation the client sends. The cyclopedia data layer only routes
// them; parsing, caching and writing them is the houses' own work. Until it is in place every house answer is
// refused (`parse_house` gives nothing, so the answer is dropped as any bad answer is), the cache holds nothing,
// and no house action or mutation is valid (so a house quote or mutation request is refused).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/clock.hpp"
#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia::houses {

// A signed 64-bit number that is valid only when not negative; it travels as a string of decimal digits.
using HouseNumber = std::int64_t;

// What the player asks to do with a house.
struct HouseAction {
    bool operator==(const HouseAction&) const = default;
    bool valid() const { return false; }
    // The object a request carries under "action", tagged by "op".
    json::Value to_json() const { return json::Value::object({}); }
};

// A confirmed house operation as it is sent and journaled.
struct HouseMutation {
    std::string request_id;
    std::uint32_t house_id = 0;
    HouseNumber expected_generation = 0;
    HouseNumber expected_revision = 0;
    std::string quote_id;
    HouseAction action;
    bool operator==(const HouseMutation&) const = default;
    bool valid() const { return false; }
};

// One parsed house answer. `bytes`: the answer's byte count for catalogue, listing and preview pieces, 0 for
// the other kinds.
struct HouseMsg {
    std::size_t bytes = 0;
    bool operator==(const HouseMsg&) const = default;
};

// The house answer in a generic value (a name written twice keeps its last value) and the answer's byte length;
// nothing when the answer is refused.
std::optional<HouseMsg> parse_house(const json::Value& value, std::size_t bytes);

// The house catalogue, listings, previews, state and quote, held inside the list cache.
struct HousesCache {
    void apply(const HouseMsg&, std::size_t, base::SteadyTime) {}
    // Leaving the game world: the assemblies, deadlines, previews, errors, state and quote go.
    void clear_session() {}
};

}  // namespace kemu::game::cyclopedia::houses
