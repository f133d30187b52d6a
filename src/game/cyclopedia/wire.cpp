/*
 * Reads the JSON of a cyclopedia answer into one Wire variant, chosen by its "t" member. read_wire
 * takes "t" out, gathers the other members into a payload object and hands that to the reader of
 * the tag. List answers, the bestiary's included, go through list_from, whose rows are plain
 * arrays read by position, so the order of each row's member table is the wire format. The first
 * failure ends the reading and is returned as the error, so a half-filled answer is never passed
 * on. The Thresholds methods work later, on tables already read, to place a kill count.
 */
#include "game/cyclopedia/wire.hpp"

#include <algorithm>
#include <string_view>

#include "base/try.hpp"
#include "game/cyclopedia/readers.hpp"

namespace kemu::game::cyclopedia {

using namespace readers;

namespace {

// A row: an array of exactly N elements, read slot by slot.
template <std::size_t N>
std::expected<json::Fields, json::Error> row(const json::Value& v) {
    // The slots are addressed by position, so this array only has to supply the count N.
    static constexpr std::array<std::string_view, N> slots{};
    const auto* a = v.as_array();
    if (!a) return std::unexpected(json::Error("a row must be an array"));
    if (a->size() != N) return std::unexpected(json::Error("a row of the wrong length"));
    return json::Fields::of(v, slots, json::Duplicates::Refuse);
}

// A row of type T whose members `members` name slot by slot (the names only say what each slot holds).
template <class T, class... Members>
std::expected<T, json::Error> row_of(const json::Value& v, const Members&... members) {
    // The number of members listed fixes the row length: adding one to a table makes rows of the
    // former length fail here. A null in a required slot is refused by read_members, which is
    // called without null_to_read.
    const auto f = KEMU_TRY(row<sizeof...(Members)>(v));
    return read_members<T>(f, members...);
}

const auto colour_bytes = [](const json::Value& v) -> std::expected<std::array<std::uint8_t, 4>, json::Error> {
    const auto f = KEMU_TRY(row<4>(v));
    std::array<std::uint8_t, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) out[i] = KEMU_TRY(f.required(i, u8));
    return out;
};

// Four values must be present; the first three are the limits that stage and next compare kills
// with.
const auto threshold_values = [](const json::Value& v) -> std::expected<std::array<std::uint32_t, 4>, json::Error> {
    const auto f = KEMU_TRY(row<4>(v));
    std::array<std::uint32_t, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) out[i] = KEMU_TRY(f.required(i, u32));
    return out;
};

// Every member name is a key; a key given twice keeps its later values.
std::expected<Thresholds, json::Error> thresholds(const json::Value& v) {
    const auto* object = v.as_object();
    if (!object) return std::unexpected(json::Error("thresholds must be an object"));
    Thresholds t;
    // One bad entry refuses the whole object, so the table is not handed on with an entry left
    // out.
    for (const auto& m : object->members) t.table[m.name] = KEMU_TRY(threshold_values(m.value));
    return t;
}

// list_from finds these members by their offset from "v", so this order must match its offsets,
// and the bestiary's names must repeat it without a gap.
constexpr std::array<std::string_view, 6> list_names{"v", "same", "part", "of", "rows", "voc"};

// The list members among `f`'s fields, field `first` being "v". `same` and `voc` refuse null.
template <class Row>
std::expected<ListWire<Row>, json::Error> list_from(const json::Fields& f, std::size_t first) {
    // `first` is 0 for a plain list and 1 for the bestiary, where "thresholds" comes ahead, so
    // "rows" is field 4 or field 5. Nothing here checks that part, of and rows come together: an
    // answer with rows but no part is read without error, and `list` later decides whether it is a
    // piece, a confirmation or neither.
    ListWire<Row> w;
    w.v = KEMU_TRY(f.required(first, text));
    if (const auto* same = f.get(first + 1)) w.same = KEMU_TRY(json::boolean(*same));
    w.part = KEMU_TRY(f.optional(first + 2, u32));
    w.of = KEMU_TRY(f.optional(first + 3, u32));
    w.rows = KEMU_TRY(f.optional(first + 4, list_of(Row::deserialize)));
    if (const auto* voc = f.get(first + 5)) w.voc = KEMU_TRY(json::integer<std::uint8_t>(*voc));
    return w;
}

template <class Row>
std::expected<Wire, json::Error> list_answer(const json::Value& payload) {
    // The last argument turns the array form off: members of an answer are found by name, unlike
    // the slots of a row.
    const auto f = KEMU_TRY(json::Fields::of(payload, list_names, json::Duplicates::Refuse, false));
    return Wire(KEMU_TRY(list_from<Row>(f, 0)));
}

