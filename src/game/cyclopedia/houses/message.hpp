#pragma once
// One validated house answer and its parser. `parse_house` takes the generic value of an answer whose "t" begins
// with "house_" and checks it completely (the record readers, the limits of each chunk kind, the consistency of
// quotes, errors, states and results); whatever fails yields nothing, without a trace. What needs several
// chunks is the house cache's to judge. Network thread; the message then travels by value.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "game/cyclopedia/houses/records.hpp"
#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia::houses {

// "house_catalog" with "same": the catalogue version `v` is current.
struct CatalogSame {
    std::string v;
    bool operator==(const CatalogSame&) const = default;
};
// "house_preview" with "same": the preview version `v` of the house is current.
struct PreviewSame {
    std::uint32_t house_id = 0;
    std::string v;
    bool operator==(const PreviewSame&) const = default;
};

// Limits one answer is held to.
inline constexpr std::uint32_t max_house_rows = 4096;
inline constexpr std::uint32_t max_house_parts = 64;
inline constexpr std::uint32_t max_preview_tiles = 2048;

struct HouseMsg {
    // The nine kinds: catalogue chunk, catalogue same, listing chunk, preview chunk, preview same, state, error,
    // quote, result.
    std::variant<HouseChunk, CatalogSame, HouseListingChunk, HousePreviewChunk, PreviewSame, HouseState,
                 HouseServerError, HouseQuote, HouseResult>
        value;
    bool operator==(const HouseMsg&) const = default;

    // The length of the answer text of a catalogue, listing or preview chunk; 0 for the other kinds.
    std::uint64_t bytes() const;
};

// The answer's generic value (a name written twice keeps its last value) and its text's length in bytes;
// nothing when the answer is refused.
std::optional<HouseMsg> parse_house(const json::Value& value, std::size_t bytes);

}  // namespace kemu::game::cyclopedia::houses
