#pragma once
// Every question the client asks the server about the cyclopedia: the item, spell and bestiary lists, single
// details, the loot-skip flag, the charms and houses and their changes. The UI thread builds one and moves it to
// the network thread inside a command; `packet` frames its canonical JSON (keys in byte order, compact) as the
// extended message 0x32 with sub-opcode 54. The charm and house controllers call `to_json` on the UI thread too,
// to test a request before anything is journaled or sent: the empty text means the request is refused.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "game/cyclopedia/charms/charms.hpp"
#include "game/cyclopedia/houses/houses.hpp"
#include "protocol/message.hpp"

namespace vandel::net {

struct CyclopediaRequest {
    using HouseNumber = kemu::game::cyclopedia::houses::HouseNumber;

    // `v` of the list kinds is the cached version, empty when none; of the house kinds absent when none.
    struct Houses {
        std::optional<std::string> v;
        bool operator==(const Houses&) const = default;
    };
    struct HousePreview {
        std::uint32_t house_id = 0;
        std::optional<std::string> v;
        bool operator==(const HousePreview&) const = default;
    };
    struct HouseState {
        std::uint32_t house_id = 0;
        bool operator==(const HouseState&) const = default;
    };
    struct HouseQuote {
        std::uint32_t house_id = 0;
        HouseNumber expected_generation = 0;
        HouseNumber expected_revision = 0;
        kemu::game::cyclopedia::houses::HouseAction action;
        bool operator==(const HouseQuote&) const = default;
    };
    struct HouseMutate {
        kemu::game::cyclopedia::houses::HouseMutation mutation;
        bool operator==(const HouseMutate&) const = default;
    };
    struct Items {
        std::string v;
        bool operator==(const Items&) const = default;
    };
    struct Item {
        std::uint16_t id = 0;
        bool operator==(const Item&) const = default;
    };
    // `on`: the loot-skip state wanted.
    struct Skip {
        std::uint16_t id = 0;
        bool on = false;
        bool operator==(const Skip&) const = default;
    };
    struct Spells {
        std::string v;
        bool operator==(const Spells&) const = default;
    };
    struct Spell {
        std::uint16_t id = 0;
        bool operator==(const Spell&) const = default;
    };
    struct Bestiary {
        std::string v;
        bool operator==(const Bestiary&) const = default;
    };
    struct Creature {
        std::uint16_t id = 0;
        bool operator==(const Creature&) const = default;
    };
    struct Charms {
        std::string v;
        bool operator==(const Charms&) const = default;
    };
    struct CharmQuote {
        kemu::game::cyclopedia::charms::CharmAction action;
        std::uint64_t expected_revision = 0;
        bool operator==(const CharmQuote&) const = default;
    };
    struct CharmMutate {
        kemu::game::cyclopedia::charms::CharmMutation mutation;
        bool operator==(const CharmMutate&) const = default;
    };

    // The fifteen kinds in their fixed order; "t" of each is `kind_text`.
    std::variant<Houses, HousePreview, HouseState, HouseQuote, HouseMutate, Items, Item, Skip, Spells, Spell, Bestiary,
                 Creature, Charms, CharmQuote, CharmMutate>
        value;

    bool operator==(const CyclopediaRequest&) const = default;

    // "houses", "house_preview", ..., "charm_mutate".
    std::string_view kind_text() const;

    // The request as canonical JSON: ids and house ids as integers, revisions, generations and house amounts as
    // strings of decimal digits, `v` of the list kinds as a string and of the house kinds as a string or null.
    // The empty text when refused: house terms or a house mutation that are not valid, a house kind longer than
    // 1024 bytes. The charm kinds are never refused: their length limit is the controller's.
    std::string to_json() const;

    // The client message: 0x32, 54, the text's byte length as u16 little-endian, the text. A text past 65535
    // bytes is too large, never sent with a cut length.
    kemu::protocol::Result<kemu::protocol::Bytes> packet() const;
};

// The longest text a house request may have; a longer one is refused.
inline constexpr std::size_t max_house_request_bytes = 1024;

}  // namespace vandel::net