std::expected<Wire, json::Error> bestiary_answer(const json::Value& payload) {
    static constexpr std::array<std::string_view, 7> names{"thresholds", "v", "same", "part", "of", "rows", "voc"};
    const auto f = KEMU_TRY(json::Fields::of(payload, names, json::Duplicates::Refuse, false));
    BestiaryWire w;
    // Thresholds may be absent, which leaves the table at its default, but a null is handed to the
    // reader and refused as not being an object.
    if (const auto* t = f.get(0)) w.thresholds = KEMU_TRY(thresholds(*t));
    w.list = KEMU_TRY(list_from<BestiaryRow>(f, 1));
    return Wire(std::move(w));
}

// "charm_state" and "charm_quote": one required member holding the record.
template <class Record>
std::expected<Wire, json::Error> inner_answer(const json::Value& payload, std::string_view member) {
    const std::array<std::string_view, 1> names{member};
    const auto f = KEMU_TRY(json::Fields::of(payload, names, json::Duplicates::Refuse, false));
    return Wire(KEMU_TRY(f.required(0, Record::deserialize)));
}

// "item", "spell", "creature", "charm_result": the record's members stand beside "t".
template <class Record>
std::expected<Wire, json::Error> record_answer(const json::Value& payload) {
    // The payload no longer holds "t", so the record's own reader does not meet a member foreign
    // to its table.
    return Wire(KEMU_TRY(Record::deserialize(payload)));
}

std::expected<Wire, json::Error> progress_answer(const json::Value& payload) {
    static constexpr std::array<std::string_view, 2> names{"kills", "charm_points"};
    const auto f = KEMU_TRY(json::Fields::of(payload, names, json::Duplicates::Refuse, false));
    // Each entry of "kills" is an array of exactly two numbers: [21, 300] becomes the pair (21,
    // 300), and [21] fails the whole answer.
    const auto pair = [](const json::Value& v) -> std::expected<std::pair<std::uint16_t, std::uint32_t>, json::Error> {
        const auto p = KEMU_TRY(row<2>(v));
        return std::pair{KEMU_TRY(p.required(0, u16)), KEMU_TRY(p.required(1, u32))};
    };
    Progress w;
    w.kills = KEMU_TRY(f.required(0, list_of(pair)));
    w.charm_points = KEMU_TRY(f.required(1, u32));
    return Wire(std::move(w));
}

std::expected<Wire, json::Error> kill_answer(const json::Value& payload) {
    static constexpr std::array<std::string_view, 2> names{"id", "kills"};
    const auto f = KEMU_TRY(json::Fields::of(payload, names, json::Duplicates::Refuse, false));
    // Braces evaluate their items from left to right, so when both members are bad the error is
    // the one for "id".
    return Wire(Kill{KEMU_TRY(f.required(0, u16)), KEMU_TRY(f.required(1, u32))});
}

}  // namespace

// Six slots in wire order; the names serve only error texts. Swapping two lines of the same type,
// such as level and vocations, would still read without an error but fill the wrong fields.
std::expected<ItemRow, json::Error> ItemRow::deserialize(const json::Value& v) {
    return row_of<ItemRow>(v,
        required("id", &ItemRow::id, u16),
        required("name", &ItemRow::name, text),
        required("category", &ItemRow::category, u8),
        required("level", &ItemRow::level, u32),
        required("vocations", &ItemRow::vocations, u32),
        required("hands", &ItemRow::hands, u8));
}

// Ten slots. Level, magic_level and mana are neighbours of one type, in slots 3 to 5 counted from
// 0, so a change in their order would go unnoticed by the reads.
std::expected<SpellRow, json::Error> SpellRow::deserialize(const json::Value& v) {
    return row_of<SpellRow>(v,
        required("id", &SpellRow::id, u16),
        required("name", &SpellRow::name, text),
        required("words", &SpellRow::words, text),
        required("level", &SpellRow::level, u32),
        required("magic_level", &SpellRow::magic_level, u32),
        required("mana", &SpellRow::mana, u32),
        required("premium", &SpellRow::premium, flag),
        required("group", &SpellRow::group, text),
        required("vocations", &SpellRow::vocations, u8),
        required("kind", &SpellRow::kind, text));
}

