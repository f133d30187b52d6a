/*
 * Turns the server's answers about an item, a spell or a creature into plain records, built from
 * the inside out: a top-level reader passes the readers of its inner records on as field readers,
 * alone or wrapped in list_of. Most records go through record_of, which pairs the field list with
 * the shortest array allowed. The order of the fields is therefore also their order in the array
 * form. The creature answer is assembled by hand from numbered fields, because its last list may
 * be left out although the record holds it as a plain vector.
 */
#include "game/cyclopedia/detail.hpp"

#include <array>
#include <string_view>

#include "base/try.hpp"
#include "game/cyclopedia/readers.hpp"

namespace kemu::game::cyclopedia {

using namespace readers;

namespace {

// A record of type T whose members `members` name, field by field, in object or array form; an array shorter
// than `min_array` fails.
template <class T, class... Members>
std::expected<T, json::Error> record_of(const json::Value& v, std::size_t min_array, const Members&... members) {
    // Only the shortest length is set; the rest of Shape keeps its defaults, unlike the charm
    // records, which set each rule explicitly.
    return record<T>(v, Shape{.shortest = min_array}, members...);
}

// The element map: integers in the i32 range under any names; a name given twice keeps the later value.
std::expected<std::map<std::string, std::int32_t>, json::Error> element_map(const json::Value& v) {
    // Names are not checked against a list, so an element the client doesn't know is kept. One
    // value that is not an i32 integer fails the whole map; an empty object gives an empty map,
    // which the caller keeps apart from an absent one.
    const auto* object = v.as_object();
    if (!object) return std::unexpected(json::Error("expected an object"));
    std::map<std::string, std::int32_t> out;
    for (const auto& m : object->members) out[m.name] = KEMU_TRY(json::integer<std::int32_t>(m.value));
    return out;
}

}  // namespace

// The shortest length is 0 because each field is optional: both {} and [] give a record with
// nothing set. [50, 8] sets `weight` to 50 and `level` to 8 and leaves the other eight absent.
std::expected<ItemAttrs, json::Error> ItemAttrs::deserialize(const json::Value& v) {
    return record_of<ItemAttrs>(v, 0,
        optional("weight", &ItemAttrs::weight, u32),
        optional("level", &ItemAttrs::level, u32),
        optional("vocations", &ItemAttrs::vocations, u32),
        optional("slot", &ItemAttrs::slot, text),
        optional("attack", &ItemAttrs::attack, i32),
        optional("defense", &ItemAttrs::defense, i32),
        optional("armor", &ItemAttrs::armor, i32),
        optional("charges", &ItemAttrs::charges, u32),
        optional("duration", &ItemAttrs::duration, u32),
        optional("hands", &ItemAttrs::hands, u8));
}

// The two prices are optional, yet the array form needs both places; only the object form can
// leave one out.
std::expected<MarketAvg, json::Error> MarketAvg::deserialize(const json::Value& v) {
    return record_of<MarketAvg>(v, 2,
        optional("buy", &MarketAvg::buy, u64),
        optional("sell", &MarketAvg::sell, u64));
}

// The shortest length equals the number of fields, so an array must be complete. When a required
// field is added, raise this number with it and add the field at the end, or existing arrays shift
// their meaning.
std::expected<Offer, json::Error> Offer::deserialize(const json::Value& v) {
    return record_of<Offer>(v, 4,
        required("npc", &Offer::npc, text),
        required("town", &Offer::town, text),
        required("price", &Offer::price, u32),
        required("quest", &Offer::quest, flag));
}

// `attrs` and `market` must be present but may be empty objects, as their own fields are optional.
// A single bad offer in either list fails the whole item.
std::expected<ItemDetail, json::Error> ItemDetail::deserialize(const json::Value& v) {
    return record_of<ItemDetail>(v, 6,
        required("id", &ItemDetail::id, u16),
        required("attrs", &ItemDetail::attrs, ItemAttrs::deserialize),
        required("sell_to", &ItemDetail::sell_to, list_of(Offer::deserialize)),
        required("buy_from", &ItemDetail::buy_from, list_of(Offer::deserialize)),
        required("market", &ItemDetail::market, MarketAvg::deserialize),
        required("skip", &ItemDetail::skip, flag));
}

std::expected<RuneInfo, json::Error> RuneInfo::deserialize(const json::Value& v) {
    return record_of<RuneInfo>(v, 3,
        required("item", &RuneInfo::item, u16),
        required("charges", &RuneInfo::charges, u8),
        required("maglv", &RuneInfo::maglv, u32));
}

// `vocations` must be given even when it has no entries: an empty list is accepted, a missing
// member is not.
std::expected<Teacher, json::Error> Teacher::deserialize(const json::Value& v) {
    return record_of<Teacher>(v, 4,
        required("npc", &Teacher::npc, text),
        required("town", &Teacher::town, text),
        required("price", &Teacher::price, u32),
        required("vocations", &Teacher::vocations, list_of(text)));
}

// Three of the five fields are optional, but an array still has to reach `teachers`, the last and
// a required one, so the shortest length is 5 and not 2.
std::expected<SpellDetail, json::Error> SpellDetail::deserialize(const json::Value& v) {
    return record_of<SpellDetail>(v, 5,
        required("id", &SpellDetail::id, u16),
        optional("cooldown_ms", &SpellDetail::cooldown_ms, u32),
        optional("range", &SpellDetail::range, i32),
        optional("rune", &SpellDetail::rune, RuneInfo::deserialize),
        required("teachers", &SpellDetail::teachers, list_of(Teacher::deserialize)));
}

// The four numbers stand or fall together. A creature without known stats has the whole record
// absent, which CreatureDetail allows, rather than some fields missing.
std::expected<CreatureStats, json::Error> CreatureStats::deserialize(const json::Value& v) {
    return record_of<CreatureStats>(v, 4,
        required("hp", &CreatureStats::hp, u32),
        required("exp", &CreatureStats::exp, u32),
        required("speed", &CreatureStats::speed, u32),
        required("armor", &CreatureStats::armor, u32));
}

std::expected<CreatureLocation, json::Error> CreatureLocation::deserialize(const json::Value& v) {
    return record_of<CreatureLocation>(v, 3,
        required("town", &CreatureLocation::town, text),
        required("floors", &CreatureLocation::floors, list_of(i32)),
        required("spawns", &CreatureLocation::spawns, u32));
}

std::expected<LootEntry, json::Error> LootEntry::deserialize(const json::Value& v) {
    return record_of<LootEntry>(v, 3,
        required("item", &LootEntry::item, u16),
        required("max", &LootEntry::max, u16),
        required("rarity", &LootEntry::rarity, text));
}

std::expected<CreatureDetail, json::Error> CreatureDetail::deserialize(const json::Value& v) {
    // The numbers passed to `f` below are positions in this table, so 3 is "stats" and 6 is
    // "loot". Moving a name means renumbering the reads, and it changes the array form too.
    static constexpr std::array<std::string_view, 7> names{"id",       "stage",     "kills", "stats",
                                         "elements", "locations", "loot"};
    // Six of the seven names must be in an array, which lets it end before "loot". The optional
    // fields ahead of it still need their places.
    const auto f = KEMU_TRY(fields_of(v, Shape{.shortest = 6}, names));
    CreatureDetail c;
    c.id = KEMU_TRY(f.required(0, u16));
    c.stage = KEMU_TRY(f.required(1, u8));
    c.kills = KEMU_TRY(f.required(2, u32));
    c.stats = KEMU_TRY(f.optional(3, CreatureStats::deserialize));
    c.elements = KEMU_TRY(f.optional(4, element_map));
    // The optional is kept as it is, so a missing list stays distinct from an empty one; the next
    // line deliberately gives up that difference for `loot`.
    c.locations = KEMU_TRY(f.optional(5, list_of(CreatureLocation::deserialize)));
    c.loot = KEMU_TRY(f.optional(6, list_of(LootEntry::deserialize))).value_or(std::vector<LootEntry>{});
    return c;
}

}  // namespace kemu::game::cyclopedia
