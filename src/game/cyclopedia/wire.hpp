#pragma once
// The answers of the cyclopedia as the server writes them: every answer that is not a house answer is one JSON
// object whose member "t" names its kind (`Wire`); the paged lists (`ListWire`, the bestiary's `BestiaryWire`)
// with their rows, which travel as fixed-length arrays; and the bestiary's kill thresholds with the three
// lookups the bestiary pages, the tracker and the kill news use. The readers refuse a member named twice and
// skip members they do not name. Network thread (reading), UI thread (the lookups).

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/cyclopedia/charms/charms.hpp"
#include "game/cyclopedia/detail.hpp"
#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia {

// A vocation mask has bit n-1 for each vocation number n (1 to 8) that may use the thing.

// One row of the items list: [id, name, category, level, vocations, hands]. `name` as the server writes it;
// `hands` 1 one-handed, 2 two-handed, anything else neither.
struct ItemRow {
    std::uint16_t id = 0;
    std::string name;
    std::uint8_t category = 0;
    std::uint32_t level = 0;
    std::uint32_t vocations = 0;
    std::uint8_t hands = 0;
    bool operator==(const ItemRow&) const = default;
    static std::expected<ItemRow, json::Error> deserialize(const json::Value& v);
};

// One row of the spells list: [id, name, words, level, magic level, mana, premium, group, vocations, kind];
// `kind` is "instant" or "rune".
struct SpellRow {
    std::uint16_t id = 0;
    std::string name;
    std::string words;
    std::uint32_t level = 0;
    std::uint32_t magic_level = 0;
    std::uint32_t mana = 0;
    bool premium = false;
    std::string group;
    std::uint8_t vocations = 0;
    std::string kind;
    bool operator==(const SpellRow&) const = default;
    static std::expected<SpellRow, json::Error> deserialize(const json::Value& v);
};

// One row of the bestiary list: [id, name, class, difficulty, occurrence, look type, [head, body, legs, feet]].
// `class_key` is the design's `class`: a key in lower case with underscores, matched byte for byte against the
// class table; `difficulty` keys the thresholds, and an occurrence of "very_rare" changes that key.
struct BestiaryRow {
    std::uint16_t id = 0;
    std::string name;
    std::string class_key;
    std::string difficulty;
    std::string occurrence;
    std::uint16_t look_type = 0;
    std::array<std::uint8_t, 4> colours{};
    bool operator==(const BestiaryRow&) const = default;
    static std::expected<BestiaryRow, json::Error> deserialize(const json::Value& v);
};

// One answer of a paged list. `part`, `of` and `rows` are absent when missing or null; `same` says that the
// version the client sent is still current; `voc` is a vocation number, 0 for none (kept for item lists only).
template <class Row>
struct ListWire {
    std::string v;
    bool same = false;
    std::optional<std::uint32_t> part;
    std::optional<std::uint32_t> of;
    std::optional<std::vector<Row>> rows;
    std::uint8_t voc = 0;
    bool operator==(const ListWire&) const = default;
};

// The bestiary's kill thresholds by difficulty key (ordered by the keys' bytes): values 1 to 3 are the kill
// counts of stages 1, 2 and 3; the fourth is read and held, and nothing acts on it.
struct Thresholds {
    std::map<std::string, std::array<std::uint32_t, 4>> table;
    bool operator==(const Thresholds&) const = default;

    // The row's four values: by "very_rare_" and its difficulty when its occurrence is exactly "very_rare"
    // (no fallback to the bare difficulty), else by its difficulty; none when the table has no such key.
    std::optional<std::array<std::uint32_t, 4>> for_row(const BestiaryRow& row) const;
    // How many of the first three values `kills` has reached, each counted by itself (0 without thresholds).
    std::uint8_t stage(const BestiaryRow& row, std::uint32_t kills) const;
    // The first of the three values still above `kills`, in order; none when all are reached or none exist.
    std::optional<std::uint32_t> next(const BestiaryRow& row, std::uint32_t kills) const;
};

// The bestiary answer: the thresholds and the list members lie flat beside each other.
struct BestiaryWire {
    Thresholds thresholds;
    ListWire<BestiaryRow> list;
    bool operator==(const BestiaryWire&) const = default;
};

// The character's bestiary progress: a kill count per creature id, and the charm points. Also the message kind
// the answer becomes.
struct Progress {
    std::vector<std::pair<std::uint16_t, std::uint32_t>> kills;
    std::uint32_t charm_points = 0;
    bool operator==(const Progress&) const = default;
};
using ProgressWire = Progress;

// One creature's kill count after a kill; also its message kind.
struct Kill {
    std::uint16_t id = 0;
    std::uint32_t kills = 0;
    bool operator==(const Kill&) const = default;
};
using KillWire = Kill;

// The answer variant, in the order of its tags: "charms", "charm_state", "charm_quote", "charm_result",
// "items", "item", "spells", "spell", "bestiary", "progress", "kill", "creature".
using Wire = std::variant<ListWire<charms::CharmRow>, charms::CharmState, charms::CharmQuote, charms::CharmResult,
                          ListWire<ItemRow>, ItemDetail, ListWire<SpellRow>, SpellDetail, BestiaryWire, ProgressWire,
                          KillWire, CreatureDetail>;

// Reads one answer object: "t" must be a string naming one of the twelve tags (a second "t" fails); the other
// members, wherever they stand, are the payload of that tag.
std::expected<Wire, json::Error> read_wire(const json::Value& answer);

}  // namespace kemu::game::cyclopedia
