#pragma once
// The detail records of the cyclopedia: what the server answers about one item, spell or creature, and the
// records inside them. Each record has one reader, `deserialize`, which takes it from an object (members by name,
// unknown members skipped, a field given twice refused) or from an array (fields by position); a failure anywhere
// fails the record and so the whole answer. Records are plain values: the window copies the one it shows into its
// memo key and compares them field by field. Network thread (reading), UI thread (holding).

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia {

// An item's attributes, each absent unless the server gave it. Weight in hundredths of an ounce, duration in
// seconds; `vocations` has bit n for entry n of the client's table of eight vocations.
struct ItemAttrs {
    std::optional<std::uint32_t> weight;
    std::optional<std::uint32_t> level;
    std::optional<std::uint32_t> vocations;
    std::optional<std::string> slot;
    std::optional<std::int32_t> attack;
    std::optional<std::int32_t> defense;
    std::optional<std::int32_t> armor;
    std::optional<std::uint32_t> charges;
    std::optional<std::uint32_t> duration;
    std::optional<std::uint8_t> hands;
    bool operator==(const ItemAttrs&) const = default;
    // Any array of 0 to 10 elements: the fields after its end are absent.
    static std::expected<ItemAttrs, json::Error> deserialize(const json::Value& v);
};

// The market's average buying and selling prices in gold.
struct MarketAvg {
    std::optional<std::uint64_t> buy;
    std::optional<std::uint64_t> sell;
    bool operator==(const MarketAvg&) const = default;
    static std::expected<MarketAvg, json::Error> deserialize(const json::Value& v);
};

// One NPC's trade offer; `quest` when the offer needs a quest.
struct Offer {
    std::string npc;
    std::string town;
    std::uint32_t price = 0;
    bool quest = false;
    bool operator==(const Offer&) const = default;
    static std::expected<Offer, json::Error> deserialize(const json::Value& v);
};

// The "item" answer. `sell_to`: the NPCs that buy it from the player; `buy_from`: those that sell it; `skip`:
// quick looting passes it by (changed only by a new answer, never locally).
struct ItemDetail {
    std::uint16_t id = 0;
    ItemAttrs attrs;
    std::vector<Offer> sell_to;
    std::vector<Offer> buy_from;
    MarketAvg market;
    bool skip = false;
    bool operator==(const ItemDetail&) const = default;
    static std::expected<ItemDetail, json::Error> deserialize(const json::Value& v);
};

// The rune a spell makes.
struct RuneInfo {
    std::uint16_t item = 0;
    std::uint8_t charges = 0;
    std::uint32_t maglv = 0;
    bool operator==(const RuneInfo&) const = default;
    static std::expected<RuneInfo, json::Error> deserialize(const json::Value& v);
};

// An NPC who teaches a spell, the lesson's price in gold and the vocations taught (may be none).
struct Teacher {
    std::string npc;
    std::string town;
    std::uint32_t price = 0;
    std::vector<std::string> vocations;
    bool operator==(const Teacher&) const = default;
    static std::expected<Teacher, json::Error> deserialize(const json::Value& v);
};

// The "spell" answer.
struct SpellDetail {
    std::uint16_t id = 0;
    std::optional<std::uint32_t> cooldown_ms;
    std::optional<std::int32_t> range;
    std::optional<RuneInfo> rune;
    std::vector<Teacher> teachers;
    bool operator==(const SpellDetail&) const = default;
    static std::expected<SpellDetail, json::Error> deserialize(const json::Value& v);
};

struct CreatureStats {
    std::uint32_t hp = 0;
    std::uint32_t exp = 0;
    std::uint32_t speed = 0;
    std::uint32_t armor = 0;
    bool operator==(const CreatureStats&) const = default;
    static std::expected<CreatureStats, json::Error> deserialize(const json::Value& v);
};

// Where a creature lives: floors relative to the surface (0 the surface itself).
struct CreatureLocation {
    std::string town;
    std::vector<std::int32_t> floors;
    std::uint32_t spawns = 0;
    bool operator==(const CreatureLocation&) const = default;
    static std::expected<CreatureLocation, json::Error> deserialize(const json::Value& v);
};

// One drop: the item, the most dropped at once, and the rarity group's key ("common" ... "very_rare").
struct LootEntry {
    std::uint16_t item = 0;
    std::uint16_t max = 0;
    std::string rarity;
    bool operator==(const LootEntry&) const = default;
    static std::expected<LootEntry, json::Error> deserialize(const json::Value& v);
};

// The "creature" answer. An absent `locations` and an empty one differ (the page shows a stage notice for the
// first, "No locations recorded" for the second); likewise `elements`. A missing or null `loot` is empty.
struct CreatureDetail {
    std::uint16_t id = 0;
    std::uint8_t stage = 0;
    std::uint32_t kills = 0;
    std::optional<CreatureStats> stats;
    std::optional<std::map<std::string, std::int32_t>> elements;
    std::optional<std::vector<CreatureLocation>> locations;
    std::vector<LootEntry> loot;
    bool operator==(const CreatureDetail&) const = default;
    // The array form may end after `locations` (six elements); `loot` is then empty.
    static std::expected<CreatureDetail, json::Error> deserialize(const json::Value& v);
};

}  // namespace kemu::game::cyclopedia
