#include "game/cyclopedia/detail.hpp"

#include <array>
#include <string_view>

#include "base/try.hpp"
#include "game/cyclopedia/readers.hpp"

namespace kemu::game::cyclopedia {

using namespace readers;

namespace {

// The record's fields with their array form: an array shorter than `min_array` fails.
template <std::size_t N>
std::expected<json::Fields, json::Error> record(const json::Value& v, const std::array<std::string_view, N>& names,
                                                std::size_t min_array) {
    auto f = KEMU_TRY(json::Fields::of(v, names, json::Duplicates::Refuse));
    if (f.from_array() && f.array_size() < min_array) return std::unexpected(json::Error("array too short"));
    return f;
}

// The element map: integers in the i32 range under any names; a name given twice keeps the later value.
std::expected<std::map<std::string, std::int32_t>, json::Error> element_map(const json::Value& v) {
    const auto* object = v.as_object();
    if (!object) return std::unexpected(json::Error("expected an object"));
    std::map<std::string, std::int32_t> out;
    for (const auto& m : object->members) out[m.name] = KEMU_TRY(json::integer<std::int32_t>(m.value));
    return out;
}

}  // namespace

std::expected<ItemAttrs, json::Error> ItemAttrs::deserialize(const json::Value& v) {
    static constexpr std::array<std::string_view, 10> names{"weight", "level",  "vocations", "slot",     "attack",
                                                            "defense", "armor", "charges",   "duration", "hands"};
    const auto f = KEMU_TRY(record(v, names, 0));
    ItemAttrs a;
    a.weight = KEMU_TRY(f.optional(0, u32));
    a.level = KEMU_TRY(f.optional(1, u32));
    a.vocations = KEMU_TRY(f.optional(2, u32));
    a.slot = KEMU_TRY(f.optional(3, text));
    a.attack = KEMU_TRY(f.optional(4, i32));
    a.defense = KEMU_TRY(f.optional(5, i32));
    a.armor = KEMU_TRY(f.optional(6, i32));
    a.charges = KEMU_TRY(f.optional(7, u32));
    a.duration = KEMU_TRY(f.optional(8, u32));
    a.hands = KEMU_TRY(f.optional(9, u8));
    return a;
}

std::expected<MarketAvg, json::Error> MarketAvg::deserialize(const json::Value& v) {
    static constexpr std::array<std::string_view, 2> names{"buy", "sell"};
    const auto f = KEMU_TRY(record(v, names, 2));
    MarketAvg m;
    m.buy = KEMU_TRY(f.optional(0, u64));
    m.sell = KEMU_TRY(f.optional(1, u64));
    return m;
}

std::expected<Offer, json::Error> Offer::deserialize(const json::Value& v) {
    static constexpr std::array<std::string_view, 4> names{"npc", "town", "price", "quest"};
    const auto f = KEMU_TRY(record(v, names, 4));
    Offer o;
    o.npc = KEMU_TRY(f.required(0, text));
    o.town = KEMU_TRY(f.required(1, text));
    o.price = KEMU_TRY(f.required(2, u32));
    o.quest = KEMU_TRY(f.required(3, flag));
    return o;
}

std::expected<ItemDetail, json::Error> ItemDetail::deserialize(const json::Value& v) {
    static constexpr std::array<std::string_view, 6> names{"id", "attrs", "sell_to", "buy_from", "market", "skip"};
    const auto f = KEMU_TRY(record(v, names, 6));
    ItemDetail d;
    d.id = KEMU_TRY(f.required(0, u16));
    d.attrs = KEMU_TRY(f.required(1, ItemAttrs::deserialize));
    d.sell_to = KEMU_TRY(f.required(2, list_of(Offer::deserialize)));
    d.buy_from = KEMU_TRY(f.required(3, list_of(Offer::deserialize)));
    d.market = KEMU_TRY(f.required(4, MarketAvg::deserialize));
    d.skip = KEMU_TRY(f.required(5, flag));
    return d;
}

std::expected<RuneInfo, json::Error> RuneInfo::deserialize(const json::Value& v) {
    static constexpr std::array<std::string_view, 3> names{"item", "charges", "maglv"};
    const auto f = KEMU_TRY(record(v, names, 3));
    RuneInfo r;
    r.item = KEMU_TRY(f.required(0, u16));
    r.charges = KEMU_TRY(f.required(1, u8));
    r.maglv = KEMU_TRY(f.required(2, u32));
    return r;
}

std::expected<Teacher, json::Error> Teacher::deserialize(const json::Value& v) {
    static constexpr std::array<std::string_view, 4> names{"npc", "town", "price", "vocations"};
    const auto f = KEMU_TRY(record(v, names, 4));
    Teacher t;
    t.npc = KEMU_TRY(f.required(0, text));
    t.town = KEMU_TRY(f.required(1, text));
    t.price = KEMU_TRY(f.required(2, u32));
    t.vocations = KEMU_TRY(f.required(3, list_of(text)));
    return t;
}

std::expected<SpellDetail, json::Error> SpellDetail::deserialize(const json::Value& v) {
    static constexpr std::array<std::string_view, 5> names{"id", "cooldown_ms", "range", "rune", "teachers"};
    const auto f = KEMU_TRY(record(v, names, 5));
    SpellDetail s;
    s.id = KEMU_TRY(f.required(0, u16));
    s.cooldown_ms = KEMU_TRY(f.optional(1, u32));
    s.range = KEMU_TRY(f.optional(2, i32));
    s.rune = KEMU_TRY(f.optional(3, RuneInfo::deserialize));
    s.teachers = KEMU_TRY(f.required(4, list_of(Teacher::deserialize)));
    return s;
}

std::expected<CreatureStats, json::Error> CreatureStats::deserialize(const json::Value& v) {
    static constexpr std::array<std::string_view, 4> names{"hp", "exp", "speed", "armor"};
    const auto f = KEMU_TRY(record(v, names, 4));
    CreatureStats s;
    s.hp = KEMU_TRY(f.required(0, u32));
    s.exp = KEMU_TRY(f.required(1, u32));
    s.speed = KEMU_TRY(f.required(2, u32));
    s.armor = KEMU_TRY(f.required(3, u32));
    return s;
}

std::expected<CreatureLocation, json::Error> CreatureLocation::deserialize(const json::Value& v) {
    static constexpr std::array<std::string_view, 3> names{"town", "floors", "spawns"};
    const auto f = KEMU_TRY(record(v, names, 3));
    CreatureLocation l;
    l.town = KEMU_TRY(f.required(0, text));
    l.floors = KEMU_TRY(f.required(1, list_of(i32)));
    l.spawns = KEMU_TRY(f.required(2, u32));
    return l;
}

std::expected<LootEntry, json::Error> LootEntry::deserialize(const json::Value& v) {
    static constexpr std::array<std::string_view, 3> names{"item", "max", "rarity"};
    const auto f = KEMU_TRY(record(v, names, 3));
    LootEntry e;
    e.item = KEMU_TRY(f.required(0, u16));
    e.max = KEMU_TRY(f.required(1, u16));
    e.rarity = KEMU_TRY(f.required(2, text));
    return e;
}

std::expected<CreatureDetail, json::Error> CreatureDetail::deserialize(const json::Value& v) {
    static constexpr std::array<std::string_view, 7> names{"id",       "stage",     "kills", "stats",
                                                           "elements", "locations", "loot"};
    const auto f = KEMU_TRY(record(v, names, 6));
    CreatureDetail c;
    c.id = KEMU_TRY(f.required(0, u16));
    c.stage = KEMU_TRY(f.required(1, u8));
    c.kills = KEMU_TRY(f.required(2, u32));
    c.stats = KEMU_TRY(f.optional(3, CreatureStats::deserialize));
    c.elements = KEMU_TRY(f.optional(4, element_map));
    c.locations = KEMU_TRY(f.optional(5, list_of(CreatureLocation::deserialize)));
    c.loot = KEMU_TRY(f.optional(6, list_of(LootEntry::deserialize))).value_or(std::vector<LootEntry>{});
    return c;
}

}  // namespace kemu::game::cyclopedia
