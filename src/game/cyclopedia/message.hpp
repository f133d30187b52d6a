#pragma once
// A cyclopedia answer as the game state carries it to the UI thread: `parse` turns the JSON text of an extended
// message with sub-opcode 54 into one `CyclopediaMsg` of seventeen kinds, or into nothing when the text is
// refused (too long, not JSON, no string "t", or any reader failure); a refused answer leaves no trace. The
// messages ride the next snapshot and are applied there in arrival order, first to the list cache. Network
// thread (parsing); the messages own everything they hold.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/cyclopedia/charms/charms.hpp"
#include "game/cyclopedia/detail.hpp"
#include "game/cyclopedia/houses/houses.hpp"
#include "game/cyclopedia/wire.hpp"

namespace kemu::game::cyclopedia {

// A "part" carries piece `part` (from 0) of `of` pieces of list version `v`; a "same" says that version `v`,
// which the client sent, is still current.
template <class Row>
struct ListPiece {
    std::string v;
    std::uint32_t part = 0;
    std::uint32_t of = 0;
    std::vector<Row> rows;
    bool operator==(const ListPiece&) const = default;
};
struct ListSame {
    std::string v;
    bool operator==(const ListSame&) const = default;
};

// One list answer: a part when `part`, `of` and `rows` are all there (whatever `same` says), else a same
// confirmation when `same` is true (its rows dropped), else nothing. The ranges are the cache's to test.
template <class Row>
std::optional<std::variant<ListPiece<Row>, ListSame>> list(ListWire<Row> wire) {
    if (wire.part && wire.of && wire.rows) return ListPiece<Row>{std::move(wire.v), *wire.part, *wire.of, std::move(*wire.rows)};
    if (wire.same) return ListSame{std::move(wire.v)};
    return std::nullopt;
}

// Kind 0: any "t" beginning with "house_", held behind a pointer and passed on unread.
struct HouseMessage {
    std::shared_ptr<const houses::HouseMsg> message;
    bool operator==(const HouseMessage& o) const { return message == o.message || (message && o.message && *message == *o.message); }
};
struct CharmsPart : ListPiece<charms::CharmRow> {};
struct CharmsSame : ListSame {};
// The items kinds carry the answer's vocation, absent when its `voc` was 0.
struct ItemsPart : ListPiece<ItemRow> {
    std::optional<std::uint8_t> vocation;
    bool operator==(const ItemsPart&) const = default;
};
struct ItemsSame : ListSame {
    std::optional<std::uint8_t> vocation;
    bool operator==(const ItemsSame&) const = default;
};
struct SpellsPart : ListPiece<SpellRow> {};
struct SpellsSame : ListSame {};
// A bestiary part keeps the answer's thresholds (a same confirmation does not).
struct BestiaryPart : ListPiece<BestiaryRow> {
    Thresholds thresholds;
    bool operator==(const BestiaryPart&) const = default;
};
struct BestiarySame : ListSame {};

struct CyclopediaMsg {
    // In the kinds' fixed order, 0 to 16.
    std::variant<HouseMessage, CharmsPart, CharmsSame, charms::CharmState, charms::CharmQuote, charms::CharmResult,
                 ItemsPart, ItemsSame, ItemDetail, SpellsPart, SpellsSame, SpellDetail, BestiaryPart, BestiarySame,
                 Progress, Kill, CreatureDetail>
        value;

    std::size_t kind() const { return value.index(); }
    bool operator==(const CyclopediaMsg&) const = default;
};

// The longest answer text read; a longer one is refused.
inline constexpr std::size_t max_text_bytes = 60000;

// The answer carried by the text of an extended message with sub-opcode 54, or nothing for a text it refuses.
// Network thread.
std::optional<CyclopediaMsg> parse(std::string_view text);

}  // namespace kemu::game::cyclopedia