// Seven slots, the last itself an array of four bytes. Difficulty and occurrence are kept as text
// because Thresholds builds its lookup key from them.
std::expected<BestiaryRow, json::Error> BestiaryRow::deserialize(const json::Value& v) {
    return row_of<BestiaryRow>(v,
        required("id", &BestiaryRow::id, u16),
        required("name", &BestiaryRow::name, text),
        required("class_key", &BestiaryRow::class_key, text),
        required("difficulty", &BestiaryRow::difficulty, text),
        required("occurrence", &BestiaryRow::occurrence, text),
        required("look_type", &BestiaryRow::look_type, u16),
        required("colours", &BestiaryRow::colours, colour_bytes));
}

// A very rare row of difficulty "hard" looks up "very_rare_hard"; with other occurrences the key
// is "hard" alone. When the prefixed key is missing there is no fallback to the plain one.
std::optional<std::array<std::uint32_t, 4>> Thresholds::for_row(const BestiaryRow& row) const {
    const std::string key = row.occurrence == "very_rare" ? "very_rare_" + row.difficulty : row.difficulty;
    const auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

// Counts the limits reached, from 0 to 3: with limits 10, 100 and 500, a count of 100 gives 1 + 1
// + 0 = 2. A row without thresholds also gives 0, so the result alone does not tell it from a row
// with too few kills.
std::uint8_t Thresholds::stage(const BestiaryRow& row, std::uint32_t kills) const {
    const auto values = for_row(row);
    if (!values) return 0;
    return static_cast<std::uint8_t>((kills >= (*values)[0]) + (kills >= (*values)[1]) + (kills >= (*values)[2]));
}

// The first limit still above `kills`: with 10, 100 and 500, a count of 100 gives 500, as a limit
// met exactly counts as reached, just as in stage. Nothing comes back either when the third limit
// is reached or when the row has no thresholds.
std::optional<std::uint32_t> Thresholds::next(const BestiaryRow& row, std::uint32_t kills) const {
    const auto values = for_row(row);
    if (!values) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i) {
        if (kills < (*values)[i]) return (*values)[i];
    }
    return std::nullopt;
}

std::expected<Wire, json::Error> read_wire(const json::Value& answer) {
    // The switch below goes by position in this table, so a new tag belongs at the end with its
    // own case; one put in the middle would send later tags to the wrong reader.
    static constexpr std::array<std::string_view, 12> tags{"charms", "charm_state", "charm_quote", "charm_result",
                                                           "items",  "item",        "spells",      "spell",
                                                           "bestiary", "progress",  "kill",        "creature"};
    const auto* object = answer.as_object();
    if (!object) return std::unexpected(json::Error("an answer must be an object"));
    // 1. "t" picks the tag; every other member, wherever it stands, is set aside for the payload.
    std::optional<std::size_t> tag;
    json::Object payload;
    // The whole object is walked before any payload is read, because "t" may come after the
    // members it governs.
    for (const auto& m : object->members) {
        if (m.name != "t") {
            payload.members.push_back(m);
            continue;
        }
        // A second "t" is refused even if it repeats the same tag.
        if (tag) return std::unexpected(json::Error("\"t\" given twice"));
        const auto* name = m.value.as_text();
        if (!name) return std::unexpected(json::Error("\"t\" must be a string"));
        const auto it = std::ranges::find(tags, *name);
        if (it == tags.end()) return std::unexpected(json::Error("unknown answer \"" + *name + "\""));
        tag = static_cast<std::size_t>(it - tags.begin());
    }
    if (!tag) return std::unexpected(json::Error("an answer without \"t\""));
    // 2. The tag's reader takes the rest.
    const json::Value rest = json::Value::object(std::move(payload));
    switch (*tag) {
        case 0: return list_answer<charms::CharmRow>(rest);
        case 1: return inner_answer<charms::CharmState>(rest, "state");
        case 2: return inner_answer<charms::CharmQuote>(rest, "quote");
        case 3: return record_answer<charms::CharmResult>(rest);
        case 4: return list_answer<ItemRow>(rest);
        case 5: return record_answer<ItemDetail>(rest);
        case 6: return list_answer<SpellRow>(rest);
        case 7: return record_answer<SpellDetail>(rest);
        case 8: return bestiary_answer(rest);
        case 9: return progress_answer(rest);
        case 10: return kill_answer(rest);
        // Only position 11, "creature", gets here, since the search above yields 0 to 11. A tag
        // added without a case would also be read as a creature.
        default: return record_answer<CreatureDetail>(rest);
    }
}

}  // namespace kemu::game::cyclopedia
